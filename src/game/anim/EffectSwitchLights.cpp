/*
 * Dims every panel to semiOn on start, then moves a single lit panel along the row whenever the
 * summed scaled frame time exceeds SpeedInterval.
 */
#include "game/anim/EffectSwitchLights.h"

#include "engine/gfx/Image.h"
#include "engine/time/Time.h"

namespace korvun {

void EffectSwitchLights::SetLightState(int _index, LightState _state) {
    if (_index < 0 || _index >= static_cast<int>(LightPanels.size()) || !LightPanels[_index]) return;
    LightPanels[_index]->SetColor(_state == on ? ColorLit : _state == semiOn ? ColorSemilit : ColorUnlit);
}

void EffectSwitchLights::Start() {
    for (int i = 0; i < static_cast<int>(LightPanels.size()); ++i) SetLightState(i, semiOn);
    indexActual = 0;
    t = 0;
}

void EffectSwitchLights::Update() {
    t += eng::Time::deltaTime;
    if (t <= SpeedInterval) return;
    SetLightState(indexActual, semiOn);
    indexActual += Step;
    if (Step == 1) {
        if (indexActual >= static_cast<int>(LightPanels.size())) indexActual = 0;
    } else if (indexActual < 0) {
        // With Step -1 and four panels, the first step goes from 0 to -1 and wraps to 3. An empty
        // list gives -1, which SetLightState ignores.
        indexActual = static_cast<int>(LightPanels.size()) - 1;
    }
    SetLightState(indexActual, on);
    t = 0;
}

}  // namespace korvun

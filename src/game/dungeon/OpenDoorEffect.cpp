/*
 * Plays a flash over an opening door or stairs. Go picks picture, place and mirroring from what
 * the tile contains and starts phase 1; Update raises the opacity, lowers it in phase 2 and then
 * calls Stop, which hides the object.
 */
#include "game/dungeon/OpenDoorEffect.h"
#include "game/anim/TweenStep.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Wall.h"

namespace korvun {

void OpenDoorEffect::Go(Location* _location) {
    if (!_location) return;
    // Taken only once, with the zero vector meaning not yet taken. A right door leaves x mirrored,
    // so reading the scale again on a later run would take the mirrored value for the original.
    if (origScale == eng::Vec3{}) origScale = gameObject()->localScale();
    scale = origScale;
    const Area* area = Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr;
    eng::GameObject* at = _location->gameObject();
    eng::Sprite picture;
    if (_location->contains == Location::Contains::localDoorRight) {
        if (area) picture = area->EffectDoorOpenLocal;
        if (_location->wallRight) at = _location->wallRight->gameObject();
        scale.x = -origScale.x;
    } else if (_location->contains == Location::Contains::localDoorLeft) {
        if (area) picture = area->EffectDoorOpenLocal;
        if (_location->wallLeft) at = _location->wallLeft->gameObject();
    } else if (area) {
        picture = area->EffectDoorOpen;
    }
    if (SpriteRenderer && !picture.empty()) SpriteRenderer->SetSprite(picture);
    gameObject()->SetPosition(at->position());
    gameObject()->SetLocalScale(scale);
    col = {1, 1, 1, 0};
    if (SpriteRenderer) SpriteRenderer->SetColor(col);
    t = 0;
    phase = 1;
    gameObject()->SetActive(true);
    SetEnabled(true);
}

void OpenDoorEffect::Stop() {
    col = {1, 1, 1, 1};
    if (SpriteRenderer) SpriteRenderer->SetColor(col);
    SetEnabled(false);
    gameObject()->SetActive(false);
}

void OpenDoorEffect::Update() {
    const float k = t < 1 ? t : 1;
    // At t = 0.25 the opacity is 0.25 in phase 1 and 0.75 in phase 2.
    alpha = phase == 1 ? k : 1 - k;
    col.a = alpha;
    if (SpriteRenderer) SpriteRenderer->SetColor(col);
    if (TweenStep(t, duration)) {
        if (phase == 1) {
            phase = 2;
            t = 0;
        } else {
            Stop();
        }
    }
}

}  // namespace korvun

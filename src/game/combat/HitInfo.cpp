/*
 * Places, styles and launches one floating label, with an optional particle burst at the struck
 * tile.
 */
#include "game/combat/HitInfo.h"

#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/anim/FadeMove.h"
#include "game/anim/ParticleController.h"
#include "game/core/Helpers.h"

namespace korvun {

// Hidden from the start, so an unused label does not show.
void HitInfo::Awake() { gameObject()->SetActive(false); }

bool HitInfo::showing() const { return gameObject()->activeInHierarchy(); }

void HitInfo::Go(eng::GameObject* _rt, int _amount, const std::string& _text, bool _largeFont, eng::Color _color,
                 bool _playHitPS, float _sizeScale) {
    eng::GameObject* self = rt ? rt : gameObject();
    if (_rt) {
        const eng::Vec3 world = _rt->position();
        const eng::Vec2 scale = self->parent() ? self->parent()->lossyScale() : eng::Vec2{1, 1};
        // With unitScale 10 and a parent scale of 1, the label starts 2 left of the tile's
        // position and 3 above it.
        self->SetPosition({world.x - 0.2f * unitScale * scale.x, world.y + 0.3f * unitScale * scale.y, world.z});
    }
    if (hitFadeMoveText) {
        // The amount counts only when no text is given, and is negated to read as a loss.
        hitFadeMoveText->SetText(_text.empty() ? Helpers::NumberToString(-_amount) : _text);
        hitFadeMoveText->SetColor(_color);
        // A heavy blow's large label, at 20 × 1.4 with the default scales, comes to 28.
        hitFadeMoveText->fontSize = (_largeFont ? 20.0f : 15.0f) * fontScale * _sizeScale * unitScale / 10.0f;
    }
    if (hitFadeMoveScript) hitFadeMoveScript->Go(true);
    if (_playHitPS && !hitPS.empty()) {
        ParticleController* ps = hitPS[static_cast<size_t>(eng::LookRandom::Range(0, static_cast<int>(hitPS.size())))];
        // Plays at the tile itself, not at the shifted label.
        if (ps) ps->PlayPS(_rt ? _rt->position() : self->position());
    }
}

}  // namespace korvun

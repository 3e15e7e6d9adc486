#include "game/dungeon/Location.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace korvun {

void Location::SetLocationSprite(const eng::Sprite& _sprite, bool _enable, bool _faded) {
    if (!TileSprite) return;
    if (!_sprite.empty()) TileSprite->SetSprite(_sprite);
    TileSprite->SetEnabled(_enable);
    TileSprite->SetColor(_faded ? eng::Color{0.5f, 0.5f, 0.5f, 1} : eng::Color{1, 1, 1, 1});
}

void Location::LocationClicked() {
    // Revealing and using tiles comes with exploration.
    eng::Log::Info("tile [%d, %d] tapped", row, column);
}

}  // namespace korvun

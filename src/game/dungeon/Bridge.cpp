/*
 * Positions the sprite that joins two sectors and switches its visibility. Reset places it beside
 * a tile and leaves it hidden; Show then picks the current area's sprite, or DefaultSprite when
 * there is none.
 */
#include "game/dungeon/Bridge.h"

#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/Location.h"

namespace korvun {

void Bridge::Init(Sector*) { Hide(); }

void Bridge::Reset(Location* _location, float _XposCoef) {
    eng::Vec3 p = _location->gameObject()->localPosition();
    // With a gap of 2 and a tile width of 4, _XposCoef 1 moves it 3 to the right and -1 moves it 3
    // to the left.
    p.x += (Globals::GapBetweenCollumns * 0.5f + Globals::TileWidth * 0.5f) * _XposCoef;
    gameObject()->SetLocalPosition({p.x, p.y, 0});
    Hide();
}

void Bridge::Show() {
    const Area* area = Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr;
    if (SpriteRenderer) SpriteRenderer->SetSprite(area && !area->bridgeSprite.empty() ? area->bridgeSprite : DefaultSprite);
    gameObject()->SetActive(true);
}

void Bridge::Hide() { gameObject()->SetActive(false); }

}  // namespace korvun

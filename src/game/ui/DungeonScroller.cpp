#include "game/ui/DungeonScroller.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/ui/SelectDungeon.h"

namespace korvun {

void DungeonScroller::OnBeginDrag(eng::Vec2 _canvas) {
    pressedAt_ = _lastPosition = _canvas;
    RootPosition = SelectDungeon::instance ? SelectDungeon::instance->scrollOffset() : 0;
}

void DungeonScroller::OnDrag(eng::Vec2 _canvas, eng::Vec2 _delta) {
    (void)_delta;
    _lastPosition = _canvas;
    SelectDungeon* list = SelectDungeon::instance;
    if (!list) return;
    const float visible = (rt ? rt : gameObject())->size().y;
    // The list may rest lower than its last row allows when Refresh put it there; dragging
    // never pulls it past where it started.
    const float lowest = std::max({0.0f, list->contentHeight() - visible, RootPosition});
    // Canvas y grows downwards: a finger moving up lifts the list.
    const float offset = RootPosition + (pressedAt_.y - _canvas.y) * ScrollSpeed;
    list->SetScrollOffset(std::clamp(offset, 0.0f, lowest));
}

}  // namespace korvun

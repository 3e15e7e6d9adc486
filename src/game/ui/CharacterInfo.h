#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The hero panel of the main menu; the character screens fill it in.
class CharacterInfo : public eng::Component, public SingleInstance<CharacterInfo> {
public:
    void Show() { shown = true; }
    void Hide() { shown = false; }
    void Refresh() {}
    bool shown = false;
};

}  // namespace korvun

#include "game/ui/StatText.h"

#include "engine/gfx/Text.h"
#include "game/anim/Animation.h"

namespace korvun {

void StatText::SetAnimatedText(const std::string& _text, bool _animate) {
    if (text) text->SetText(_text);
    if (_animate && anim) anim->Play();
}

}  // namespace korvun

#include "game/combat/DungeonMessage.h"

#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"

namespace korvun {

void DungeonMessage::Show(const std::string& _text, int) {
    lastText_ = _text;
    if (text) text->SetText(_text);
    if (banner) banner->SetActive(true);
    if (hideSeq_) StopSequence(hideSeq_);
    hideSeq_ = StartSequence(HideLater());
}

bool DungeonMessage::shown() const { return banner && banner->activeInHierarchy(); }

eng::Sequence DungeonMessage::HideLater() {
    co_await eng::Wait(showFor);
    if (banner) banner->SetActive(false);
    hideSeq_ = 0;
}

}  // namespace korvun

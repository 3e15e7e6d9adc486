#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Sequence.h"

namespace korvun {

class Animation;
class Equipment;
class ParticleController;

// The window that announces a newly found item and offers to wear it.
class NewEquipmentFound : public eng::Component {
public:
    void Show(Equipment* _equipment, bool _playEffect);
    void Hide();
    // Wears the item; in a running game the hero's current strength or hit points follow.
    void Equip();
    // The item's name text; the catalogue may give a text key or the English name itself.
    static std::string NameOf(const Equipment* _equipment);

    std::function<void()> changed;  // redraws the window
    Equipment* equipment = nullptr;
    Animation* itemUpgradeAnim = nullptr;
    ParticleController* itemEffect = nullptr;
    bool shown = false;
    bool effectPlaying = false;
    bool equipInteractable = false;
    std::string messageText;

private:
    // The equip button wakes a moment after the window shows, so the tap that found it does not wear it.
    eng::Sequence EnableEquipLater();
    uint64_t enabling_ = 0;
};

}  // namespace korvun

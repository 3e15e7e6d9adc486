#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Image;
class Toggle;
}  // namespace eng

namespace korvun {

class Equipment;
class MenuWindow;
class RewardCodes;

// The makers' debug panel behind the hidden button of the main menu: ten quick taps open it, and
// its operations change the player record directly, most of them saving what they change.
class CHEATS : public eng::Component, public SingleInstance<CHEATS> {
public:
    static constexpr int32_t kTapsToOpen = 10;
    static constexpr float kBurstSeconds = 2.0f;
    static constexpr int32_t kHPBonus = 50;
    static constexpr int32_t kStrengthBonus = 10;
    static constexpr int32_t kGoldBonus = 50000;
    static constexpr int32_t kGemsBonus = 100;
    static constexpr int32_t kResourcesAmount = 10000;

    eng::Toggle* TestModeToggle = nullptr;
    // Previews of what the selected hero wears after a switch.
    eng::Image* SlotWeapon = nullptr;
    eng::Image* SlotHelmet = nullptr;
    eng::Image* SlotShield = nullptr;
    eng::Image* SlotArmor = nullptr;
    MenuWindow* CheatsWindow = nullptr;
    RewardCodes* rewardCodes = nullptr;  // the codes window, opened from the panel
    int32_t TapCount = 0;  // taps counted in the current burst
    float t = 0;           // seconds left in the current burst

    // Bound to the hidden button: the tenth tap within the burst opens the panel.
    void CheatsButtonTapped();
    // Shows the panel with the switch and the previews taken from the record.
    void Show();
    void Hide();
    bool shown() const;
    bool bursting() const { return burst_; }

    // Armour, helmet, shield and weapon: each slot takes the next item of the hero's own list.
    // A hero with no item of a kind keeps that slot as it is.
    void SwitchEquipment();
    void CheatHP();
    void CheatStr();
    // Every item of the catalogue owned at least at level 1; higher levels stay.
    void CheatEquip();
    // Every artefact of the catalogue unlocked at least at level 1; higher levels stay.
    void CheatArtefacts();
    void CheatGold();
    void CheatGems();
    void CheatResources();
    void CheatFinished();
    // Unlocks the first locked hero in hero order; nothing when every hero is free.
    void OdemkniPostavu();
    void ToggleTestMode();
    void DoubleGold();
    void ShowCodes();

    // The item after `_equipment` in the list, or the first when it is the last or not there;
    // none for an empty list. `_characterIndex` plays no part.
    static Equipment* FindNextEquipment(const std::vector<Equipment*>& _collection, int32_t _characterIndex,
                                        const Equipment* _equipment);

protected:
    void Update() override;

private:
    // The selected hero's panel and the menu's purse follow the record.
    void RedrawMenu();
    void RefreshPreviews();

    bool burst_ = false;
};

}  // namespace korvun

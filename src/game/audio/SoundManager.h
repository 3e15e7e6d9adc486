#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Music and sound effects.
class SoundManager : public eng::Component, public SingleInstance<SoundManager> {
public:
    void Init() { initialised = true; }
    void PlayUITapSound() {}  // the sound manager fills this in
    // Dungeon sounds; the sound manager fills these in.
    void PlayImpSound() {}
    void PlaySoundHi() {}
    void PlaySoundWizardCough() {}
    void PlaySoundWell() {}
    void PlaySoundFountain() {}
    void PlaySoundCalculations() {}
    void PlaySoundLocationEnable() {}
    void PlaySoundLocationLeft() {}
    void PlaySoundLocationLocked() {}
    void PlaySoundPickChest() {}
    void PlaySoundPickGold() {}
    void PlaySoundPickGems() {}
    void PlaySoundPickPotion() {}
    void PlaySoundPickSomething() {}
    void PlaySoundPickTreasure() {}
    void PlaySoundPickCrate() {}
    void PlaySoundPickKey() {}
    void PlaySoundChangeSector() {}
    void PlaySoundDialogStarter() {}
    void PlaySoundChest() {}
    void PlaySoundDoorOpen(const std::string& _clip) { (void)_clip; }
    // Loot and messages; the sound manager fills these in.
    void PlaySoundSparkle() {}
    void PlaySoundHealth() {}
    void PlaySoundGameOver() {}
    void PlaySoundRevive() {}
    // The hero's sounds; the sound manager fills these in.
    void PlaySoundLevelUp() {}
    void PlaySoundBlock() {}
    void PlaySoundHit(const std::string& _hitClip, float _volumeKoef) {
        (void)_hitClip;
        (void)_volumeKoef;
    }
    void PlaySoundPlayerDied() {}
    bool initialised = false;
};

}  // namespace korvun

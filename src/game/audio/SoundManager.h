#pragma once
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/time/Random.h"
#include "game/core/SingleInstance.h"

namespace eng {
class AudioSource;
class Image;
}  // namespace eng

namespace korvun {

// Music and sound effects: every other part plays a sound through one of these operations.
// Effects sound only while PlayerStats.sounds is on, music only while PlayerStats.music is on.
class SoundManager : public eng::Component, public SingleInstance<SoundManager> {
public:
    // The clip fields under their names; sounds.json defines an effect of each name.
    using ClipField = eng::ClipPtr SoundManager::*;
    static const std::vector<std::pair<const char*, ClipField>>& ClipFields();

    eng::Image* soundsIcon = nullptr;
    eng::Image* musicIcon = nullptr;
    eng::Sprite soundsOnImage, soundsOffImage, musicOnImage, musicOffImage;
    eng::AudioSource* UIaudioSource = nullptr;
    eng::AudioSource* audioSourceOther1 = nullptr;
    eng::AudioSource* audioSourceOther2 = nullptr;
    eng::AudioSource* audioSourceVarPitch = nullptr;
    eng::AudioSource* locationEnableAudioS = nullptr;
    eng::ClipPtr UItap, tutorialSound, soundPickTreasure, soundPickGems, soundPickKey, soundLocationLocked,
        soundLocationLeft, soundChest, lightningStun, lightningCritical, soundDoorOpen, potionPick, pickGeneral,
        pickCrate, soundHi, soundPickChest, soundDialogStarter, soundEquip, soundUpgrade, soundLevelUp, soundSparkle,
        soundWizardCough, soundCalculations, soundWell, soundFountain, impSound, soundEating, soundHealth,
        soundInvincible, soundNewQuest, soundQuestProgress, soundSoundBlock, soundPickGold, soundLocationEnable,
        soundPlayerHitMale, soundPlayerHitFemale, soundPlayerHitNonHuman, soundArtefactFired, soundExplosion,
        soundGameOver, soundRevive, soundChangeSector, soundHitHeavy, soundMonsterBurst, soundBossEntrance;
    // Track names: a track is rendered when it is picked, and only the one playing stays in memory.
    std::vector<std::string> musicClips;
    std::vector<eng::ClipPtr> soundHitMonster;
    float musicTimeout = 3;
    eng::AudioSource* musicAudioSource = nullptr;

    // audioSourceOther2 while audioSourceOther1 sounds, else audioSourceOther1.
    eng::AudioSource* audioSourceOther() const;

    void Init();
    void PlayMusic();
    void StopMusic();
    void ToggleSounds();
    void ToggleMusic();

    void PlayUITapSound();
    void PlaySoundTutorial();
    void PlayImpSound();
    void PlaySoundHi();
    void PlaySoundWizardCough();
    void PlaySoundWell();
    void PlaySoundFountain();
    void PlaySoundCalculations();
    void PlaySoundLocationEnable();
    void PlaySoundLocationLeft();
    void PlaySoundLocationLocked();
    void PlaySoundPickChest();
    void PlaySoundPickGold();
    void PlaySoundPickGems();
    void PlaySoundPickPotion();
    void PlaySoundPickSomething();
    void PlaySoundPickTreasure();
    void PlaySoundPickCrate();
    void PlaySoundPickKey();
    void PlaySoundChangeSector();
    void PlaySoundDialogStarter();
    void PlaySoundChest();
    void PlaySoundLightningStun();
    void PlaySoundHitHeavy();
    void PlaySoundMonsterBurst();
    void PlaySoundBossEntrance();
    void PlaySoundLightningCritical();
    // _clip names a clip; empty for the default door sound.
    void PlaySoundDoorOpen(const std::string& _clip);
    void PlaySoundEquip();
    void PlaySoundUpgrade();
    void PlaySoundLevelUp();
    void PlaySoundSparkle();
    void PlayEating();
    void PlaySoundHealth();
    void PlaySoundInvincible();
    void PlaySoundNewQuest();
    void PlaySoundQuestProgress();
    void PlaySoundGameOver();
    void PlaySoundRevive();
    void PlaySoundBlock();
    // _hitClip names a clip; empty for a random monster hit at 0.55.
    void PlaySoundHit(const std::string& _hitClip, float _volumeKoef);
    void PlayOtherSound(const std::string& _sound);
    void PlaySoundPlayerDied();
    void PlaySoundArtefactFired();

    bool initialised = false;

protected:
    void Update() override;

private:
    void PlayOn(eng::AudioSource* source, const eng::ClipPtr& clip, float volume);
    eng::ClipPtr Named(const std::string& name) const;
    void FindMusicSource();
    float RandomRange(float a, float b);
    void ShowIcon(eng::Image* icon, const eng::Sprite& picture);

    bool musicCheck_ = false;
    // The pitch and track draws have their own generator, so switching sound on or off never
    // changes what the game's generator deals out. It starts from the run's seed like the others.
    std::mt19937 random_{static_cast<std::mt19937::result_type>(eng::RunSeed::For(0x4b6f72u))};
};

}  // namespace korvun

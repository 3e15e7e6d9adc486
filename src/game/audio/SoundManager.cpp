/*
 * Plays the game's music and sound effects, subject to the two switches in Globals::playerStats.
 * Effects go through PlayOn, which checks the sounds switch, the source and the clip; the small
 * Play methods only choose a source, a clip and a volume. Music has its own source, found by name
 * in the loaded scenes, and Update starts a new random track when it finds that source silent.
 * Nothing is checked until Init has run. The toggles flip a switch, change its icon and save the
 * options.
 */
#include "game/audio/SoundManager.h"

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/gfx/Image.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Session.h"
#include "engine/time/Time.h"
#include "game/core/Globals.h"
#include "game/persistence/LoadSave.h"

namespace korvun {

namespace {
// Seconds between checks, so up to about this much silence can fall between two tracks.
constexpr float kMusicCheckInterval = 3;
constexpr const char* kMusicSourceTag = "MusicAudioSource";
}  // namespace

// Pairs the name of each single-clip field with a pointer to that member, so that code holding a
// name can reach the field on an instance. A new clip field needs a row here to be reachable this
// way. soundHitMonster is a list of clips and has no row. The table is built on the first call and
// shared afterwards.
const std::vector<std::pair<const char*, SoundManager::ClipField>>& SoundManager::ClipFields() {
    static const std::vector<std::pair<const char*, ClipField>> fields = {
        {"UItap", &SoundManager::UItap},
        {"tutorialSound", &SoundManager::tutorialSound},
        {"soundPickTreasure", &SoundManager::soundPickTreasure},
        {"soundPickGems", &SoundManager::soundPickGems},
        {"soundPickKey", &SoundManager::soundPickKey},
        {"soundLocationLocked", &SoundManager::soundLocationLocked},
        {"soundLocationLeft", &SoundManager::soundLocationLeft},
        {"soundChest", &SoundManager::soundChest},
        {"lightningStun", &SoundManager::lightningStun},
        {"lightningCritical", &SoundManager::lightningCritical},
        {"soundDoorOpen", &SoundManager::soundDoorOpen},
        {"potionPick", &SoundManager::potionPick},
        {"pickGeneral", &SoundManager::pickGeneral},
        {"pickCrate", &SoundManager::pickCrate},
        {"soundHi", &SoundManager::soundHi},
        {"soundPickChest", &SoundManager::soundPickChest},
        {"soundDialogStarter", &SoundManager::soundDialogStarter},
        {"soundEquip", &SoundManager::soundEquip},
        {"soundUpgrade", &SoundManager::soundUpgrade},
        {"soundLevelUp", &SoundManager::soundLevelUp},
        {"soundSparkle", &SoundManager::soundSparkle},
        {"soundWizardCough", &SoundManager::soundWizardCough},
        {"soundCalculations", &SoundManager::soundCalculations},
        {"soundWell", &SoundManager::soundWell},
        {"soundFountain", &SoundManager::soundFountain},
        {"impSound", &SoundManager::impSound},
        {"soundEating", &SoundManager::soundEating},
        {"soundHealth", &SoundManager::soundHealth},
        {"soundInvincible", &SoundManager::soundInvincible},
        {"soundNewQuest", &SoundManager::soundNewQuest},
        {"soundQuestProgress", &SoundManager::soundQuestProgress},
        {"soundSoundBlock", &SoundManager::soundSoundBlock},
        {"soundPickGold", &SoundManager::soundPickGold},
        {"soundLocationEnable", &SoundManager::soundLocationEnable},
        {"soundPlayerHitMale", &SoundManager::soundPlayerHitMale},
        {"soundPlayerHitFemale", &SoundManager::soundPlayerHitFemale},
        {"soundPlayerHitNonHuman", &SoundManager::soundPlayerHitNonHuman},
        {"soundArtefactFired", &SoundManager::soundArtefactFired},
        {"soundExplosion", &SoundManager::soundExplosion},
        {"soundGameOver", &SoundManager::soundGameOver},
        {"soundRevive", &SoundManager::soundRevive},
        {"soundChangeSector", &SoundManager::soundChangeSector},
        {"soundHitHeavy", &SoundManager::soundHitHeavy},
        {"soundMonsterBurst", &SoundManager::soundMonsterBurst},
        {"soundBossEntrance", &SoundManager::soundBossEntrance},
    };
    return fields;
}

// Prefers the first source and turns to the second only while the first is playing; whether the
// second is busy too is not checked. If the first is unset the result is null, and PlayOn then
// drops the sound.
eng::AudioSource* SoundManager::audioSourceOther() const {
    return audioSourceOther1 && audioSourceOther1->isPlaying() ? audioSourceOther2 : audioSourceOther1;
}

float SoundManager::RandomRange(float a, float b) {
    // For a 32-bit draw the shift leaves 24 bits, which a float holds exactly, and dividing by
    // 2^24 - 1 lets u reach both 0 and 1. With a = 0.7 and b = 1.3, a u of 0.5 gives 1.0.
    const float u = static_cast<float>(random_() >> 8) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * u;
}

void SoundManager::ShowIcon(eng::Image* icon, const eng::Sprite& picture) {
    if (icon) icon->SetSprite(picture);
}

// ---- Music and switches ----

void SoundManager::Init() {
    initialised = true;
    // Only a switch that is off changes its icon here, so the icons are expected to show their
    // "on" pictures already.
    if (!Globals::playerStats.sounds) ShowIcon(soundsIcon, soundsOffImage);
    if (!Globals::playerStats.music) ShowIcon(musicIcon, musicOffImage);
    // Opens the gate at the top of Update.
    musicCheck_ = true;
}

void SoundManager::Update() {
    if (!musicCheck_) return;
    // Counts down in scaled frame time, so the checks stand still while the game's time is
    // stopped.
    musicTimeout -= eng::Time::deltaTime;
    if (musicTimeout > 0) return;
    musicTimeout = kMusicCheckInterval;
    // The source is looked up again on each check until one turns up, which covers a scene that
    // loads later. This happens even with the music switched off.
    if (!musicAudioSource) FindMusicSource();
    if (Globals::playerStats.music && musicAudioSource && !musicAudioSource->isPlaying()) PlayMusic();
}

// Searches every scene of the current session depth first and keeps the first match. The lambda is
// held in a std::function because it has to call itself for the children. Each root's result is
// assigned straight to musicAudioSource, so it stays null when nothing matches.
void SoundManager::FindMusicSource() {
    // The scene marks the music player by its object's name.
    std::function<eng::AudioSource*(const eng::GameObject&)> find = [&](const eng::GameObject& o) -> eng::AudioSource* {
        // An object with the right name but no AudioSource does not end the search; its children
        // are still visited.
        if (o.name == kMusicSourceTag)
            if (auto* s = o.GetComponent<eng::AudioSource>()) return s;
        for (const auto& c : o.children())
            if (auto* s = find(*c)) return s;
        return nullptr;
    };
    if (eng::Session* session = eng::Session::current())
        for (eng::Scene* scene : session->scenes())
            for (const auto& root : scene->roots())
                if ((musicAudioSource = find(*root))) return;
}

// Starts a random track, replacing the one that is playing. It does nothing while the music is
// switched off, so callers must set the switch first.
void SoundManager::PlayMusic() {
    if (!Globals::playerStats.music) return;
    if (!musicAudioSource) FindMusicSource();
    std::string pick;
    // The remainder keeps the index in range: with 3 clips, a draw of 7 picks index 1. The same
    // track may come up twice in a row.
    if (!musicClips.empty()) pick = musicClips[static_cast<size_t>(random_() % static_cast<uint32_t>(musicClips.size()))];
    if (!musicAudioSource) {
        eng::Log::Warn("sound: no music player");
        return;
    }
    musicAudioSource->SetVolume(1);
    // With no clips listed, whatever is playing is left to go on.
    if (pick.empty()) return;
    // The track playing until now lets go of its samples once it is stopped.
    if (eng::ClipPtr track = eng::SoundBank::Shared().Track(pick)) {
        // Stops the old track only once the new one is in hand, so a track that cannot be loaded
        // does not cut off the music.
        StopMusic();
        musicAudioSource->PlayOneShot(track, 1);
    }
}

void SoundManager::StopMusic() {
    if (musicAudioSource && musicAudioSource->isPlaying()) musicAudioSource->Stop();
}

void SoundManager::ToggleSounds() {
    PlayerStats& ps = Globals::playerStats;
    // Affects only effects started from now on, since PlayOn reads the switch at each call; a
    // sound already playing is not stopped.
    ps.sounds = !ps.sounds;
    ShowIcon(soundsIcon, ps.sounds ? soundsOnImage : soundsOffImage);
    LoadSave::SaveOptions(true);
}

void SoundManager::ToggleMusic() {
    PlayerStats& ps = Globals::playerStats;
    // Flipped before the branches below, because PlayMusic returns at once while the switch is
    // off.
    ps.music = !ps.music;
    if (!ps.music) {
        ShowIcon(musicIcon, musicOffImage);
        StopMusic();
    } else {
        ShowIcon(musicIcon, musicOnImage);
        PlayMusic();
    }
    LoadSave::SaveOptions(true);
}

// ---- Effects ----

void SoundManager::PlayOn(eng::AudioSource* source, const eng::ClipPtr& clip, float volume) {
    // The common gate for effects: an unset source or clip means silence, so callers may pass
    // either without checking. Methods that also set a pitch or look up a clip test the switch
    // earlier themselves, to skip that work.
    if (!Globals::playerStats.sounds || !source || !clip) return;
    source->PlayOneShot(clip, volume);
}

eng::ClipPtr SoundManager::Named(const std::string& name) const {
    // An empty name yields null without asking the bank, which lets callers use it to mean "no
    // particular clip".
    return name.empty() ? nullptr : eng::SoundBank::Shared().Effect(name);
}

// Taps go to UIaudioSource, so they do not depend on which of the other two sources is free.
void SoundManager::PlayUITapSound() { PlayOn(UIaudioSource, UItap, 1); }
void SoundManager::PlaySoundTutorial() { PlayOn(audioSourceOther(), tutorialSound, 1); }
void SoundManager::PlaySoundPickTreasure() { PlayOn(audioSourceOther(), soundPickTreasure, 0.5f); }
void SoundManager::PlaySoundPickGems() { PlayOn(audioSourceOther(), soundPickGems, 0.5f); }
void SoundManager::PlaySoundPickKey() { PlayOn(audioSourceOther(), soundPickKey, 0.8f); }
void SoundManager::PlaySoundLocationLocked() { PlayOn(audioSourceOther(), soundLocationLocked, 1); }
void SoundManager::PlaySoundLocationLeft() { PlayOn(audioSourceOther(), soundLocationLeft, 1); }
void SoundManager::PlaySoundChest() { PlayOn(audioSourceOther(), soundChest, 1); }
void SoundManager::PlaySoundLightningStun() { PlayOn(audioSourceOther(), lightningStun, 1); }
void SoundManager::PlaySoundLightningCritical() { PlayOn(audioSourceOther(), lightningCritical, 1); }
void SoundManager::PlaySoundHitHeavy() { PlayOn(audioSourceOther(), soundHitHeavy, 0.9f); }
void SoundManager::PlaySoundMonsterBurst() { PlayOn(audioSourceOther(), soundMonsterBurst, 0.7f); }
void SoundManager::PlaySoundBossEntrance() { PlayOn(audioSourceOther(), soundBossEntrance, 1); }

void SoundManager::PlaySoundDoorOpen(const std::string& _clip) {
    // Tested before the lookup, so that no clip is fetched while sounds are off.
    if (!Globals::playerStats.sounds) return;
    eng::ClipPtr clip = Named(_clip);  // an unknown name is logged and falls back to the default
    PlayOn(audioSourceOther(), clip ? clip : soundDoorOpen, 1);
}

// Volumes above 1, here and in several methods below, reach PlayOneShot as they are; PlayOn does
// not clamp them.
void SoundManager::PlaySoundPickPotion() { PlayOn(audioSourceOther(), potionPick, 1.15f); }
void SoundManager::PlaySoundPickSomething() { PlayOn(audioSourceOther(), pickGeneral, 1); }
void SoundManager::PlaySoundPickCrate() { PlayOn(audioSourceOther(), pickCrate, 1.35f); }
void SoundManager::PlaySoundHi() { PlayOn(audioSourceOther(), soundHi, 1); }
void SoundManager::PlaySoundPickChest() { PlayOn(audioSourceOther(), soundPickChest, 0.8f); }
void SoundManager::PlaySoundDialogStarter() { PlayOn(audioSourceOther(), soundDialogStarter, 1); }
void SoundManager::PlaySoundEquip() { PlayOn(audioSourceOther(), soundEquip, 1); }
void SoundManager::PlaySoundUpgrade() { PlayOn(audioSourceOther(), soundUpgrade, 1.3f); }
void SoundManager::PlaySoundLevelUp() { PlayOn(audioSourceOther(), soundLevelUp, 0.8f); }
// Goes straight to the second source, even when the first is idle.
void SoundManager::PlaySoundSparkle() { PlayOn(audioSourceOther2, soundSparkle, 1); }
void SoundManager::PlaySoundWizardCough() { PlayOn(audioSourceOther(), soundWizardCough, 1.95f); }
void SoundManager::PlaySoundCalculations() { PlayOn(audioSourceOther(), soundCalculations, 1.95f); }
void SoundManager::PlaySoundWell() { PlayOn(audioSourceOther(), soundWell, 1.95f); }
void SoundManager::PlaySoundFountain() { PlayOn(audioSourceOther(), soundFountain, 1); }
void SoundManager::PlayImpSound() { PlayOn(audioSourceOther(), impSound, 1); }
void SoundManager::PlayEating() { PlayOn(audioSourceOther(), soundEating, 1); }
void SoundManager::PlaySoundHealth() { PlayOn(audioSourceOther(), soundHealth, 0.7f); }
void SoundManager::PlaySoundInvincible() { PlayOn(audioSourceOther(), soundInvincible, 1); }
void SoundManager::PlaySoundNewQuest() { PlayOn(audioSourceOther(), soundNewQuest, 1); }
void SoundManager::PlaySoundQuestProgress() { PlayOn(audioSourceOther(), soundQuestProgress, 1); }
void SoundManager::PlaySoundGameOver() { PlayOn(audioSourceOther(), soundGameOver, 1); }
void SoundManager::PlaySoundRevive() { PlayOn(audioSourceOther(), soundRevive, 1); }
void SoundManager::PlaySoundBlock() { PlayOn(audioSourceOther(), soundSoundBlock, 1); }
void SoundManager::PlaySoundChangeSector() { PlayOn(audioSourceOther(), soundChangeSector, 1); }

void SoundManager::PlaySoundPickGold() {
    if (!Globals::playerStats.sounds || !audioSourceVarPitch) return;
    // The pitch stays on the source after the sound, so each method that plays on
    // audioSourceVarPitch sets its own range first.
    audioSourceVarPitch->SetPitch(RandomRange(0.7f, 1.3f));
    PlayOn(audioSourceVarPitch, soundPickGold, 1);
}

// Plays the named hit clip at _volumeKoef. Without one it takes a random clip from soundHitMonster
// at a fixed 0.55, and _volumeKoef is then ignored. If that list is empty too, nothing is heard.
void SoundManager::PlaySoundHit(const std::string& _hitClip, float _volumeKoef) {
    if (!Globals::playerStats.sounds || !audioSourceVarPitch) return;
    audioSourceVarPitch->SetPitch(RandomRange(0.85f, 1.15f));
    eng::ClipPtr clip = Named(_hitClip);
    if (clip) {
        PlayOn(audioSourceVarPitch, clip, _volumeKoef);
    } else if (!soundHitMonster.empty()) {
        const auto i = static_cast<size_t>(random_() % static_cast<uint32_t>(soundHitMonster.size()));
        PlayOn(audioSourceVarPitch, soundHitMonster[i], 0.55f);
    }
}

void SoundManager::PlaySoundLocationEnable() {
    if (!Globals::playerStats.sounds || !locationEnableAudioS) return;
    // Varies the pitch on locationEnableAudioS, apart from the source that hits and gold share.
    locationEnableAudioS->SetPitch(RandomRange(0.8f, 1.2f));
    PlayOn(locationEnableAudioS, soundLocationEnable, 0.6f);
}

// Unlike the door sound this has no default: if the lookup gives no clip, nothing plays.
void SoundManager::PlayOtherSound(const std::string& _sound) { PlayOn(audioSourceOther(), Named(_sound), 1); }

void SoundManager::PlaySoundPlayerDied() {
    if (!Globals::playerStats.sounds || !audioSourceVarPitch) return;
    const int hero = Globals::playerStats.selectedChar;
    // Hero 2 gets the female cry, 3 and 4 the non-human one, and any other number the male one, so
    // a newly added hero sounds male until it is listed here.
    const eng::ClipPtr& clip =
        hero == 2 ? soundPlayerHitFemale : (hero == 3 || hero == 4) ? soundPlayerHitNonHuman : soundPlayerHitMale;
    audioSourceVarPitch->SetPitch(RandomRange(0.65f, 1.2f));
    PlayOn(audioSourceVarPitch, clip, 1);
}

void SoundManager::PlaySoundArtefactFired() {
    if (!Globals::playerStats.sounds) return;
    // Chosen once and kept, so that the pitch is set on the same source that then plays the sound.
    eng::AudioSource* source = audioSourceOther();
    if (!source) return;
    source->SetPitch(1);
    PlayOn(source, soundArtefactFired, 0.65f);
}

}  // namespace korvun

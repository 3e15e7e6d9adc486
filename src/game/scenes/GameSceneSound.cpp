/*
 * Sets up the game's sound: it loads the shared SoundBank, creates the audio players and fills the
 * SoundManager's fields with them. Effects are stored as clips, music as track names checked
 * against the bank. The bank must be loaded before any lookup, and the manager must exist before
 * BuildSound runs; otherwise it logs an error and changes nothing.
 */
#include "game/scenes/GameSceneSound.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/audio/SoundManager.h"
#include "game/scenes/GameSceneParts.h"

namespace korvun {

void BuildSound(GameSceneParts& parts) {
    SoundManager* sm = SoundManager::instance;
    if (!sm || !parts.controllers || !parts.scene) {
        eng::Log::Error("sound: the scene has no sound manager; the game stays silent");
        return;
    }
    eng::SoundBank& bank = eng::SoundBank::Shared();
    bank.Load(eng::Paths::dataDir + "/sounds.json", eng::Paths::dataDir + "/music",
              eng::AudioDevice::Current().wantsSamples());

    eng::GameObject* audio = parts.controllers->AddChild("Audio");
    auto player = [&](const char* name) { return audio->AddChild(name)->AddComponent<eng::AudioSource>(); };
    sm->UIaudioSource = player("UIAudioSource");
    sm->audioSourceOther1 = player("AudioSourceOther1");
    sm->audioSourceOther2 = player("AudioSourceOther2");
    sm->audioSourceVarPitch = player("AudioSourceVarPitch");
    sm->locationEnableAudioS = player("LocationEnableAudioSource");
    // A root of its own, found by its name when the field is empty.
    sm->musicAudioSource = parts.scene->CreateRoot("MusicAudioSource")->AddComponent<eng::AudioSource>();

    // Each entry pairs a name in the bank with a pointer to a SoundManager member, so a new effect
    // needs an entry in ClipFields, not a line here.
    for (const auto& [name, field] : SoundManager::ClipFields()) sm->*field = bank.Effect(name);
    // Names that give no clip are skipped, so the list holds no null entries.
    for (const auto& name : bank.List("soundHitMonster"))
        if (eng::ClipPtr clip = bank.Effect(name)) sm->soundHitMonster.push_back(clip);
    for (const auto& name : bank.List("musicClips")) {
        if (bank.HasTrack(name))
            sm->musicClips.push_back(name);
        else
            eng::Log::Error("sounds.json: musicClips: no track %s in the music folder", name.c_str());
    }
    // Also reached when tracks were listed but each was dropped above for having no file.
    if (sm->musicClips.empty()) eng::Log::Warn("sound: no music tracks listed in sounds.json (musicClips)");

    // The switch pictures; the icons themselves belong to the main menu's options panel.
    sm->soundsOnImage = {"art:speaker"};
    sm->soundsOffImage = {"art:speaker-muted"};
    sm->musicOnImage = {"art:musical-note"};
    sm->musicOffImage = {"art:bell-muted"};
}

}  // namespace korvun

#include "game/ui/Options.h"

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "game/audio/SoundManager.h"
#include "game/core/Globals.h"
#include "game/persistence/LoadSave.h"

namespace korvun {

void Options::Showing() {
    const PlayerStats& ps = Globals::playerStats;
    if (soundsToggle && soundsToggle->isOn() != ps.sounds) soundsToggle->SetIsOn(ps.sounds);
    if (musicToggle && musicToggle->isOn() != ps.music) musicToggle->SetIsOn(ps.music);
    if (SoundManager* sm = SoundManager::instance) {
        if (sm->soundsIcon) sm->soundsIcon->SetSprite(ps.sounds ? sm->soundsOnImage : sm->soundsOffImage);
        if (sm->musicIcon) sm->musicIcon->SetSprite(ps.music ? sm->musicOnImage : sm->musicOffImage);
    }
}

void Options::ToggleSounds() {
    PlayerStats& ps = Globals::playerStats;
    if (!soundsToggle || soundsToggle->isOn() == ps.sounds) return;
    SoundManager* sm = SoundManager::instance;
    // Before the change: switching effects off still sounds the tap, switching on does not.
    if (sm) sm->PlayUITapSound();
    ps.sounds = soundsToggle->isOn();
    LoadSave::SaveOptions(true);
    // The switch's icon follows the record.
    if (sm && sm->soundsIcon) sm->soundsIcon->SetSprite(ps.sounds ? sm->soundsOnImage : sm->soundsOffImage);
}

void Options::ToggleMusic() {
    PlayerStats& ps = Globals::playerStats;
    if (!musicToggle || musicToggle->isOn() == ps.music) return;
    SoundManager* sm = SoundManager::instance;
    if (sm) sm->PlayUITapSound();
    // The player is left alone: the track plays out, and the music check starts or skips the next.
    ps.music = musicToggle->isOn();
    LoadSave::SaveOptions(true);
    if (sm && sm->musicIcon) sm->musicIcon->SetSprite(ps.music ? sm->musicOnImage : sm->musicOffImage);
}

}  // namespace korvun

#include "game/combat/InGameMenu.h"

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/ui/MainMenu.h"

namespace korvun {

void InGameMenu::ToggleInGameMenu(bool _show) {
    if (root) root->SetActive(_show);
    if (_show) Refresh();
}

void InGameMenu::Refresh() {
    const PlayerStats& ps = Globals::playerStats;
    const size_t hero = static_cast<size_t>(ps.selectedChar - 1);
    // The hero's numbers of the run once the hero exists, else the stored ones.
    const int hp = Player::instance ? Player::instance->HP : ps.HP[hero];
    const int strength = Player::instance ? Player::instance->strength : ps.strength[hero];
    if (statsText)
        statsText->SetText("<color=#ff6b6b>HP " + std::to_string(hp) + "</color>   <color=#ffd166>STR " +
                           std::to_string(strength) + "</color>   " + eng::Localisation::Get("UI_level") + " " +
                           std::to_string(ps.level[hero]));
    if (heroIcon && MainMenu::instance && hero < MainMenu::instance->heroFigures.size())
        heroIcon->SetSprite({MainMenu::instance->heroFigures[hero]});
    if (floorText)
        floorText->SetText(eng::Localisation::Get("UI_floor") + " " + std::to_string(Globals::actualDungeonFloor));
}

void InGameMenu::ShowDungeonFloorInfo() { Refresh(); }

}  // namespace korvun

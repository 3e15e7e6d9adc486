#include "game/ui/MainMenu.h"

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/Globals.h"

namespace korvun {

void MainMenu::Init() { Refresh(); }

void MainMenu::Show() {
    if (root) root->SetActive(true);
    Refresh();
}

void MainMenu::Hide() {
    if (root) root->SetActive(false);
}

void MainMenu::Refresh() {
    const PlayerStats& ps = Globals::playerStats;
    const size_t hero = static_cast<size_t>(std::clamp(ps.selectedChar, 1, Globals::NumberOfCharacters) - 1);
    if (heroName && hero < heroNames.size()) heroName->SetText(eng::Localisation::Get(heroNames[hero]));
    if (heroFigure && hero < heroFigures.size()) heroFigure->SetSprite({heroFigures[hero]});
    if (areaBackdrop && hero < menuAreas.size() && menuAreas[hero].area)
        areaBackdrop->SetSprite(menuAreas[hero].area->backdropSprite);
    if (heroStats)
        heroStats->SetText(eng::Localisation::Get("UI_level") + " " + std::to_string(ps.level[hero]) +
                           "    <color=#ff6b6b>HP " + std::to_string(ps.HP[hero]) + "</color>    <color=#ffd166>STR " +
                           std::to_string(ps.strength[hero]) + "</color>\n<color=#ffe08a>" +
                           std::to_string(ps.gold[hero]) + " " + eng::Localisation::Get("UI_gold") + "</color>");
}

void MainMenu::ShowFirstTutorial() {
    // The first hint arrives with the tutorial.
}

void MainMenu::HideItemsInDark() {}

void MainMenu::Play() {
    const size_t hero = static_cast<size_t>(Globals::playerStats.selectedChar - 1);
    if (hero >= menuAreas.size() || !menuAreas[hero].area || menuAreas[hero].area->LocationDefinitions.empty()) return;
    GameManager::instance->StartGame(1, &menuAreas[hero].area->LocationDefinitions[0]);
}

}  // namespace korvun

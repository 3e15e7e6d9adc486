#include "engine/platform/Localisation.h"
#include "engine/scene/Scene.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

using eng::GameObject;

// Beside the hero: switching heroes, buying a level, unlocking a locked hero and what unlocks him.
void BuildHeroControls(GameObject* root, CharacterInfo* info) {
    constexpr float kHeroY = 262, kPanelY = 402;
    ui::MakeButton(root, "hero.previous", {.centre = {40, kHeroY}, .size = {48, 56}, .text = "<", .style = "dark", .fontSize = 24},
                   [info] { info->NextHero(-1); });
    ui::MakeButton(root, "hero.next", {.centre = {320, kHeroY}, .size = {48, 56}, .text = ">", .style = "dark", .fontSize = 24},
                   [info] { info->NextHero(1); });
    info->upgradeButton = ui::MakeButton(root, "hero.upgrade", {.centre = {300, kPanelY - 72}, .size = {96, 40}, .style = "gold", .fontSize = 14},
                                         [info] { info->Upgrade(); });
    info->upgradeButton->disabledReason = eng::Localisation::Get("UI_hero_upgrade_needs_gold");
    info->priceText = ui::Label(info->upgradeButton->gameObject(), "Price",
                                {.centre = {300, kPanelY - 72}, .size = {90, 30}, .fontSize = 15, .bold = true});
    // A locked hero is shown dimmed.
    info->lockedShade = ui::Fill(root, "HeroDim", {.centre = {180, kHeroY}, .size = {170, 170}, .color = palette::black.WithAlpha(0.55f)})
                            ->gameObject();
    info->unlockButton = ui::MakeButton(root, "hero.unlock", {.centre = {180, kHeroY + 40}, .size = {150, 44},
                                                              .text = eng::Localisation::Get("UI_hero_unlock"), .style = "gold"},
                                        [info] { info->UnlockCharacter(); });
    info->unlockButton->disabledReason = eng::Localisation::Get("UI_hero_unlock_needs");
    info->lockedText = ui::Label(root, "HeroLocked", {.centre = {180, kHeroY - 30}, .size = {250, 60}, .fontSize = 14, .outline = true});
}

}  // namespace

void BuildHeroPanel(GameSceneParts&) {
    if (CharacterInfo::instance && MainMenu::instance && MainMenu::instance->root)
        BuildHeroControls(MainMenu::instance->root, CharacterInfo::instance);
}

}  // namespace korvun

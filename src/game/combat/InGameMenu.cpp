/*
 * Shows the display for a run and fills it from the state in Globals. Nothing here watches that
 * state, so Refresh has to be called again after the floor or area changes. The floor banner runs
 * on its own as a timed sequence, and floorInfoSeq_ holds its id so that a new banner can stop an
 * old one. Scene links are checked before use, so a missing one only leaves its part undrawn.
 */
#include "game/combat/InGameMenu.h"

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/anim/FadeScaleMove.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/economy/QuestsManager.h"
#include "game/economy/Treasure.h"
#include "game/ui/MenuMoveTo.h"

namespace korvun {

namespace {

constexpr eng::Vec3 kBannerStart{-50, 0, 0};
constexpr eng::Vec3 kBannerShown{0, 0, 0};
constexpr eng::Vec3 kBannerEnd{50, 0, 0};

// Null while no area is selected; callers then leave the current pictures in place.
const Area* CurrentArea() { return Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr; }

// An area without a picture of its own keeps the display's built-in one.
void TakePicture(eng::Image* image, const eng::Sprite& sprite) {
    if (image && !sprite.empty()) image->SetSprite(sprite);
}

// The object that actually moves: the banner's rt where it is set, otherwise the banner's own
// object.
eng::GameObject* BannerObject(FadeScaleMove* banner) { return banner->rt ? banner->rt : banner->gameObject(); }

}  // namespace

// Parks the banner at its left end and hides it, along with the quests, until a run shows them.
void InGameMenu::Start() {
    if (dungeonFloorInfo) {
        eng::GameObject* banner = BannerObject(dungeonFloorInfo);
        banner->SetLocalPosition(kBannerStart);
        (dungeonFloorInfo->controlGO ? dungeonFloorInfo->controlGO : banner)->SetActive(false);
    }
    if (questsInGame) questsInGame->SetActive(false);
}

void InGameMenu::ToggleInGameMenu(bool _show) {
    if (root) root->SetActive(_show);
    if (inGameStats) inGameStats->Go(_show);
    if (gameInfoPanel) gameInfoPanel->Go(_show);
    if (questsInGame) questsInGame->SetActive(_show);
    if (topBgrImage) topBgrImage->SetActive(_show);
    // The icon depends on the area, so it is taken anew each time the display opens; hiding leaves
    // it alone.
    if (_show && SteroidsIcon) {
        const Area* area = CurrentArea();
        if (area && area->SteroidsTreasure) TakePicture(SteroidsIcon, area->SteroidsTreasure->treasureSprite);
    }
}

void InGameMenu::Refresh() {
    if (dungeonInfo) {
        if (!Globals::infiniteDungeon) {
            dungeonInfo->gameObject()->SetActive(true);
            dungeonInfo->SetColor({1, 1, 1, 1});
            // The bar counts ten floors, so floor 3 fills 0.3 of it. An infinite dungeon has no
            // end to measure against and hides the bar, while the label below still shows the
            // floor.
            dungeonInfo->SetFillAmount(static_cast<float>(Globals::actualDungeonFloor) / 10.0f);
        } else {
            dungeonInfo->gameObject()->SetActive(false);
        }
    }
    if (dungeonInfoText)
        dungeonInfoText->SetText(eng::Localisation::Get("UI_floor") + " " + Helpers::NumberToString(Globals::actualDungeonFloor));
    if (const Area* area = CurrentArea()) {
        TakePicture(BottomBgr, area->inGameBottom);
        TakePicture(TopBgr, area->inGameTop);
        for (eng::Image* image : StatsBgr) TakePicture(image, area->StatsBgr);
    }
}

void InGameMenu::RefreshButtonsStatus() {
    // Comes before the link check, so the manager is refreshed even when there is no mark to
    // switch.
    if (QuestsManager::instance) QuestsManager::instance->RefreshWarning();
    const ObjectLinks* links = ObjectLinks::instance;
    if (!links || !links->questsWarning) return;
    links->questsWarning->SetActive(QuestsManager::instance && QuestsManager::instance->ExistsClaimableQuest());
}

std::string InGameMenu::FloorInfoText() {
    const LocationDef* def = Globals::ActualLocationDef;
    const PlayerStats& ps = Globals::playerStats;
    // Heroes count from 1. A selectedChar of 0 wraps to a huge index, fails the size check below
    // and gives the plain floor text.
    const size_t hero = static_cast<size_t>(ps.selectedChar - 1);
    const bool unfinished = hero < ps.finishedDungeon.size() && ps.finishedDungeon[hero] < Globals::actualDungeon;
    // The boss prompt needs a dungeon with bosses, a floor at or past FloorsDef and a hero who has
    // not finished this dungeon: with 3 finished, dungeon 4 qualifies and dungeon 3 does not.
    if (def && !def->BossMonsters.empty() && Globals::actualDungeonFloor >= def->FloorsDef && unfinished)
        return eng::Localisation::Get("UI_find_boss");
    return eng::Localisation::Get("UI_floor") + " " + std::to_string(Globals::actualDungeonFloor);
}

void InGameMenu::ShowDungeonFloorInfo() {
    // A new floor's banner replaces one still on its way.
    StopSequence(floorInfoSeq_);
    floorInfoSeq_ = StartSequence(FloorInfoSequence());
}

eng::Sequence InGameMenu::FloorInfoSequence() {
    // Read once as the sequence begins, so a floor change during the waits does not alter the
    // text.
    if (dungeonFloorInfoText) dungeonFloorInfoText->SetText(FloorInfoText());
    co_await eng::Wait(0.3f);
    if (dungeonFloorInfo) {
        // The last banner ended at the right, or was stopped midway, so it is put back to the left
        // before sliding in.
        BannerObject(dungeonFloorInfo)->SetLocalPosition(kBannerStart);
        dungeonFloorInfo->Go(true, kBannerShown, false);
    }
    // Counted from the start of the slide, so the time at rest is shorter than a second.
    co_await eng::Wait(1.0f);
    if (dungeonFloorInfo) dungeonFloorInfo->Go(false, kBannerEnd, true);
    // Forgets the finished sequence, so the next banner does not try to stop it.
    floorInfoSeq_ = 0;
}

}  // namespace korvun

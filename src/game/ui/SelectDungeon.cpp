/*
 * Fills the dungeon grid from the selected menu area and the hero's finished count, and starts the
 * dungeon whose tile was chosen. Init and Show both go through Refresh, which reuses the tiles by
 * position, counts the playable ones and sets the content height and scroll. EnterDungeon reads
 * selectedListItem, so a tile must have been chosen before it is called.
 */
#include "game/ui/SelectDungeon.h"

#include "engine/platform/Log.h"
#include "game/flow/GameManager.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/ui/DungeonsListItem.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/Tutorial.h"

namespace korvun {

void SelectDungeon::Init() { Refresh(); }

void SelectDungeon::Refresh() {
    // An area with fewer dungeons than the last one would otherwise leave surplus tiles on screen.
    for (DungeonsListItem* item : dungeonsList) item->gameObject()->SetActive(false);
    const MenuArea* menuArea = Globals::actualMenuArea;
    if (!menuArea || !menuArea->area) {
        eng::Log::Warn("dungeon selection: no menu area is selected; the list stays empty");
        accessible_ = 0;
        return;
    }
    const PlayerStats& ps = Globals::playerStats;
    // Heroes count from 1. A selectedChar of 0 wraps to a huge index, fails the size check and
    // reads as nothing finished.
    const size_t hero = static_cast<size_t>(ps.selectedChar - 1);
    const int finished = hero < ps.finishedDungeon.size() ? ps.finishedDungeon[hero] : 0;
    std::vector<LocationDef>& dungeons = menuArea->area->LocationDefinitions;
    int accessible = 0;
    for (size_t k = 0; k < dungeons.size(); ++k) {
        // One tile is added per missing position, so dungeonsList[k] exists once this block is
        // passed.
        if (k >= dungeonsList.size()) {
            if (!selectItemTemplate || !listRoot) {
                eng::Log::Error("dungeon selection: no tile template; %zu dungeons are not listed", dungeons.size() - k);
                break;
            }
            eng::GameObject* obj = eng::Instantiate(selectItemTemplate, listRoot);
            auto* item = obj ? obj->GetComponent<DungeonsListItem>() : nullptr;
            if (!item) {
                eng::Log::Error("dungeon selection: the tile template has no DungeonsListItem");
                break;
            }
            dungeonsList.push_back(item);
        }
        const int number = static_cast<int>(k) + 1;
        // With 2 finished, k = 0, 1 and 2 are open, which are dungeons 1 to 3; with none finished
        // only the first is.
        const bool open = static_cast<int>(k) <= finished;
        // The tile gets a pointer into the area's own vector; growing that vector would invalidate
        // it.
        dungeonsList[k]->Init(open, number, number, false, &dungeons[k]);
        if (open) ++accessible;
    }
    accessible_ = accessible;
    // With itemHeight 40, seven dungeons give 8 * 40 / 3 + 10, about 116.7.
    contentHeight_ = (static_cast<float>(dungeons.size()) + 1) * itemHeight / 3 + 10;
    if (contentRT) contentRT->SetSize({contentRT->size().x, contentHeight_});
    // The newest playable dungeon comes into view.
    SetScrollOffset(accessible < 7 ? 0 : itemHeight * static_cast<float>(accessible - 6) / 3);
}

float SelectDungeon::scrollOffset() const { return contentRT ? contentRT->localPosition().y : 0; }

// Refresh passes 0 for up to six playable dungeons; for nine, at itemHeight 40, it passes 40 * 3 /
// 3 = 40.
void SelectDungeon::SetScrollOffset(float _offset) {
    if (!contentRT) return;
    const eng::Vec3 p = contentRT->localPosition();
    contentRT->SetLocalPosition({0, _offset, p.z});
}

void SelectDungeon::Show() {
    // Must come before the hint below, which points at the first tile.
    Refresh();
    if (menuWindow) menuWindow->Show(0);
    if (Tutorial)
        Tutorial->EvaluateAndShow(2, 0.5f, dungeonsList.empty() ? nullptr : dungeonsList.front()->gameObject());
}

void SelectDungeon::Hide() {
    if (menuWindow) menuWindow->Hide(0);
}

void SelectDungeon::EnterDungeon() {
    DungeonsListItem* item = selectedListItem;
    if (!item) {
        eng::Log::Warn("dungeon selection: no tile was chosen");
        return;
    }
    if (fader) fader->SetActive(false);
    if (menuWindow) menuWindow->Hide(0);
    if (GameManager::instance) GameManager::instance->StartGame(item->index(), item->LocationDef());
}

}  // namespace korvun

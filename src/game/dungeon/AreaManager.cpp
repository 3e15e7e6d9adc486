/*
 * Builds one grid of tiles, walls and bridges for the floors to reuse, and carries a run from
 * entry back to the menu. Awake publishes the grid's sizes in Globals before Start lays the tiles
 * out from them. EnterDungeon and FinishNextDungeonFloor both end in PlayDungeon, which puts a
 * floor on the grid. Descending and leaving are split in two: one method starts a fade, and a
 * Finish method called back by the fader does the rest. The current floor, sector and player
 * record are shared through Globals.
 */
#include "game/dungeon/AreaManager.h"

#include <functional>

#include "engine/scene/Session.h"
#include "engine/time/Random.h"
#include "game/anim/ParticleController.h"
#include "game/anim/RectTransformFloat.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/flow/Fader.h"
#include "game/flow/GameManager.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/Bridge.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/LocationItems.h"
#include "game/dungeon/OpenDoorEffect.h"
#include "game/dungeon/Sector.h"
#include "game/economy/EquipmentManager.h"
#include "game/dungeon/SwitchSectorMove.h"
#include "game/dungeon/VerticalMoveToLocation.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureManager.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

// Sizes hexaTiles with null pointers, 24 rows by 18 columns with the default settings; CreateTile
// fills the slots later. Changing a size field after this point leaves Globals and the table with
// the old value.
void AreaManager::Awake() {
    hexaTiles.assign(static_cast<size_t>(TotalRows()), std::vector<Location*>(static_cast<size_t>(TotalCollumns())));
    Globals::AreasHorizontal = AreasHorizontal;
    Globals::AreasVertical = AreasVertical;
    Globals::RowsInArea = RowsInArea;
    Globals::CollumnsInArea = CollumnsInArea;
    Globals::TileWidth = locationTemplateSize.x;
    Globals::TileHeight = locationTemplateSize.y;
    Globals::GapBetweenCollumns = GapBetweenCollumns;
    Globals::GapBetweenRows = GapBetweenRows;
}

void AreaManager::Start() {
    Init();
    ResetLocationitems();
}

// Sectors must exist before the tiles, because CreateTile asks Calculations for the sector of each
// tile it makes.
void AreaManager::Init() {
    const int32_t count = AreasHorizontal * AreasVertical;
    // sectors_ owns the sectors and Globals::Sectors only points at them, so both lists are
    // emptied together; otherwise Globals would keep dangling pointers.
    sectors_.clear();
    Globals::Sectors.clear();
    for (int32_t i = 0; i < count; ++i) {
        auto s = std::make_unique<Sector>();
        s->Index = i;
        // Sectors are numbered along a row first. With 3 areas across, 6 columns and 8 rows each,
        // sector 4 starts at column 6 (6 * (4 % 3)) and row 8 ((4 / 3) * 8).
        s->StartingCollumn = CollumnsInArea * (i % AreasHorizontal);
        s->StartingRow = (i / AreasHorizontal) * RowsInArea;
        Globals::Sectors.push_back(s.get());
        sectors_.push_back(std::move(s));
    }
    // One hidden bridge joins each pair of consecutive indices, so 9 sectors get 8 bridges.
    // Neighbours here are by index, not by place: sectors 2 and 3 share a bridge although they lie
    // in different rows of areas.
    for (int32_t i = 0; i + 1 < count; ++i) {
        eng::GameObject* obj = eng::Instantiate(BridgeTemplate, BridgeRoot);
        Bridge* bridge = obj->GetComponent<Bridge>();
        obj->SetLocalPosition({0, 0, 0});
        bridge->Hide();
        sectors_[static_cast<size_t>(i)]->BridgeToTheRight = bridge;
        sectors_[static_cast<size_t>(i + 1)]->BridgeToTheLeft = bridge;
    }

    float y = 0;
    int32_t rowsLaid = 0;
    // Lays the highest row first at y 0 and works downwards, so row 0 ends up at the bottom and a
    // larger row number means higher on screen. VerticalScroll relies on this. The area gap goes
    // in before the 9th and 17th rows laid.
    for (int32_t row = TotalRows() - 1; row >= 0; --row) {
        if (rowsLaid > 0 && rowsLaid % RowsInArea == 0) y -= GapBetweenRows;
        ++rowsLaid;
        float x = 0;
        for (int32_t column = 0; column < TotalCollumns(); ++column) {
            if (column > 0 && column % CollumnsInArea == 0) x += GapBetweenCollumns;
            CreateTile(row, column, x, y, rowsLaid);
            x += Globals::TileWidth;
        }
        y -= Globals::TileWidth;
    }
    StartSequence(DisableAfterAWhile());
}

// Makes a tile together with its separate items object. rowsLaid counts from 1 and includes the
// current row, which is what the bottom wall test needs.
Location* AreaManager::CreateTile(int32_t row, int32_t column, float x, float y, int32_t rowsLaid) {
    eng::GameObject* obj = eng::Instantiate(locationTemplate, dungeonRoot);
    obj->SetLocalPosition({x, y, 0});
    Location* tile = obj->GetComponent<Location>();
    hexaTiles[static_cast<size_t>(row)][static_cast<size_t>(column)] = tile;
    tile->isDungeon = true;
    tile->row = row;
    tile->column = column;
    tile->Sector = Calculations::GetSector(row, column);
    if (tile->EventTrigger) {
        tile->EventTrigger->id = "tile." + std::to_string(row) + "." + std::to_string(column);
        tile->EventTrigger->interactable = false;  // until a floor is shown
    }

    // The items live under their own root, so they form a separate layer; copying the local
    // position lines them up with the tile only while both roots share the same placement.
    eng::GameObject* itemsObj = eng::Instantiate(locationItemsTemplate, locationItemsRoot);
    LocationItems* items = itemsObj->GetComponent<LocationItems>();
    locationItemsList.push_back(items);
    itemsObj->SetLocalPosition(obj->localPosition());
    tile->locationItems = items;
    // The monster overlay has no texts of its own here: it borrows the widgets of the items
    // object, so the two must stay paired.
    if (MonsterLocation* m = tile->monsterLocation) {
        m->monsterStrengthText = items->monsterStrengthText;
        m->monsterHPText = items->monsterHPText;
        m->redText = items->redText;
        m->statsRoot = items->statsRoot;
        m->monsterStatsAnim = items->monsterStatsAnim;
        m->SEImage = items->SEImage;
    }

    // Walls stand only on the edges of an area: with 6 columns, right walls at columns 5, 11 and
    // 17 and left walls at 0, 6 and 12. The bottom wall goes on the 8th, 16th and 24th rows laid,
    // which are rows 16, 8 and 0.
    if ((column + 1) % CollumnsInArea == 0) tile->wallRight = NewWall(tile, WallType::right);
    if (column % CollumnsInArea == 0) tile->wallLeft = NewWall(tile, WallType::left);
    if (rowsLaid % RowsInArea == 0) tile->wallBottom = NewWall(tile, WallType::bottom);
    return tile;
}

Wall* AreaManager::NewWall(Location* _location, WallType _wallType) {
    eng::GameObject* obj = eng::Instantiate(WallTemplate, WallsRoot);
    obj->SetLocalPosition({0, 0, 0});
    Wall* wall = obj->GetComponent<Wall>();
    wall->type = _wallType;
    eng::Vec3 p = _location->gameObject()->localPosition();
    eng::Vec3 s = wall->rt->localScale();
    // Distance from tile centre to wall centre: half a tile plus half the wall's thickness, 75 +
    // 10 = 85 with the default sizes.
    const float offset = Globals::TileHeight * 0.5f + wallSize.x * 0.5f;
    switch (_wallType) {
        case WallType::left: p.x -= offset; break;
        // The right wall is the left one mirrored by a negative x scale. The bottom wall is the
        // same template turned by 90 degrees, and it is mirrored along y in an area's last column.
        case WallType::right:
            p.x += offset;
            s.x = -s.x;
            break;
        case WallType::bottom:
            wall->rt->SetLocalRotation(90.0f);
            p.y -= offset;
            if ((_location->column + 1) % CollumnsInArea == 0) s.y = -s.y;
            break;
        case WallType::up: break;
    }
    obj->SetLocalPosition(p);
    wall->rt->SetLocalScale(s);
    return wall;
}

// Visits the four direct neighbours, not the diagonals. Coordinates are passed on unchecked, so at
// the grid's edge EnableLocationAround receives values such as row -1 or column 18.
void AreaManager::FindLocationsAround(Location* _location, bool _ignoreSector) {
    const int32_t r = _location->row, c = _location->column;
    EnableLocationAround(_location, r + 1, c, _ignoreSector);
    EnableLocationAround(_location, r, c - 1, _ignoreSector);
    EnableLocationAround(_location, r, c + 1, _ignoreSector);
    EnableLocationAround(_location, r - 1, c, _ignoreSector);
}

void AreaManager::ResetLocationitems() {
    for (LocationItems* items : locationItemsList) items->Reset();
}

// Returns the first items object that is both inactive and unassigned, or nullptr when none is
// left. It does not reserve the object, so a second call before the caller activates or assigns it
// returns the same one.
LocationItems* AreaManager::GetLocationItem() const {
    for (LocationItems* items : locationItemsList)
        if (!items->gameObject()->activeSelf() && !items->assigned()) return items;
    return nullptr;
}

eng::Sequence AreaManager::DisableAfterAWhile() {
    co_await eng::Wait(1.0f);
    SetGridShown(false);
}

// Needs a grid filled by Init, since every tile pointer is followed. Globals::ActualSector must be
// set before the grid is shown for play, or the tiles stay deaf to taps until the next call.
void AreaManager::SetGridShown(bool shown) {
    for (eng::GameObject* root : {dungeonRoot, locationItemsRoot, WallsRoot, BridgeRoot, KeysRoot})
        if (root) root->SetActive(shown);
    // The grid is also up for a moment at start, before any floor exists: no tap may reach it then.
    const bool taps = shown && Globals::ActualSector;
    for (const auto& row : hexaTiles)
        for (Location* tile : row)
            if (tile->EventTrigger) tile->EventTrigger->interactable = taps;
}

// The content moves so that the given sector is in place, and the sector switcher is reset to the
// same index so that the two agree.
void AreaManager::RefreshSectorPosition(Sector* _sector) {
    if (!_sector) return;
    eng::Vec2 p = Calculations::GetSectorPosition(_sector->Index);
    ContentRT->SetLocalPosition({p.x, p.y, 0});
    if (switchSectorMove) switchSectorMove->Reset(_sector->Index);
}

// Works out the shift d that brings a tile back between the two area pivots, without pulling the
// sector's outer row past its limit pivot. A tile already between the pivots causes no movement.
void AreaManager::VerticalScroll(Location* _location) {
    if (!_location || !Globals::ActualSector) return;
    auto yOf = [](const eng::GameObject* o) { return o->position().y; };
    const float tileY = yOf(_location->gameObject());
    const int32_t startRow = Globals::ActualStartingRow();
    float d = 0;
    if (tileY > yOf(AreaPivotUpper)) {
        const float topY = yOf(FindLocation(startRow + RowsInArea - 1, _location->column)->gameObject());
        // The sector's top row is already within the limit, so there is nothing more to bring into
        // view.
        if (!(topY > yOf(LimitPivotUpper))) return;
        d = yOf(AreaPivotUpper) - tileY;
        // Both values are negative here, and the smaller movement wins. With the area pivot at
        // 300, the limit at 400, the tile at 450 and the top row at 500, d starts as -150 and is
        // cut to -100, which puts the top row exactly on the limit.
        if (d < yOf(LimitPivotUpper) - topY) d = yOf(LimitPivotUpper) - topY;
    } else if (tileY < yOf(AreaPivotBottom)) {
        const float bottomY = yOf(FindLocation(startRow, _location->column)->gameObject());
        if (!(bottomY < yOf(LimitPivotBottom))) return;
        d = yOf(AreaPivotBottom) - tileY;
        // The mirror case: both values are positive, so the larger one is cut down.
        if (d > yOf(LimitPivotBottom) - bottomY) d = yOf(LimitPivotBottom) - bottomY;
    } else {
        return;
    }
    verticalMoveToLocation->Go(_location, d);
}

// A run: entering, descending and leaving.

namespace {
// Takes the function by value so that the coroutine keeps its own copy during the wait; a
// reference to the caller's temporary would dangle by then. Anything the function captures by
// pointer must still exist when the delay ends.
eng::Sequence AfterDelay(float _delay, std::function<void()> _then) {
    co_await eng::Wait(_delay);
    _then();
}
const Area* CurrentArea() { return Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr; }
}  // namespace

// Starts a run at floor 1. The menu area must be chosen beforehand, as the background depends on
// it: without an area, or with an empty CosmosBgr name, the backdrop is hidden.
// FinishNextDungeonFloor does not repeat these resets.
void AreaManager::EnterDungeon() {
    Globals::actualDungeonFloor = 1;
    Globals::monstersKilled = 0;
    Globals::monstersTotal = 0;
    if (Player::instance) {
        Player::instance->reviveCount = 0;
        Player::instance->revivedByArtefact = false;
    }
    if (GameOverMenu::instance) GameOverMenu::instance->InitForGame();
    if (Player::instance) Player::instance->InitForGame(false, nullptr);
    if (LocalQuestManager::instance) LocalQuestManager::instance->Refresh();
    if (ArtefactsManager::instance) ArtefactsManager::instance->RefreshArtefactsStates();
    Globals::PickedKeys.clear();
    const Area* area = CurrentArea();
    if (CosmosBgr) CosmosBgr->SetActive(area && !area->CosmosBgr.empty());
    PlayDungeon();
}

void AreaManager::EnterDungeonWithDelay(float _delay) {
    StartSequence(AfterDelay(_delay, [this] { EnterDungeon(); }));
}

void AreaManager::NextDungeonFloor() {
    fader->Go(true, 1.0f, 0.25f, [this] { FinishNextDungeonFloor(); });
}

void AreaManager::FinishNextDungeonFloor() {
    if (openDoorEffect) openDoorEffect->Stop();
    // Saved before the floor number goes up, so the statistics are written while Globals still
    // names the floor being left.
    LoadSave::SaveStatistics(true);
    fader->Go(false, 1.0f, 0.25f);
    ++Globals::actualDungeonFloor;
    PlayDungeon();
}

// Turns the chest a key belongs to into an opened treasure tile and grants the location's artefact
// if the player does not have it yet. A key without a chest is still reset.
void AreaManager::FinishUnlockingChest(Key* _key) {
    // Read before the key is reset, so the chest does not depend on what Reset leaves in the key.
    Location* chest = _key->unlocksLocation;
    _key->Reset();
    if (!chest) return;
    chest->contains = Location::Contains::treasure;
    eng::SpriteRenderer* image = chest->locTreasureImage ? chest->locTreasureImage->imageRenderer : nullptr;
    const LocationDef* def = Globals::ActualLocationDef;
    // A dialog chest takes its picture from the location's definition, an ordinary one from its
    // own treasure; a missing picture leaves the sprite as it was.
    if (chest->DialogStarter) {
        if (SoundManager::instance) SoundManager::instance->PlaySoundDialogStarter();
        if (image && def && !def->mainStoryImageUnlocked.empty()) image->SetSprite(def->mainStoryImageUnlocked);
    } else {
        if (image && chest->treasure) image->SetSprite(chest->treasure->treasureSpriteOpened);
        if (SoundManager::instance) SoundManager::instance->PlaySoundChest();
    }
    if (ChestUnlockedEffect) ChestUnlockedEffect->PlayPS(chest->gameObject()->position());
    chest->EnableLocation(true);
    chest->ShowLocation(0, true, false);
    chest->Unlocked = true;
    Artefact* found = def ? def->FoundArtefact : nullptr;
    // The data names the artefact by index; its record comes with the artefact catalogue.
    if (!found && def && def->foundArtefactIndex > 0 && EquipmentManager::instance)
        for (Artefact* a : EquipmentManager::instance->artefacts)
            if (a && a->index == def->foundArtefactIndex) {
                found = a;
                break;
            }
    auto& levels = Globals::playerStats.artefacts;
    // Artefact indices start at 1 and the level list at 0, so artefact 5 is levels[4]. Only level
    // 0 is raised to 1, which keeps a later find from lowering an artefact that has been upgraded.
    if (found && found->index > 0 && static_cast<size_t>(found->index) <= levels.size() &&
        levels[static_cast<size_t>(found->index - 1)] == 0) {
        LoadSave::SaveBytesArray(levels, PlayerRecord::Of(&PlayerStats::artefacts).key, found->index, 1, true, false);
        found->probability = Calculations::ArtefactProbability(found);
        found->strength = Calculations::ArtefactStrength(found);
    }
}

// Raises the selected hero's count of finished dungeons by one when the current dungeon lies
// beyond it: at 2, dungeon 3 makes it 3, while replaying dungeon 2 changes nothing.
void AreaManager::SaveFinishInfo() {
    auto& finished = Globals::playerStats.finishedDungeon;
    // Heroes count from 1. A selectedChar of 0 wraps to a huge unsigned value, which the size
    // check below rejects.
    const size_t hero = static_cast<size_t>(Globals::playerStats.selectedChar - 1);
    if (hero >= finished.size()) return;
    if (finished[hero] < Globals::actualDungeon) ++finished[hero];
    if (Globals::ActualLocationDef && Globals::actualDungeonFloor == Globals::ActualLocationDef->Floors())
        LoadSave::SaveFinishedDungeon(true);
}

void AreaManager::LeaveDungeon() { ContinueLeaveDungeon(); }

// The cleanup runs at once, while the menu comes back only in the fader's callback.
void AreaManager::ContinueLeaveDungeon() {
    DoStuffWhenLeavingDung();
    fader->Go(true, 1.0f, 0.5f, [this] { FinishExitingDungeon(); });
}

void AreaManager::LeaveDungeonWithDelay(float _delay) {
    StartSequence(AfterDelay(_delay, [this] { LeaveDungeon(); }));
}

// Statistics are saved first, before the fight, monsters and keys are reset.
void AreaManager::DoStuffWhenLeavingDung() {
    LoadSave::SaveStatistics(true);
    if (FightManager::instance) FightManager::instance->Reset();
    ResetLocationitems();
    if (TreasureManager::instance) TreasureManager::instance->ResetTreasureImages();
    if (MonstersManager::instance) MonstersManager::instance->ResetMonsters();
    for (auto* pool : {&LocalKeysCollection, &ExitKeysCollection})
        for (Key* k : *pool) k->Reset();
}

void AreaManager::FinishExitingDungeon() {
    fader->Go(false, 1.0f, 0.5f);
    if (InGameMenu::instance) InGameMenu::instance->ToggleInGameMenu(false);
    Deactivate();
    if (MainMenu::instance) MainMenu::instance->Show();
    if (GameManager::instance) GameManager::instance->SetEnabled(true);
    const PlayerStats& ps = Globals::playerStats;
    // The review dialog is offered about half the time, once the first hero has finished at least
    // four dungeons and while no review is recorded. The empty check must come before the access
    // to element 0.
    if (!ps.reviewed && !ps.finishedDungeon.empty() && ps.finishedDungeon[0] > 3 && eng::Random::value() > 0.5f &&
        reviewDialog)
        reviewDialog->Show(0.5f);
    // A store damaged later in the session then comes back from here, not from its start.
    LoadSave::Backup();
}

// Does its own full cleanup, so it does not depend on DoStuffWhenLeavingDung having run; on the
// normal way out the resets simply happen twice. Hiding the grid also turns off its taps.
void AreaManager::Deactivate() {
    for (auto* pool : {&LocalKeysCollection, &ExitKeysCollection})
        for (Key* k : *pool) k->Reset();
    SetGridShown(false);
    if (MonstersManager::instance) MonstersManager::instance->ResetMonsters();
    if (TreasureManager::instance) TreasureManager::instance->ResetTreasureImages();
    ResetLocationitems();
    if (FightManager::instance) FightManager::instance->Reset();
}

// Once this flag is set, FinishExitingDungeon no longer offers the dialog.
void AreaManager::SaveReviewInfo(int32_t) {
    Globals::playerStats.reviewed = true;
    LoadSave::SaveReviewed(true);
}

}  // namespace korvun

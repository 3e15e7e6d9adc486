#include "game/dungeon/AreaManager.h"

#include "engine/scene/Session.h"
#include "engine/time/Random.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Fader.h"
#include "game/core/GameManager.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/Bridge.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/LocationItems.h"
#include "game/dungeon/Sector.h"
#include "game/dungeon/SwitchSectorMove.h"
#include "game/dungeon/VerticalMoveToLocation.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/TreasureManager.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/MainMenu.h"

namespace korvun {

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

void AreaManager::Init() {
    const int32_t count = AreasHorizontal * AreasVertical;
    sectors_.clear();
    Globals::Sectors.clear();
    for (int32_t i = 0; i < count; ++i) {
        auto s = std::make_unique<Sector>();
        s->Index = i;
        s->StartingCollumn = CollumnsInArea * (i % AreasHorizontal);
        s->StartingRow = (i / AreasHorizontal) * RowsInArea;
        Globals::Sectors.push_back(s.get());
        sectors_.push_back(std::move(s));
    }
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

Location* AreaManager::CreateTile(int32_t row, int32_t column, float x, float y, int32_t rowsLaid) {
    eng::GameObject* obj = eng::Instantiate(locationTemplate, dungeonRoot);
    obj->SetLocalPosition({x, y, 0});
    Location* tile = obj->GetComponent<Location>();
    hexaTiles[static_cast<size_t>(row)][static_cast<size_t>(column)] = tile;
    tile->isDungeon = true;
    tile->row = row;
    tile->column = column;
    tile->Sector = Calculations::GetSector(row, column);
    if (tile->EventTrigger) tile->EventTrigger->id = "tile." + std::to_string(row) + "." + std::to_string(column);

    eng::GameObject* itemsObj = eng::Instantiate(locationItemsTemplate, locationItemsRoot);
    LocationItems* items = itemsObj->GetComponent<LocationItems>();
    locationItemsList.push_back(items);
    itemsObj->SetLocalPosition(obj->localPosition());
    tile->locationItems = items;
    if (MonsterLocation* m = tile->monsterLocation) {
        m->monsterStrengthText = items->monsterStrengthText;
        m->monsterHPText = items->monsterHPText;
        m->redText = items->redText;
        m->statsRoot = items->statsRoot;
        m->monsterStatsAnim = items->monsterStatsAnim;
        m->SEImage = items->SEImage;
    }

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
    const float offset = Globals::TileHeight * 0.5f + wallSize.x * 0.5f;
    switch (_wallType) {
        case WallType::left: p.x -= offset; break;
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

void AreaManager::FindLocationsAround(Location* _location, bool _ignoreSector) {
    const int32_t r = _location->row, c = _location->column;
    EnableLocationAround(_location, r + 1, c, _ignoreSector);
    EnableLocationAround(_location, r, c - 1, _ignoreSector);
    EnableLocationAround(_location, r, c + 1, _ignoreSector);
    EnableLocationAround(_location, r - 1, c, _ignoreSector);
}

void AreaManager::EnableLocationAround(Location*, int32_t, int32_t, bool) {
    // Making neighbours reachable comes with exploration.
}

void AreaManager::ResetLocationitems() {
    for (LocationItems* items : locationItemsList) items->Reset();
}

LocationItems* AreaManager::GetLocationItem() const {
    for (LocationItems* items : locationItemsList)
        if (!items->gameObject()->activeSelf() && !items->assigned()) return items;
    return nullptr;
}

eng::Sequence AreaManager::DisableAfterAWhile() {
    co_await eng::Wait(1.0f);
    SetGridShown(false);
}

void AreaManager::SetGridShown(bool shown) {
    for (eng::GameObject* root : {dungeonRoot, locationItemsRoot, WallsRoot, BridgeRoot, KeysRoot})
        if (root) root->SetActive(shown);
}

void AreaManager::RefreshSectorPosition(Sector* _sector) {
    eng::Vec2 p = Calculations::GetSectorPosition(Globals::ActualSector->Index);
    ContentRT->SetLocalPosition({p.x, p.y, 0});
    if (switchSectorMove) switchSectorMove->Reset(_sector->Index);
}

void AreaManager::VerticalScroll(Location* _location) {
    auto yOf = [](const eng::GameObject* o) { return o->position().y; };
    const float tileY = yOf(_location->gameObject());
    const int32_t startRow = Globals::ActualStartingRow();
    float d = 0;
    if (tileY > yOf(AreaPivotUpper)) {
        const float topY = yOf(FindLocation(startRow + RowsInArea - 1, _location->column)->gameObject());
        if (!(topY > yOf(LimitPivotUpper))) return;
        d = yOf(AreaPivotUpper) - tileY;
        if (d < yOf(LimitPivotUpper) - topY) d = yOf(LimitPivotUpper) - topY;
    } else if (tileY < yOf(AreaPivotBottom)) {
        const float bottomY = yOf(FindLocation(startRow, _location->column)->gameObject());
        if (!(bottomY < yOf(LimitPivotBottom))) return;
        d = yOf(AreaPivotBottom) - tileY;
        if (d > yOf(LimitPivotBottom) - bottomY) d = yOf(LimitPivotBottom) - bottomY;
    } else {
        return;
    }
    verticalMoveToLocation->Go(_location, d);
}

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
    const Area* area = Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr;
    if (CosmosBgr) CosmosBgr->SetActive(area && !area->CosmosBgr.empty());
    PlayDungeon();
}

void AreaManager::PlayDungeon() {
    // Until floors are generated, every floor is one sector of hidden tiles with its entrance.
    SetGridShown(true);
    for (auto& s : sectors_) s->Reset();
    Globals::NumberOfActualSectors = 1;
    Sector* sector = sectors_.front().get();
    Globals::ActualSector = Globals::EntranceSector = Globals::ExitSector = sector;
    const Area* area = Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr;
    for (int32_t r = 0; r < TotalRows(); ++r)
        for (int32_t c = 0; c < TotalCollumns(); ++c) {
            Location* tile = hexaTiles[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const bool used = tile->Sector == sector->Index;
            tile->type = !used ? Location::Type::nonActive
                               : (r == sector->StartingRow + RowsInArea - 1 ? Location::Type::upperWall
                                                                            : Location::Type::active);
            tile->contains = Location::Contains::nothing;
            tile->state = Location::State::hidden;
            tile->interactable = false;
            tile->gameObject()->SetActive(used);
            eng::Sprite pic = area ? Area::GetSprite(tile->type == Location::Type::upperWall ? area->upperWalls
                                                                                             : area->accessibleSpritesDungeon)
                                   : eng::Sprite{};
            tile->SetLocationSprite(pic, used, tile->type != Location::Type::upperWall);
            for (Wall* w : {tile->wallLeft, tile->wallRight, tile->wallBottom})
                if (w) {
                    w->gameObject()->SetActive(used);
                    if (area) w->image->SetSprite(area->WallSpriteCenter);
                }
        }
    const int32_t entranceColumn = eng::Random::Range(1, CollumnsInArea - 1);
    Location* entrance = FindLocation(sector->StartingRow, sector->StartingCollumn + entranceColumn);
    entrance->contains = Location::Contains::first;
    entrance->state = Location::State::shown;
    if (area) entrance->SetLocationSprite(Area::GetSprite(area->basicSpritesDungeon), true, false);
    Globals::EntranceLocation = entrance;
    Globals::ExitLocation = nullptr;
    RefreshSectorPosition(sector);
    if (InGameMenu::instance) InGameMenu::instance->Refresh();
    fader->Go(false, 1.0f, 0.25f);
}

void AreaManager::LeaveDungeon() {
    LoadSave::SaveStatistics(true);
    if (FightManager::instance) FightManager::instance->Reset();
    ResetLocationitems();
    if (TreasureManager::instance) TreasureManager::instance->ResetTreasureImages();
    if (MonstersManager::instance) MonstersManager::instance->ResetMonsters();
    for (auto* pool : {&LocalKeysCollection, &ExitKeysCollection})
        for (Key* k : *pool) k->Reset();
    fader->Go(true, 1.0f, 0.5f, [this] { FinishExitingDungeon(); });
}

void AreaManager::FinishExitingDungeon() {
    fader->Go(false, 1.0f, 0.5f);
    if (InGameMenu::instance) InGameMenu::instance->ToggleInGameMenu(false);
    Deactivate();
    if (MainMenu::instance) MainMenu::instance->Show();
    if (GameManager::instance) GameManager::instance->SetEnabled(true);
}

void AreaManager::Deactivate() {
    for (auto* pool : {&LocalKeysCollection, &ExitKeysCollection})
        for (Key* k : *pool) k->Reset();
    SetGridShown(false);
    if (MonstersManager::instance) MonstersManager::instance->ResetMonsters();
    if (TreasureManager::instance) TreasureManager::instance->ResetTreasureImages();
    ResetLocationitems();
    if (FightManager::instance) FightManager::instance->Reset();
}

}  // namespace korvun

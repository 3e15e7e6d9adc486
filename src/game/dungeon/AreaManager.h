#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/SingleInstance.h"
#include "game/dungeon/Sector.h"
#include "game/dungeon/Wall.h"

namespace korvun {

class Location;
class LocationItems;
class Sector;
class Bridge;
class Fader;
class Key;
class SwitchSectorMove;
class VerticalMoveToLocation;
class Tutorial;
class LocationInfo;
class MenuWindow;
class StoryUI;
class OpenDoorEffect;
class ParticleController;
class Artefact;
class MonsterLocation;

// The dungeon grid: built once, reused by every floor; also enters and leaves dungeons.
class AreaManager : public eng::Component, public SingleInstance<AreaManager> {
public:
    static constexpr int NEW_VERSION = 1;

    eng::Template locationTemplate;
    eng::Vec2 locationTemplateSize{150, 150};  // the template's rectangle
    eng::GameObject* dungeonRoot = nullptr;
    float gapBetweenTiles = 2.0f;
    Fader* fader = nullptr;
    eng::GameObject* CosmosBgr = nullptr;
    LocationInfo* locationLockedInfo = nullptr;
    MenuWindow* reviewDialog = nullptr;
    // Encounter windows; the encounter Parts own them.
    eng::GameObject *specialOffer = nullptr, *specialEncounterWizard = nullptr, *specialEncounterWell = nullptr,
                    *specialEncounterTeleport = nullptr, *SpecialEncounterCalculations = nullptr;
    eng::GameObject* locationItemsRoot = nullptr;
    eng::GameObject* AreaPivotUpper = nullptr;
    eng::GameObject* AreaPivotBottom = nullptr;
    eng::GameObject* LimitPivotUpper = nullptr;
    eng::GameObject* LimitPivotBottom = nullptr;
    eng::Template locationItemsTemplate;
    std::vector<std::vector<Location*>> hexaTiles;  // [row][column]
    eng::Template WallTemplate, BridgeTemplate;
    eng::GameObject* WallsRoot = nullptr;
    eng::GameObject* BridgeRoot = nullptr;
    eng::GameObject* KeysRoot = nullptr;
    eng::Vec2 wallSize{20, 150};
    std::vector<LocationItems*> locationItemsList;
    int32_t RowsInArea = 8;
    int32_t CollumnsInArea = 6;
    int32_t AreasHorizontal = 3;
    int32_t AreasVertical = 3;
    float GapBetweenCollumns = 50.0f;
    float GapBetweenRows = 50.0f;
    eng::GameObject* ContentRT = nullptr;
    SwitchSectorMove* switchSectorMove = nullptr;
    VerticalMoveToLocation* verticalMoveToLocation = nullptr;
    std::vector<Key*> LocalKeysCollection, ExitKeysCollection;
    StoryUI* storyUI = nullptr;
    OpenDoorEffect* openDoorEffect = nullptr;
    Tutorial* tutorial = nullptr;
    ParticleController* ChestUnlockedEffect = nullptr;

    int32_t TotalRows() const { return RowsInArea * AreasVertical; }
    int32_t TotalCollumns() const { return CollumnsInArea * AreasHorizontal; }
    int32_t TotalMonstersInDungeon() const { return _totalMonstersInDungeon; }
    void SetTotalMonstersInDungeon(int32_t v) { _totalMonstersInDungeon = v; }

    void Init();
    Wall* NewWall(Location* _location, WallType _wallType);
    Location* FindLocation(int32_t _row, int32_t _collumn) const { return hexaTiles[_row][_collumn]; }
    void FindLocationsAround(Location* _location, bool _ignoreSector);
    void ResetLocationitems();
    LocationItems* GetLocationItem() const;
    eng::Sequence DisableAfterAWhile();
    void RefreshSectorPosition(Sector* _sector);
    // Shows or hides the grid's layers; its tiles take taps only while shown on a floor.
    void SetGridShown(bool shown);
    void VerticalScroll(Location* _location);

    // Floor generation.
    void PlayDungeon();
    void GenerateDoors(int32_t _numberOfSectors);
    void BuildLocalDoor(Sector* _sector, bool _leftDoor, bool _rightDoor);
    bool GenerateExitLocation();
    void GenerateLocationsTypeDungeon(int32_t weightNothing, int32_t weightMonster, int32_t weightTreasure,
                                      int32_t weightSpecialEncounter, int32_t weightSpell, bool _dungeon);
    int32_t CheckMonsterInSector(Sector* _sector);
    void GenerateKeysPlacement(bool _bossWasGenerated);
    void AssignKeyToLocation(Sector* _sector, Location* _locationWithDoor, bool _stairsKey);
    Key* GetKey(std::vector<Key*>& _collection);

    // Reveal and interaction.
    void EvaluateSelectedLocation(Location* _selectedLocation, bool _ignoreSector);
    void EnableLocationAround(Location* _location, int32_t row, int32_t column, bool _ignoreSector);
    void LockLocation(int32_t _row, int32_t _column);
    void UnLockLocation(int32_t _row, int32_t _column);

    // Keys, doors and sector travel.
    void UnlockDoor(Key* _key);
    void FinishUnlockingDoor(Key* _key);
    eng::Sequence FinishUnlockingDoorSequence(Location* _location);
    void UnlockSingleDoor(Location* _location);
    void SkipToNextSector(int32_t _direction);
    void SwitchSectorFinished();

    // A run: entering, descending and leaving.
    void EnterDungeon();
    void EnterDungeonWithDelay(float _delay);
    void NextDungeonFloor();
    void FinishNextDungeonFloor();
    void FinishUnlockingChest(Key* _key);
    void SaveFinishInfo();
    void LeaveDungeon();
    void ContinueLeaveDungeon();
    void LeaveDungeonWithDelay(float _delay);
    void DoStuffWhenLeavingDung();
    void FinishExitingDungeon();
    void Deactivate();
    void SaveReviewInfo(int32_t _reward);

    // Area operations shared by spells and artefacts; they act on the shown monsters of the
    // current sector. Damage is a percentage of each monster's initial hit points.
    void HitAllMOnsters(float _strength, const Artefact* _artefact);
    void HitMonstersAround(Location* _location, int32_t _strength);
    void HitMonstersInLine(Location* _location, const Artefact* _artefact, float _strengthKoef);
    // _type 1: one turn of stun off, 2: strength drain by the artefact's strength, 3: mass stun.
    void DoSomethingWithAllEnemies(const Artefact* _artefact, int32_t _type, MonsterLocation* _monster);
    void ShowHideEnemies(bool _show);
    // Up to three shown monsters other than _exclude, from a random tile on; the rest stay nullptr.
    void FindMonstersForSpell01(const MonsterLocation* _exclude, MonsterLocation*& _monster1, MonsterLocation*& _monster2,
                                MonsterLocation*& _monster3);
    // A shown monster tile of the current sector: its overlay, else nullptr.
    MonsterLocation* ShownMonsterAt(int32_t _row, int32_t _column) const;

    const std::vector<std::unique_ptr<Sector>>& sectors() const { return sectors_; }

protected:
    void Awake() override;
    void Start() override;

private:
    Location* CreateTile(int32_t row, int32_t column, float x, float y, int32_t rowsLaid);
    std::vector<std::unique_ptr<Sector>> sectors_;
    int32_t _totalMonstersInDungeon = 0;
};

}  // namespace korvun

#include "game/combat/MonsterLocation.h"

#include <array>

#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/combat/FightManager.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/LocationItems.h"
#include "game/economy/Treasure.h"

namespace korvun {

namespace {
constexpr std::array<const char*, 3> kFigures{"emoji:🐀", "emoji:🦇", "emoji:🕷️"};

void LockAround(const Location* l, bool lock) {
    AreaManager* am = AreaManager::instance;
    if (!am || !l) return;
    const int32_t r = l->row, c = l->column;
    for (auto [rr, cc] : std::array<std::pair<int32_t, int32_t>, 4>{{{r + 1, c}, {r, c - 1}, {r, c + 1}, {r - 1, c}}}) {
        if (lock)
            am->LockLocation(rr, cc);
        else
            am->UnLockLocation(rr, cc);
    }
}
}  // namespace

void MonsterLocation::InitForGame(Location* _location, bool, bool _boss) {
    location = _location;
    holdsKey = nullptr;
    boss = _boss;
    monster = nullptr;
    if (!figure) {
        eng::GameObject* obj = gameObject()->AddChild("Figure");
        obj->SetSize({110, 110});
        figure = obj->AddComponent<eng::Image>();
        figure->preserveAspect = true;
    }
    const int pick = eng::Random::Range(0, static_cast<int>(kFigures.size()));
    figure->SetSprite({_boss ? "emoji:👹" : kFigures[static_cast<size_t>(pick)]});
    figure->gameObject()->SetActive(false);
    const int32_t row = _location ? _location->row : 0, column = _location ? _location->column : 0;
    strength = Calculations::EnemyStrength(nullptr, row, column, _boss);
    HP = Calculations::EnemyHP(nullptr, row, column, _boss);
    alive = true;
    if (monsterHPText) monsterHPText->SetText(std::to_string(HP));
    if (monsterStrengthText) monsterStrengthText->SetText(std::to_string(strength));
}

void MonsterLocation::Reset() {
    if (statsRoot) statsRoot->SetActive(false);
    if (redText) redText->SetText("");
    if (SEImage) SEImage->SetEnabled(false);
    if (figure) figure->gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    alive = false;
    monster = nullptr;
    holdsKey = nullptr;
    boss = false;
}

void MonsterLocation::ShowMonster() {
    if (!alive) return;
    if (location && location->locationItems) location->locationItems->gameObject()->SetActive(true);
    if (statsRoot) statsRoot->SetActive(true);
    if (monsterHPText) monsterHPText->SetText(std::to_string(HP));
    if (monsterStrengthText) monsterStrengthText->SetText(std::to_string(strength));
    if (figure) {
        eng::GameObject* f = figure->gameObject();
        const eng::Vec3 s = f->localScale();
        const float x = location && location->column == 0 ? 1.0f : -1.0f;
        f->SetLocalScale({x * (s.x < 0 ? -s.x : s.x), s.y, s.z});
        f->SetActive(true);
    }
    LockAround(location, true);
}

void MonsterLocation::ShowSpecialEncounter(SpecialEncounter*) {
    if (statsRoot) statsRoot->SetActive(false);
    if (location && location->locationItems) location->locationItems->gameObject()->SetActive(true);
}

void MonsterLocation::ShowSpriteWatchAd() {
    if (statsRoot) statsRoot->SetActive(false);
    if (location && location->locationItems) location->locationItems->gameObject()->SetActive(true);
}

void MonsterLocation::Die() {
    if (!alive || !location) return;
    Location* tile = location;
    LockAround(tile, false);
    const bool wasBoss = boss;
    Key* key = holdsKey;
    ++Globals::monstersKilled;
    ++Globals::playerStats.totalMonstersKilled;
    if (FightManager::instance) FightManager::instance->fighting = false;
    tile->Clear(false);  // resets this holder too
    bool showAgain = false;
    if (wasBoss) {
        tile->contains = Location::Contains::treasure;
        tile->interactable = true;
        tile->Unlocked = true;
        tile->CreateTreasure(true, false, true, false);
        showAgain = true;
    }
    if (key) {
        key->keyState = KeyState::found;
        tile->contains = Location::Contains::Key;
        tile->CreateKey(key);
        showAgain = true;
    }
    if (!wasBoss && AreaManager::instance)
        AreaManager::instance->SetTotalMonstersInDungeon(AreaManager::instance->TotalMonstersInDungeon() - 1);
    StartSequence(FinishDying(tile, showAgain));
}

eng::Sequence MonsterLocation::FinishDying(Location* _tile, bool _showAgain) {
    co_await eng::WaitReal(0.1f);
    if (figure) figure->gameObject()->SetActive(false);
    if (_showAgain) {
        _tile->EnableLocation(false);
        _tile->ShowLocation(0.5f, true, false);
    }
    if (_tile->BonesSprite) {
        const std::vector<eng::Sprite>* bones = ObjectLinks::instance ? &ObjectLinks::instance->bonesSprites : nullptr;
        eng::Sprite pic{"emoji:🦴"};
        if (bones && !bones->empty())
            pic = (*bones)[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(bones->size())))];
        _tile->BonesSprite->SetSprite(pic);
        _tile->BonesSprite->SetEnabled(true);
    }
}

}  // namespace korvun

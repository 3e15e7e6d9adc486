/*
 * Hands out monster figures from a pool that grows on demand, and gives the tiles shared helpers
 * for locking neighbours and showing floating hit labels. GetMonsterInstance looks for an
 * unassigned figure of the wanted kind and falls back to CreateMonsterInstance. The caller has to
 * set assigned on what it gets; ResetMonsters clears that flag on every figure and hides them all.
 */
#include "game/combat/MonstersManager.h"

#include <array>
#include <utility>

#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "game/combat/HitEffects.h"
#include "game/combat/HitInfo.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterAnimator.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"

namespace korvun {

Monster* MonstersManager::GetMonsterInstance(const Monster* _template) {
    if (!_template) return nullptr;
    // Matches by monsterIndex, not by pointer, so any template of the same kind will do. Until the
    // caller sets assigned, a second request can return the same figure again.
    for (Monster* m : monsters)
        if (m->monsterIndex == _template->monsterIndex && !m->assigned) {
            if (m->animator) m->animator->ResetToDefault();
            return m;
        }
    return CreateMonsterInstance(_template);
}

Monster* MonstersManager::CreateMonsterInstance(const Monster* _template) {
    if (!_template || !monstersRoot) return nullptr;
    eng::GameObject* obj = monstersRoot->AddChild(_template->monsterName.empty() ? "Monster" : _template->monsterName);
    obj->SetSize({110, 110});
    eng::GameObject* picture = obj->AddChild("Figure");
    picture->SetSize({110, 110});
    auto* image = picture->AddComponent<eng::Image>();
    image->preserveAspect = true;
    image->SetSprite(_template->monsterSprite);
    auto* monster = obj->AddComponent<Monster>();
    monster->CopyFrom(*_template);
    auto* animator = obj->AddComponent<MonsterAnimator>();
    // The animator works on the child picture, leaving the parent free for the position and
    // mirroring that MonsterLocation sets.
    animator->target = picture;
    if (!_template->idleAnimationName.empty()) animator->defaultState = _template->idleAnimationName;
    // Comes after defaultState is set, so that the reset can use the template's idle animation.
    animator->ResetToDefault();
    monster->animator = animator;
    monsters.push_back(monster);
    obj->SetActive(false);
    return monster;
}

void MonstersManager::ResetMonsters() {
    if (HitEffects::instance) HitEffects::instance->Clear();
    for (Monster* m : monsters) {
        m->assigned = false;
        if (m->animator) m->animator->ResetToDefault();
        m->gameObject()->SetActive(false);
    }
    for (eng::GameObject* o : {specialOfferCharacter, wizardCharacter, spriteWatchAdCharacter, questCharacter})
        if (o) o->SetActive(false);
}

void MonstersManager::LockUnlockLocationsAround(const Location* _location, bool _lock) {
    AreaManager* am = AreaManager::instance;
    if (!am || !_location) return;
    const int32_t r = _location->row, c = _location->column;
    // The pairs are not limited to the grid: from row 0, column 0 AreaManager is also given (0,
    // -1) and (-1, 0).
    for (auto [rr, cc] : std::array<std::pair<int32_t, int32_t>, 4>{{{r + 1, c}, {r, c - 1}, {r, c + 1}, {r - 1, c}}}) {
        if (_lock)
            am->LockLocation(rr, cc);
        else
            am->UnLockLocation(rr, cc);
    }
}

HitInfo* MonstersManager::ShowHitInfo(const Location* _location, int _amount, const std::string& _text, bool _largeFont,
                                      eng::Color _color, bool _playHitPS, float _sizeScale) {
    // An inactive label counts as free; while all are active, a further hit goes unlabelled.
    for (HitInfo* h : hitInfo)
        if (h && !h->gameObject()->activeSelf()) {
            h->Go(_location ? _location->rt : nullptr, _amount, _text, _largeFont, _color, _playHitPS, _sizeScale);
            return h;
        }
    return nullptr;
}

void MonstersManager::PlayAnimation(const std::string& _animName) {
    if (!monsters.empty() && monsters.front()->animator) monsters.front()->animator->Play(_animName);
}

}  // namespace korvun

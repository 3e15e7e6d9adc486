/*
 * Applies spell and artefact effects to groups of monsters in the current sector.
 * ForEachSectorTile walks the sector and ShownMonsterAt narrows the tiles to revealed monsters, so
 * most effects are just a small function run on each hit. Damage goes through PercentHit as a
 * percentage of initial hit points, which means fixed strengths must be converted first.
 * ShowHideEnemies instead works on monsters not yet revealed, and the spell target search walks
 * the sector from a random start.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/platform/Localisation.h"
#include "engine/time/Random.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Artefact.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/flow/GameManager.h"

namespace korvun {

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float R(float x) { return std::nearbyint(x); }

// An area blow: a share of the monster's initial hit points, no artefact hooks.
void PercentHit(MonsterLocation* _monster, float _percent) { _monster->WasHit(false, nullptr, false, _percent); }

void Disable() {
    if (GameManager::instance) GameManager::instance->DisableInput();
}
void Enable() {
    if (GameManager::instance) GameManager::instance->EnableInput();
}

}  // namespace

// Returns null for coordinates outside the grid as well as for tiles without a revealed monster,
// so callers can scan without checking bounds. The negative tests must come before the rows are
// indexed.
MonsterLocation* AreaManager::ShownMonsterAt(int32_t _row, int32_t _column) const {
    if (_row < 0 || _column < 0 || _row >= static_cast<int32_t>(hexaTiles.size()) ||
        _column >= static_cast<int32_t>(hexaTiles[_row].size()))
        return nullptr;
    Location* tile = hexaTiles[_row][_column];
    if (!tile || tile->contains != Location::Contains::monster || tile->state != Location::State::shown) return nullptr;
    MonsterLocation* ml = tile->monsterLocation;
    return ml && ml->monster ? ml : nullptr;
}

// Visits the current sector's tiles in row order, then column order.
template <typename F>
static void ForEachSectorTile(const AreaManager& _am, F&& _f) {
    const int32_t r0 = Globals::ActualStartingRow(), c0 = Globals::ActualStartingColumn();
    for (int32_t r = r0; r < r0 + _am.RowsInArea; ++r)
        for (int32_t c = c0; c < c0 + _am.CollumnsInArea; ++c) _f(r, c);
}

// Without an artefact, _strength is already a percentage. With one, its own strength is used in
// hit points and _strength is ignored; powers other than mass attack and poison do nothing here.
void AreaManager::HitAllMOnsters(float _strength, const Artefact* _artefact) {
    Disable();
    ForEachSectorTile(*this, [&](int32_t r, int32_t c) {
        MonsterLocation* ml = ShownMonsterAt(r, c);
        if (!ml) return;
        // The lower limit of 1 prevents a division by zero.
        const float hp0 = static_cast<float>(std::max(1, ml->monsterInitialHP));
        if (!_artefact) {
            PercentHit(ml, _strength);
        } else if (_artefact->artefactPower == ArtefactPower::p15_massAttack) {
            // Strength 15 against 45 initial hit points is 33.3%, rounded to 33, plus 1 gives 34.
            // The extra point makes up for rounding down.
            PercentHit(ml, R(static_cast<float>(_artefact->strength) / hp0 * 100) + 1);
        } else if (_artefact->artefactPower == ArtefactPower::p4_poison) {
            if (ml->poisoned()) PercentHit(ml, R(static_cast<float>(_artefact->strength) * 100 / hp0));
        }
    });
    Enable();
}

// Hits the 5 by 5 square around the tile, leaving out the tile itself and anything in another
// sector.
void AreaManager::HitMonstersAround(Location* _location, int32_t _strength) {
    if (!_location) return;
    ForEachSectorTile(*this, [&](int32_t r, int32_t c) {
        const int32_t dr = std::abs(r - _location->row), dc = std::abs(c - _location->column);
        if (dr >= 3 || dc >= 3 || (dr == 0 && dc == 0)) return;
        MonsterLocation* ml = ShownMonsterAt(r, c);
        if (!ml || hexaTiles[r][c]->Sector != _location->Sector) return;
        const float hp0 = static_cast<float>(std::max(1, ml->monsterInitialHP));
        // The inner ring takes about half the strength, the outer about a quarter.
        const float share = dr <= 1 && dc <= 1 ? 100.0f : 50.0f;
        // With strength 20 and 50 initial hit points, the inner ring takes 20 + 1 = 21% and the
        // outer ring 10 + 1 = 11%.
        PercentHit(ml, R(static_cast<float>(_strength) * 0.5f / hp0 * share) + 1);
    });
}

void AreaManager::HitMonstersInLine(Location* _location, const Artefact* _artefact, float _strengthKoef) {
    (void)_artefact;
    // Leaves before input is disabled, so this exit needs no matching Enable.
    if (!_location) return;
    Disable();
    ForEachSectorTile(*this, [&](int32_t r, int32_t c) {
        if ((r == _location->row) == (c == _location->column)) return;  // the tile itself or off both lines
        if (MonsterLocation* ml = ShownMonsterAt(r, c)) PercentHit(ml, R(_strengthKoef));
    });
    Enable();
}

// _type selects the effect: 1 shortens a running stun by one, 2 lowers monster strength by the
// artefact's strength but not below 1, and 3 stuns for 2. Type 3 passes over monsters already
// stunned, so stuns do not add up.
void AreaManager::DoSomethingWithAllEnemies(const Artefact* _artefact, int32_t _type, MonsterLocation* _monster) {
    (void)_monster;
    ForEachSectorTile(*this, [&](int32_t r, int32_t c) {
        MonsterLocation* ml = ShownMonsterAt(r, c);
        if (!ml) return;
        if (_type == 1) {
            if (ml->stunnedFor() > 0) ml->SetStunnedFor(ml->stunnedFor() - 1);
        } else if (_type == 2) {
            const int32_t s = _artefact ? _artefact->strength : 0;
            ml->monsterStrength = std::max(1, ml->monsterStrength - s);
            ml->RefreshStats(true, true);
            if (MonstersManager::instance)
                MonstersManager::instance->ShowHitInfo(hexaTiles[r][c], 0, "     " + eng::Localisation::Get("UI_strength_drain"),
                                                       false, eng::Color{1, 1, 1, 1}, false);
        } else if (_type == 3) {
            if (ml->stunnedFor() <= 0) {
                ml->SetStunnedFor(2);
                if (SoundManager::instance) SoundManager::instance->PlaySoundArtefactFired();
            }
        }
    });
    Enable();
}

void AreaManager::ShowHideEnemies(bool _show) {
    ForEachSectorTile(*this, [&](int32_t r, int32_t c) {
        if (r >= static_cast<int32_t>(hexaTiles.size()) || c >= static_cast<int32_t>(hexaTiles[r].size())) return;
        Location* tile = hexaTiles[r][c];
        if (!tile || tile->contains != Location::Contains::monster || tile->state == Location::State::shown) return;
        if (tile->monsterLocation && tile->monsterLocation->monster) tile->monsterLocation->ShowMonstersShadow(_show);
    });
}

// Finds up to three different monsters, filling the results in order and leaving the rest null.
void AreaManager::FindMonstersForSpell01(const MonsterLocation* _exclude, MonsterLocation*& _monster1,
                                         MonsterLocation*& _monster2, MonsterLocation*& _monster3) {
    _monster1 = _monster2 = _monster3 = nullptr;
    const int32_t rows = RowsInArea, cols = CollumnsInArea;
    if (rows <= 0 || cols <= 0) return;
    const int32_t r0 = Globals::ActualStartingRow(), c0 = Globals::ActualStartingColumn();
    int32_t r = eng::Random::Range(0, rows), c = eng::Random::Range(0, cols);
    MonsterLocation** results[] = {&_monster1, &_monster2, &_monster3};
    int found = 0;
    // Walks from the random start and wraps at the sector's end, visiting each tile at most once,
    // so no monster is picked twice. With 7 rows and 5 columns, offset (6, 4) is followed by (0,
    // 0).
    for (int32_t visited = 0; visited < rows * cols && found < 3; ++visited) {
        MonsterLocation* ml = ShownMonsterAt(r0 + r, c0 + c);
        if (ml && ml != _exclude) *results[found++] = ml;
        if (++c >= cols) {
            c = 0;
            if (++r >= rows) r = 0;
        }
    }
}

}  // namespace korvun

#include "game/persistence/LoadSave.h"

#include <array>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "game/core/Globals.h"

namespace korvun {

namespace {
bool Flag(const std::string& key, bool def) { return LoadSave::GetInt(key, def ? 1 : 0) == 1; }

struct Statistic {
    const char* key;
    int32_t PlayerStats::*field;
};
constexpr std::array<Statistic, 9> kStatistics{{
    {"TotalMonstersKilled", &PlayerStats::totalMonstersKilled},
    {"TotalHPHealed", &PlayerStats::totalHPHealed},
    {"TotalGoldCollected", &PlayerStats::totalGoldCollected},
    {"TotalGoldSpent", &PlayerStats::totalGoldSpent},
    {"TotalRecourcesCollected", &PlayerStats::totalRecourcesCollected},
    {"TotalRecourcesSpent", &PlayerStats::totalRecourcesSpent},
    {"TotalDamageDealt", &PlayerStats::totalDamageDealt},
    {"TotalRevived", &PlayerStats::totalRevived},
    {"TotalUpgradesPerformed", &PlayerStats::totalUpgradesPerformed},
}};
}  // namespace

int LoadSave::GetInt(const std::string& key, int defaultValue) {
    return store ? store->GetInt(prefKey + key, defaultValue) : defaultValue;
}

void LoadSave::SetInt(const std::string& key, int value) {
    if (store) store->SetInt(prefKey + key, value);
}

void LoadSave::Flush() {
    if (store) store->Flush();
}

void LoadSave::LoadAll() {
    PlayerStats& ps = Globals::playerStats;
    // The gold text and the date-times arrive with the full record encodings; until then
    // the integer keys are read and the rest keeps its defaults.
    ps.gold.assign(Globals::NumberOfCharacters, 0);
    ps.doubleGold = Flag("DoubleGold", false);
    ps.reviewed = Flag("Reviewed", false);
    ps.watchedAdInShop = Flag("WatchedAdInShop", false);
    ps.watchedAdInGame = Flag("WatchedAdInGame", false);
    for (int n = 1; n <= Globals::NumberOfCharacters; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        const std::string sn = std::to_string(n);
        ps.exp[i] = GetInt("EXP" + sn, 0);
        ps.level[i] = GetInt("Level" + sn, 1);
        ps.HP[i] = GetInt("HP" + sn, Globals::InitialHP[i]);
        ps.strength[i] = GetInt("STR" + sn, Globals::initialStrength[i]);
        ps.initiative[i] = GetInt("INI" + sn, Globals::initialInitiative[i]);
        ps.unlockedCharacter[i] = GetInt("UnlockedCharacter" + sn, 0);
    }
    ps.unlockedCharacter[0] = 1;
    for (size_t k = 0; k < ps.finishedDungeon.size(); ++k)
        ps.finishedDungeon[k] = GetInt("LocationsFinished" + std::to_string(k), 0);
    ps.selectedChar = GetInt("Character", 1);
    ps.sounds = Flag("Sounds", true);
    ps.music = Flag("Music", true);
    ps.LegalNoticeShown = Flag("LegalNoticeShown", false);
    for (const Statistic& s : kStatistics) ps.*(s.field) = GetInt(s.key, 0);
}

void LoadSave::SaveSelectedCharacter(bool _withSave) {
    SetInt("Character", Globals::playerStats.selectedChar);
    if (_withSave) Flush();
}

void LoadSave::SaveFinishedDungeon(bool _withSave) {
    const auto& f = Globals::playerStats.finishedDungeon;
    for (size_t k = 0; k < f.size(); ++k) SetInt("LocationsFinished" + std::to_string(k), f[k]);
    if (_withSave) Flush();
}

void LoadSave::SaveOptions(bool _withSave) {
    SetInt("Sounds", Globals::playerStats.sounds ? 1 : 0);
    SetInt("Music", Globals::playerStats.music ? 1 : 0);
    if (_withSave) Flush();
}

void LoadSave::SaveLegalNotice(bool _withSave) {
    SetInt("LegalNoticeShown", Globals::playerStats.LegalNoticeShown ? 1 : 0);
    if (_withSave) Flush();
}

void LoadSave::SaveReviewed(bool _withSave) {
    SetInt("Reviewed", Globals::playerStats.reviewed ? 1 : 0);
    if (_withSave) Flush();
}

void LoadSave::SaveStatistics(bool _withSave) {
    for (const Statistic& s : kStatistics) SetInt(s.key, Globals::playerStats.*(s.field));
    if (_withSave) Flush();
}

}  // namespace korvun

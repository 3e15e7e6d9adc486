/*
 * Turns the JSON records of artefacts into Artefact objects and maps power names to enum values
 * and back through one table. Read rebuilds the list from a parsed reader, resolves upgrade
 * materials against the treasure catalogue and reports bad fields on the node they belong to. The
 * Artefact methods here join such a record to the player's stored level, from which Refresh
 * recomputes chance and magnitude. The link between the two is the index, so list position, index
 * and level slot must stay in step.
 */
#include "game/combat/ArtefactCatalogue.h"

#include <array>
#include <utility>

#include "engine/platform/DataReader.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureCatalogue.h"

namespace korvun {

namespace {

using P = ArtefactPower;
// The size must equal the number of rows: a larger one would compile but leave rows with a null
// text, which ParsePower would then compare with a string.
constexpr std::array<std::pair<P, const char*>, 28> kPowers{{
    {P::none, "none"},
    {P::p1_criticalStrike, "p1_criticalStrike"},
    {P::p2_reduceEnemySTR, "p2_reduceEnemySTR"},
    {P::p3_healAfterAttack, "p3_healAfterAttack"},
    {P::p4_poison, "p4_poison"},
    {P::p5_reflectAttack, "p5_reflectAttack"},
    {P::p6_fireball, "p6_fireball"},
    {P::p7_stun, "p7_stun"},
    {P::p8_doubleHit, "p8_doubleHit"},
    {P::p9_demoralize, "p9_demoralize"},
    {P::p10_hitMonstersAround, "p10_hitMonstersAround"},
    {P::p11_hitNewlyAppearedMonsters, "p11_hitNewlyAppearedMonsters"},
    {P::p12_seeingEye, "p12_seeingEye"},
    {P::p13_gainExtraSTR, "p13_gainExtraSTR"},
    {P::p14_block, "p14_block"},
    {P::p15_massAttack, "p15_massAttack"},
    {P::p16_heal, "p16_heal"},
    {P::malus01_poisonCloud, "malus01_poisonCloud"},
    {P::spell_rage1, "spell_rage1"},
    {P::spell_rage2, "spell_rage2"},
    {P::spell_shield1, "spell_shield1"},
    {P::p17_shield, "p17_shield"},
    {P::p18_massStun, "p18_massStun"},
    {P::p19_thorsHammer, "p19_thorsHammer"},
    {P::p20_lokisSpell, "p20_lokisSpell"},
    {P::p21_reincarnate, "p21_reincarnate"},
    {P::p22_instant_death, "p22_instant_death"},
    {P::p23_shield_when_under, "p23_shield_when_under"},
}};

}  // namespace

// Index 3 reads levels[2]; index 0 or one past the stored levels reads as locked instead of
// running off the vector.
int32_t Artefact::level() const {
    const auto& levels = Globals::playerStats.artefacts;
    return index >= 1 && static_cast<size_t>(index) <= levels.size() ? levels[static_cast<size_t>(index - 1)] : 0;
}

void Artefact::Refresh() {
    probability = Calculations::ArtefactProbability(this);
    strength = Calculations::ArtefactStrength(this);
}

// The match is exact, case included. The text "none" is a valid power and differs from an empty
// result, which means an unknown name.
std::optional<ArtefactPower> ArtefactCatalogue::ParsePower(const std::string& name) {
    for (const auto& [power, text] : kPowers)
        if (name == text) return power;
    return std::nullopt;
}

const char* ArtefactCatalogue::PowerName(ArtefactPower power) {
    for (const auto& [p, text] : kPowers)
        if (p == power) return text;
    return "none";
}

std::vector<Artefact*> ArtefactCatalogue::All() const {
    std::vector<Artefact*> all;
    for (const auto& a : artefacts) all.push_back(a.get());
    return all;
}

bool ArtefactCatalogue::Read(const eng::DataReader& data, const TreasureCatalogue* treasures) {
    artefacts.clear();
    // The reader's count may already hold earlier problems, so success is judged by whether it
    // grew during this call.
    const size_t before = data.problems();
    const eng::DataNode root = data.root();
    if (!data.parsed()) return false;
    if (!root.ExpectObject() || !root["artefacts"].ExpectArray(true, 1)) return false;
    for (const eng::DataNode& e : root["artefacts"].Elements()) {
        if (!e.ExpectObject()) continue;
        e.OnlyKeys({"index", "name", "picture", "power", "maxProbab", "defaultStrength", "strengthUpgradeCoef", "coolDown",
                    "triggeredByPlayer", "countDown", "weaponBonus", "material"});
        const auto index = e["index"].RequiredInt(1, 255);
        const auto powerName = e["power"].RequiredString();
        const auto picture = e["picture"].RequiredString();
        std::optional<ArtefactPower> power = powerName ? ParsePower(*powerName) : std::nullopt;
        if (powerName && !power) e["power"].Problem("\"" + *powerName + "\" is not an artefact power");
        // Without an index or a known power the entry cannot be stored; a missing picture falls
        // back to an empty one and the entry is kept.
        if (!index || !power) continue;
        // Levels are stored by index - 1, so the indices must run 1, 2, 3 in file order.
        if (*index != static_cast<int>(artefacts.size() + 1)) {
            // A skipped entry does not lengthen the list, so the expected number stays the same
            // for the next one: if entry 2 is dropped, entry 3 is still measured against 2.
            e["index"].Problem("is " + std::to_string(*index) + ", expected " + std::to_string(artefacts.size() + 1) +
                               " (artefacts count from 1 in file order)");
            continue;
        }
        auto a = std::make_unique<Artefact>();
        a->index = *index;
        a->artefactPower = *power;
        a->artefactName = e["name"].String("artefact " + std::to_string(*index), false);
        a->artefaktSprite = {picture.value_or("")};
        // The fallback values from here to weaponBonus repeat the initial values in Artefact, so
        // change both places together.
        a->maxProbab = e["maxProbab"].Int(50, 0, 90);
        a->defaultStrength = e["defaultStrength"].Int(2, 0, 100000);
        a->strengthUpgradeCoef = e["strengthUpgradeCoef"].Float(1.0f, 0.0f, 10000.0f);
        a->coolDown = e["coolDown"].Int(25, 1, 1000);
        a->triggeredByPlayer = e["triggeredByPlayer"].Bool(false);
        a->countDown = e["countDown"].Bool(false);
        a->weaponBonus = e["weaponBonus"].Bool(true);
        // Without a treasure catalogue a material that is present stays unresolved and
        // UpgradeCurrency remains null; a missing material is reported either way. Neither case
        // drops the artefact.
        if (treasures && e["material"].present()) {
            const std::string id = e["material"].String("", false);
            Treasure* t = treasures->Find(id);
            if (!t || t->treasureType != Treasure::TreasureType::material)
                e["material"].Problem("\"" + id + "\" is not a material of the treasure catalogue");
            else
                a->UpgradeCurrency = t;
        } else if (!e["material"].present()) {
            e["material"].Problem("is missing (the material spent on upgrades)");
        }
        artefacts.push_back(std::move(a));
    }
    return data.problems() == before;
}

}  // namespace korvun

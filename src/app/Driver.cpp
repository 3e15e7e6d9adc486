/*
 * Turns one-line text commands into actions on a running App and answers each with one line of
 * JSON. Execute checks the encoding, hands the line to Run, catches what it throws and commits the
 * store before the answer is written out. Run parses the arguments and acts; taps and scrolls are
 * queued as pointer events that take effect when frames are stepped, so they go the way of a
 * player's touch. State reads the game's singletons into one snapshot, Buttons lists what would
 * take a tap and where, and NextTap gives both to a PlayStrategy to choose a move.
 */
#include "app/Driver.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string_view>

#include "app/App.h"
#include "app/PlayStrategy.h"
#include "app/Replay.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Text.h"
#include "engine/input/ScrollView.h"
#include "engine/input/TouchTarget.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/Session.h"
#include "engine/time/Time.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactCatalogue.h"
#include "game/combat/ArtefactSlot.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/EncountersManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/online/AdsManager.h"
#include "game/online/ServerMessage.h"
#include "game/combat/HitEffects.h"
#include "game/combat/HitInfo.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/combat/PauseMenu.h"
#include "game/combat/Spell.h"
#include "game/combat/SpellCatalogue.h"
#include "game/flow/GameManager.h"
#include "game/anim/ParticleController.h"
#include "game/anim/ParticlesManager.h"
#include "game/ui/StatText.h"
#include "game/core/ObjectLinks.h"
#include "game/core/Globals.h"
#include "game/debug/CHEATS.h"
#include "game/debug/RewardCodes.h"
#include "game/persistence/SaveNotice.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/combat/ArtefactsManager.h"
#include "game/economy/DailyReward.h"
#include "game/economy/PurchaseConfirm.h"
#include "game/economy/ShopCounter.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/Treasure.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemDetail.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/Offer.h"
#include "game/economy/NewEquipmentFound.h"
#include "game/combat/Encounter.h"
#include "game/combat/EncounterCalculations.h"
#include "game/combat/EncounterTeleport.h"
#include "game/combat/EncounterWell.h"
#include "game/combat/EncounterWizard.h"
#include "game/combat/ImpWatchAd.h"
#include "game/economy/Treasure.h"
#include "game/economy/QuestsManager.h"
#include "game/economy/TreasureManager.h"
#include "game/persistence/CloudSave.h"
#include "game/persistence/PlayerRecord.h"
#include "game/ui/LegalNotice.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SelectDungeon.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/StoryUI.h"
#include "game/ui/Intro.h"
#include "game/ui/Tutorial.h"

namespace korvun {

using nlohmann::json;

namespace {

// The shape of a refusal: a script tests `ok` first and then reads `error`. play-through also
// answers with `ok` false when the dungeon was not left, but keeps its other fields beside the
// error.
json Error(const std::string& message) { return {{"ok", false}, {"error", message}}; }

// Whether every byte sequence is well-formed UTF-8 (no overlong forms, surrogates or code points
// past U+10FFFF): JSON carries nothing else.
bool IsUtf8(std::string_view s) {
    // Each round starts at a lead byte, reads how many bytes must follow it, collects their bits
    // into `cp` and moves on by the whole sequence. An empty text is well formed.
    size_t i = 0;
    while (i < s.size()) {
        // Made unsigned before comparing: where char is signed, a byte from 0x80 up would be
        // negative and pass the ASCII test below.
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        // `least` is the smallest code point that needs a sequence of this length. The two bytes
        // C0 AF decode to 0x2F, below the 0x80 of a two-byte form, and so are refused as overlong.
        uint32_t cp = 0, least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1Fu, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0Fu, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07u, least = 0x10000;
        } else {
            // Reached by a continuation byte (0x80 to 0xBF) standing where a lead byte must be,
            // and by bytes from 0xF8 up, which start no sequence.
            return false;
        }
        // The bytes left, lead byte included, must exceed `extra`. A text ending in E2 82 has 2
        // left and needs 2 more after the lead, so it is refused before s[i + k] could read past
        // the end.
        if (s.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            // Six bits come from each following byte. For E2 82 AC, `cp` goes from 0x2 to 0x82 and
            // then to 0x20AC.
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // Tested only after the whole sequence is read, since the lead byte alone does not decide
        // it: F4 90 80 80 decodes to 0x110000 and ED A0 80 to 0xD800, both refused here.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The next word as a whole number in [lo, hi]: "5abc", "1e3" and anything past the range are
// refused, so no command ever runs on a wrapped or truncated value.
template <class T>
std::optional<T> IntArg(std::istream& in, T lo, T hi) {
    std::string word;
    if (!(in >> word)) return std::nullopt;
    T v{};
    // from_chars takes no leading plus sign, so "+5" is refused. A number too large for T is
    // reported in `ec`, and a word with trailing text leaves `end` short of the word's end; only
    // after both tests is `v` compared with the range.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// The next word as a finite decimal number in [lo, hi] (no nan, no inf, no trailing text).
std::optional<double> RealArg(std::istream& in, double lo, double hi) {
    std::string word;
    if (!(in >> word)) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    const double v = std::strtod(word.c_str(), &end);
    // The end test covers the whole word, so "1.5s" is refused. isfinite comes before the range
    // because a nan compares false with both `lo` and `hi` and would pass them.
    if (errno == ERANGE || end != word.c_str() + word.size() || !std::isfinite(v) || v < lo || v > hi)
        return std::nullopt;
    // strtod takes hex floats and "infinity"; a driver script writes plain decimals.
    if (word.find_first_of("xXnN") != std::string::npos) return std::nullopt;
    return v;
}

// Limits of the driver's numbers: a day of game time per command, taps and drags well past any
// window's edge, the local clock moved by at most 10,000 years.
constexpr double kMaxAdvanceSeconds = 86400;
// 86400 seconds at 60 frames each are 5,184,000 frames, which fits an int and is the same day of
// game time that `advance` allows.
constexpr int kMaxFrames = 86400 * 60;
constexpr double kMaxCanvasReach = 10000;
// The leading 10000.0 makes the whole product a double; as an int it would overflow, being about
// 316 thousand million seconds. Years are counted at 366 days, so leap years do not shorten the
// reach.
constexpr double kMaxClockSeconds = 10000.0 * 366 * 86400;
constexpr int kMaxPlayThroughTaps = 1000000;

// The name is picked by the enum's numeric value, so this table must keep the order of
// Location::Type. A value past its end reads "unknown", and so would a negative one, which turns
// into a huge size_t.
const char* TypeName(Location::Type t) {
    static const char* names[] = {"none", "leftRightBorderNormal", "bottomBorderNormal", "upperBorderNormal",
                                  "leftRightBorderDungeon", "bottomBorderDungeon", "upperBorderDungeon",
                                  "nonActive", "active", "upperWall"};
    auto i = static_cast<size_t>(t);
    return i < std::size(names) ? names[i] : "unknown";
}
// Indexed like TypeName, and bound in the same way to the order of Location::Contains. The words
// go into the `dungeon` part of the state as they stand, capital letters included, so changing one
// changes what a script must compare with.
const char* ContainsName(Location::Contains c) {
    static const char* names[] = {"nothing", "first", "stairsOrChest", "treasure", "material", "monster", "special",
                                  "city", "Key", "specialEncounter", "spell", "watchAd", "localDoorLeft",
                                  "localDoorRight"};
    auto i = static_cast<size_t>(c);
    return i < std::size(names) ? names[i] : "unknown";
}
// A new Location::State value needs its name added at the same position here, or the tile's
// `state` reads "unknown".
const char* StateName(Location::State s) {
    static const char* names[] = {"hidden", "enabled", "shown", "locked"};
    auto i = static_cast<size_t>(s);
    return i < std::size(names) ? names[i] : "unknown";
}

// A text on the target's own object wins over one in a child. Tags are stripped so that a script
// compares words and not markup, and a target without a text gives an empty string.
std::string TargetText(const eng::TouchTarget* t) {
    if (auto* own = t->gameObject()->GetComponent<eng::Text>()) return eng::TextLayout::StripTags(own->text());
    if (auto* child = t->gameObject()->GetComponentInChildren<eng::Text>()) return eng::TextLayout::StripTags(child->text());
    return {};
}

// Accepts null, so callers can pass a root that is not set without testing it first.
bool IsActive(const eng::GameObject* o) { return o && o->activeInHierarchy(); }

// The scrolling view a target lies in, or none.
const eng::ScrollView* ScrollViewOf(const eng::TouchTarget* t) {
    // The walk starts at the parent, so a view on the target's own object does not count. Of
    // nested views the innermost active one is returned, since it is met first on the way up.
    for (const eng::GameObject* o = t->gameObject()->parent(); o; o = o->parent())
        if (auto* v = o->GetComponent<eng::ScrollView>(); v && v->isActiveAndEnabled()) return v;
    return nullptr;
}

// The shown scrolling view with that id, or none.
eng::ScrollView* FindScrollView(const eng::Session& s, const std::string& id) {
    // Once a view is found the visitor ignores the rest, so when two shown views have the same id
    // the first in draw order is taken.
    eng::ScrollView* found = nullptr;
    s.VisitDrawOrder([&](eng::GameObject* o, const eng::Rect*, float) {
        if (found) return;
        if (auto* v = o->GetComponent<eng::ScrollView>(); v && v->isActiveAndEnabled() && v->id == id) found = v;
    });
    return found;
}

// The active target with that id inside a shown scrolling view (visible there or not), and its view.
std::pair<eng::TouchTarget*, eng::ScrollView*> FindScrolledTarget(const eng::Session& s, const std::string& id) {
    std::pair<eng::TouchTarget*, eng::ScrollView*> found{nullptr, nullptr};
    s.VisitDrawOrder([&](eng::GameObject* o, const eng::Rect*, float) {
        if (found.first) return;
        auto* t = o->GetComponent<eng::TouchTarget>();
        if (!t || t->id != id || !t->isActiveAndEnabled()) return;
        // A target with the right id but outside a scrolling view is passed over and the search
        // goes on. The const_cast is needed because ScrollViewOf returns a const view, while `tap`
        // has to scroll it.
        if (const eng::ScrollView* v = ScrollViewOf(t)) found = {t, const_cast<eng::ScrollView*>(v)};
    });
    return found;
}

// Looks only at the root objects of scene 0 and gives null when that scene is not loaded, so State
// can ask at any moment.
const Intro* IntroOf(eng::Session& s) {
    const eng::Scene* loading = s.GetScene(0);
    if (!loading) return nullptr;
    for (const auto& root : loading->roots())
        if (const Intro* intro = root->GetComponent<Intro>()) return intro;
    return nullptr;
}

// The selected hero's record entries.
// What each hero wears (item indices, 0 for none) and what the selected one gains from it.
json EquipmentJson(const PlayerStats& p) {
    // Without the manager the two powers read 0, while the worn items still come from the player's
    // record.
    const EquipmentManager* em = EquipmentManager::instance;
    return {{"weapons", p.equippedWeapon},
            {"armour", p.equippedArmor},
            {"helmets", p.equippedHelmet},
            {"shields", p.equippedShield},
            {"WeaponsPower", em ? em->WeaponsPower() : 0},
            {"ArmorPowerTotal", em ? em->ArmorPowerTotal() : 0}};
}

// The hero's values for the run under way.
json HeroJson(const PlayerStats& p) {
    // Heroes count from 1 and the vectors from 0. The clamp keeps the index in range for a stray
    // number: a selectedChar of 0 gives index 0. The `number` field still shows the unclamped
    // value.
    const size_t i = static_cast<size_t>(std::clamp(p.selectedChar, 1, Globals::NumberOfCharacters) - 1);
    return {{"number", p.selectedChar}, {"level", p.level[i]},      {"exp", p.exp[i]},
            {"HP", p.HP[i]},            {"strength", p.strength[i]}, {"initiative", p.initiative[i]},
            {"gold", p.gold[i]},        {"finishedDungeon", p.finishedDungeon[i]}};
}

// The hero of the dungeon run: his working hit points and strength and the boosts on him.
json HeroRunJson() {
    // Null when there is no Player, which tells a script that no working values exist, rather than
    // showing zeros it could take for a dead hero.
    const Player* p = Player::instance;
    if (!p) return nullptr;
    const ArtefactsManager* am = ArtefactsManager::instance;
    return {{"HP", p->HP},
            {"initialHP", p->initialHP},
            {"strength", p->strength},
            {"addedStrength", am ? am->addedStrengthToPlayer() : 0},
            {"rage1", p->rage1()},
            {"rage1AddedStrength", p->rage1AddedStrength},
            {"rage2", p->rage2()},
            {"rage2AddedStrength", p->rage2AddedStrength},
            {"shield1", p->shield1()},
            {"shield1Added", p->shield1Added},
            {"artefactShield", p->artefactShield()},
            {"artefactShieldAdded", p->artefactShieldAdded},
            {"invincibleFor", p->invincibleFor()},
            {"lifeState", p->lifeState == Player::LifeState::live ? "live" : "dead"}};
}

// Two sets of values side by side: the outer ones come from the player's record and those under
// `run` from the live Player, so HP and strength may differ between them during a fight.
json HeroJsonWithRun() {
    json hero = HeroJson(Globals::playerStats);
    hero["run"] = HeroRunJson();
    return hero;
}

json SectorJson(const Sector* s) {
    if (!s) return nullptr;
    return {{"Index", s->Index}, {"StartingRow", s->StartingRow}, {"StartingCollumn", s->StartingCollumn},
            {"MonstersInSector", s->MonstersInSector}};
}

// Only the position, for use as a reference inside other objects; DungeonJson gives a tile's
// content.
json TileJson(const Location* t) {
    if (!t) return nullptr;
    return {{"row", t->row}, {"column", t->column}, {"sector", t->Sector}};
}

// Besides answering the question, this guards later code: once it is true, AreaManager::instance
// and Globals::ActualSector are known to be set, and DungeonJson and `tap-tile` use the manager
// without testing again.
bool DungeonShown() {
    const AreaManager* am = AreaManager::instance;
    return am && IsActive(am->dungeonRoot) && Globals::ActualSector;
}

json DungeonJson() {
    if (!DungeonShown()) return nullptr;
    const AreaManager* am = AreaManager::instance;
    json tiles = json::array();
    // Counts by NumberOfActualSectors rather than by the size of Globals::Sectors, which the state
    // reports separately, so only the sectors in use on this floor are listed.
    for (int32_t s = 0; s < Globals::NumberOfActualSectors; ++s) {
        const Sector* sector = Globals::Sectors[static_cast<size_t>(s)];
        // A sector covers a block of the whole grid. With StartingRow 6 and RowsInArea 6 its rows
        // are 6 to 11, and these are the same grid numbers that `tap-tile` takes.
        for (int32_t r = sector->StartingRow; r < sector->StartingRow + Globals::RowsInArea; ++r)
            for (int32_t c = sector->StartingCollumn; c < sector->StartingCollumn + Globals::CollumnsInArea; ++c) {
                const Location* t = am->FindLocation(r, c);
                // `key` is true in two cases: the tile holds the key itself, or the monster
                // standing on it does. The second is tested only while the tile contains a
                // monster, so a key left in another tile's monsterLocation does not count.
                json tile = {{"row", r},
                             {"column", c},
                             {"sector", t->Sector},
                             {"type", TypeName(t->type)},
                             {"contains", ContainsName(t->contains)},
                             {"state", StateName(t->state)},
                             {"interactable", t->interactable},
                             {"locks", t->locksCount},
                             {"key", t->HoldsKey != nullptr || (t->contains == Location::Contains::monster && t->monsterLocation && t->monsterLocation->HoldsKey)},
                             {"unlocked", t->Unlocked}};
                // The fields `monster`, `encounter` and `spell` are added only when `contains`
                // names that kind and its object exists. A script must therefore test that the
                // field is there before reading it.
                if (t->contains == Location::Contains::monster && t->monsterLocation)
                    tile["monster"] = {{"HP", t->monsterLocation->monsterHP},
                                      {"strength", t->monsterLocation->monsterStrength},
                                      {"boss", t->monsterLocation->boss},
                                      {"monsterIndex", t->monsterLocation->monster ? t->monsterLocation->monster->monsterIndex : 0},
                                      {"initialHP", t->monsterLocation->monsterInitialHP},
                                      {"poisoned", t->monsterLocation->poisoned()},
                                      {"stunnedFor", t->monsterLocation->stunnedFor()}};
                if (t->contains == Location::Contains::specialEncounter && t->specialEncounter)
                    tile["encounter"] = EncounterKindName(t->specialEncounter->type);
                if (t->contains == Location::Contains::spell && t->spell)
                    tile["spell"] = {{"name", t->spell->id}, {"power", SpellCatalogue::PowerName(t->spell->spellPower)}};
                tiles.push_back(tile);
            }
    }
    return {{"tiles", tiles}, {"ActualSector", SectorJson(Globals::ActualSector)}};
}

std::string HexColor(eng::Color c) {
    // Clamped before rounding, so a channel outside 0 to 1 cannot give more than two hex digits. A
    // value of 0.5 becomes 127.5, rounds to 128 and prints as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Eight characters: the hash sign, six hex digits and the closing zero.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

json LabelJson(const eng::Text* t) {
    // The size is rounded to one decimal so that small float differences do not show: 23.46
    // becomes 234.6, then 235, then 23.5.
    return {{"text", t->text()},
            {"color", HexColor(t->color())},
            {"outline", t->outline},
            {"size", std::round(static_cast<double>(HitEffects::CanvasFontSize(t)) * 10) / 10}};
}

// What the player sees of the fights: floating labels, the shake, flashes, the boss's bar.
json LooksJson() {
    json labels = json::array();
    // Monster and hero labels are gathered into one list, null entries included; the loop below
    // drops nulls and labels that are not showing.
    std::vector<const HitInfo*> infos;
    if (MonstersManager::instance)
        for (const HitInfo* h : MonstersManager::instance->hitInfo) infos.push_back(h);
    if (Player::instance) infos.push_back(Player::instance->hitInfo);
    for (const HitInfo* h : infos)
        if (h && h->showing() && h->hitFadeMoveText) {
            json l = LabelJson(h->hitFadeMoveText);
            // The hero's label is told from the others by comparing pointers, as both kinds are
            // HitInfo objects.
            l["over"] = h == (Player::instance ? Player::instance->hitInfo : nullptr) ? "hero" : "grid";
            labels.push_back(l);
        }
    json looks = {{"labels", labels}};
    // The numbers on monster tiles, as any tile draws them.
    if (const AreaManager* am = AreaManager::instance)
        for (int r = 0; r < am->TotalRows() && !looks.contains("tileNumbers"); ++r)
            for (int c = 0; c < am->TotalCollumns(); ++c) {
                const Location* t = am->FindLocation(r, c);
                const MonsterLocation* m = t ? t->monsterLocation : nullptr;
                // One visible number is enough as a sample. Tiles without a monsterLocation, or
                // whose stats are hidden, are passed over, and with none visible the field
                // `tileNumbers` is left out.
                if (m && m->monsterHPText && m->statsRoot && m->statsRoot->activeInHierarchy()) {
                    looks["tileNumbers"] = LabelJson(m->monsterHPText);
                    // This leaves only the row. The outer loop stops because its condition sees
                    // that `tileNumbers` now exists.
                    break;
                }
            }
    if (const ObjectLinks* links = ObjectLinks::instance; links && !links->HPIconsText.empty() && links->HPIconsText[0] &&
                                                          links->HPIconsText[0]->text)
        looks["hpText"] = LabelJson(links->HPIconsText[0]->text);
    if (const InGameMenu* menu = InGameMenu::instance; menu && menu->dungeonInfoText)
        looks["floorLabel"] = LabelJson(menu->dungeonInfoText);
    if (const HitEffects* fx = HitEffects::instance) {
        looks["shake"] = {{"active", fx->shaking()}, {"strength", fx->shakeStrength()}};
        json flashes = json::array();
        for (const HitEffects::FlashView& f : fx->ActiveFlashes())
            flashes.push_back({{"target", f.target}, {"x", std::lround(f.centre.x)}, {"y", std::lround(f.centre.y)},
                               {"alpha", f.alpha}, {"heavy", f.heavy}});
        looks["flashes"] = flashes;
        // Stays null unless there is a boss and its bar is shown, so a script can test `boss`
        // alone to learn whether the bar is up.
        json boss = nullptr;
        if (const MonsterLocation* b = fx->boss(); b && fx->bossBarShown()) {
            const Location* tile = b->location;
            // The scale is taken without its sign, so only the size of the figure counts. Row and
            // column are -1 when the boss has no tile, a value no grid position has.
            boss = {{"HP", b->monsterHP},
                    {"initialHP", b->monsterInitialHP},
                    {"bar", fx->bossBarFillAmount()},
                    {"entering", fx->bossEntering()},
                    {"figureScale", b->monster ? std::fabs(b->monster->gameObject()->localScale().y) : 0.0f},
                    {"row", tile ? tile->row : -1},
                    {"column", tile ? tile->column : -1}};
            if (fx->bossBarText) boss["text"] = fx->bossBarText->text();
        }
        looks["boss"] = boss;
    }
    // Counts the effects playing at this moment, not all deaths so far: a burst that has ended
    // between two `state` commands is missed.
    int bursts = 0;
    if (const ParticlesManager* pm = ParticlesManager::instance)
        for (const ParticleController* p : pm->monsterDeathPS)
            if (p && p->isPlaying()) ++bursts;
    looks["deathBursts"] = bursts;
    return looks;
}

}  // namespace

namespace {

// The bag's tab and what each shown slot holds.
json InventoryJson() {
    const InventoryManager* inv = InventoryManager::instance;
    if (!inv) return nullptr;
    // Indexed both by a slot's `contains` and by the bag's shownAgenda, so both enums must keep
    // this order.
    static const char* const kinds[] = {"treasure", "equipment", "artefact"};
    json slots = json::array();
    for (const InventorySlot* s : inv->VisibleSlots()) {
        // Slots are shown counted from 1, while slotIndex counts from 0: slotIndex 0 is reported
        // as slot 1.
        json e = {{"slot", s->slotIndex + 1}, {"contains", kinds[static_cast<int>(s->contains)]}, {"empty", s->empty},
                  {"equipped", s->equipped}, {"badge", s->warning}, {"tappable", s->interactable}};
        // The three kinds share the field `index`, so a number means something only together with
        // `contains`, which says which catalogue it belongs to. A slot with none of the three
        // pointers set has no `index` at all.
        if (s->treasure) e["index"] = s->treasure->index, e["amount"] = s->amount, e["kind"] = s->treasure->name;
        if (s->equipment) e["index"] = s->equipment->index, e["level"] = s->equipment->level(), e["hero"] = s->equipment->PlayerIndex;
        if (s->artefact) e["index"] = s->artefact->index, e["level"] = s->artefact->level();
        slots.push_back(std::move(e));
    }
    json out = {{"tab", inv->lastShown}, {"shown", kinds[static_cast<int>(inv->shownAgenda)]}, {"slots", slots},
                {"tabsInteractable", inv->tabsInteractable},
                {"emptyText", inv->emptyTextKey.empty() ? json(nullptr) : json(eng::Localisation::Get(inv->emptyTextKey))}};
    // The scroll position is added only while the grid is shown. `offset` and `max` are those of
    // the same view that `scroll inventory.grid` moves, so a script can tell when it has reached
    // the end.
    if (eng::Session* s = eng::Session::current())
        if (const eng::ScrollView* v = FindScrollView(*s, "inventory.grid"))
            out["scroll"] = {{"offset", v->offset()}, {"max", v->maxOffset()}};
    return out;
}

// The open item or artefact detail.
json ItemDetailJson() {
    const ItemDetail* d = ItemDetail::instance;
    // One object serves both windows, so it counts as closed only when neither of its two flags is
    // set.
    if (!d || (!d->itemDetailShown && !d->artefactDetailShown)) return nullptr;
    // The artefact's answer has other fields than the equipment's below. A reader tells them apart
    // by the first one: `artefact` here, `index` there. If the flag is set but no artefact is
    // chosen, the code falls through to the equipment.
    if (d->artefactDetailShown && d->artefact)
        return {{"artefact", d->artefact->index}, {"name", d->artefactName}, {"level", d->artefact->level()},
                {"material", d->materialForArtefact ? json(d->materialForArtefact->index) : json(nullptr)},
                {"required", d->requiredMaterialArtefact}, {"held", d->storageMaterialArtefact}, {"maxed", d->maxxed},
                {"canUpgrade", d->artefactUpgradeInteractable}, {"upgrading", d->upgrading()}, {"equipped", EquipmentManager::instance && EquipmentManager::instance->IsArtefactEquipped(d->artefact)}};
    if (!d->equipment) return nullptr;
    // The hero's items of that kind, as `item.list.N` shows them.
    json list = json::array();
    // Slots that are hidden or hold no equipment are skipped, so the list may be shorter than
    // EquipmentMenuSlots and a position in it need not be the slot's number.
    for (const EquipmentMenuSlot& e : d->EquipmentMenuSlots)
        if (e.visible && e.equipment) list.push_back({{"index", e.equipment->index}, {"equipped", e.equippedMark}});
    return {{"index", d->equipment->index}, {"name", d->equipName}, {"level", d->equipment->level()}, {"list", list},
            {"upgrading", d->upgrading()},
            {"class", d->equipment->Class}, {"power", EquipmentManager::EquipmentPower(d->equipment)},
            {"material", d->equipment->material ? json(d->equipment->material->index) : json(nullptr)},
            {"required", d->requiredMaterial}, {"held", d->heldMaterial}, {"canUpgrade", d->upgradeInteractable},
            {"equipped", EquipmentManager::instance && EquipmentManager::instance->IsEquipped(d->equipment)}};
}

// The window announcing a found item: the item, its text, whether Equip takes a tap; null when closed.
// The open encounter window's content, or null.
json EncounterJson() {
    auto at = [](const Location* l) { return TileJson(l); };
    // The windows are asked in a fixed order and the first open one answers. Each answer has its
    // own fields, and `window` says which to expect.
    if (const auto* w = SpecialEncounterWizard::instance; w && w->shown)
        return {{"window", "wizard"}, {"tile", at(w->location)}, {"level", w->level}, {"price", w->priceForUpgrade},
                {"gems", w->gems}, {"canUpgrade", w->canUpgrade}};
    if (const auto* w = SpecialEncounterWell::instance; w && w->shown) return {{"window", "well"}, {"tile", at(w->location)}};
    if (const auto* t = SpecialEncounterTeleport::instance; t && t->shown)
        return {{"window", "teleport"}, {"tile", at(t->location)}, {"text", t->text},
                {"kind", t->encounter ? EncounterKindName(t->encounter->type) : "none"}};
    if (const auto* r = SpecialEncounterCalculations::instance; r && r->shown) {
        using O = SpecialEncounterCalculations::Outcome;
        // The riddle's correct button is given along with the answers, so a script can win or lose
        // on purpose. `outcome` stays "open" until an answer has settled it, and `prize` is null
        // while there is no treasure.
        return {{"window", "riddle"}, {"tile", at(r->location)}, {"text", r->riddle.text}, {"mainText", r->mainText},
                {"answers", r->riddle.buttons}, {"correct", r->CorrectButton},
                {"outcome", r->outcome == O::open ? "open" : r->outcome == O::won ? "won" : "lost"},
                {"prize", r->PriceTreasure ? json(r->PriceTreasure->name) : json(nullptr)}, {"amount", r->PrizeAmount}};
    }
    // `waiting`, `paid` and `attempts` are copied from the window as they stand, so a script can
    // follow the advert's course by asking again between frames.
    if (const auto* i = ImpWatchAd::instance; i && i->shown)
        return {{"window", "imp"}, {"tile", at(i->location)}, {"gold", ImpWatchAd::goldAmount}, {"waiting", i->waiting},
                {"paid", i->paid}, {"attempts", i->attempts}};
    return nullptr;
}

json NewEquipmentFoundJson() {
    // The window is reached through ObjectLinks, so null here can mean that the links are not set
    // up, the window is closed, or no item is attached to it.
    const NewEquipmentFound* f = ObjectLinks::instance ? ObjectLinks::instance->newEquipmentFound : nullptr;
    if (!f || !f->shown || !f->equipment) return nullptr;
    return {{"index", f->equipment->index}, {"text", f->messageText}, {"canEquip", f->equipInteractable}};
}

// The selected hero's four artefact slots and the armed artefact.
json ArtefactsJson() {
    json slots = json::array();
    const Player* player = Player::instance;
    for (int32_t n = 1; n <= 4; ++n) {
        // The artefact comes from the inventory and the slot below from the Player. Before a run
        // there may be no Player, and then the worn artefacts are still listed, only without their
        // live values.
        const Artefact* a = InventoryManager::ArtefactInSlot(n);
        // Slots count from 1, so slot 4 is element 3. The size is checked first, as a Player with
        // fewer slots gives null here instead of a read past the end.
        const ArtefactSlot* slot =
            player && static_cast<size_t>(n) <= player->artefactSlots.size() ? player->artefactSlots[static_cast<size_t>(n - 1)] : nullptr;
        json e = {{"slot", n}, {"artefact", a ? json(a->index) : json(nullptr)}};
        if (a) {
            e["power"] = ArtefactCatalogue::PowerName(a->artefactPower);
            e["level"] = a->level();
            e["probability"] = a->probability;
            e["strength"] = a->strength;
            e["clickable"] = a->triggeredByPlayer;
            e["countDown"] = a->countDown;
            e["coolDown"] = a->coolDown;
        }
        // A number appears only when the slot holds a clickable artefact or one that counts down;
        // for others a turn count would mean nothing, so it is null and not 0.
        e["turnsLeft"] = slot && (slot->containsClickable() || slot->countDown()) ? json(slot->coolDown()) : json(nullptr);
        e["ready"] = slot && slot->ready();
        e["fired"] = slot ? slot->firedEffects : 0;
        slots.push_back(std::move(e));
    }
    const ArtefactsManager* m = ArtefactsManager::instance;
    // Null when nothing is armed or when there is no manager; the answer does not tell the two
    // apart.
    const Artefact* armed = m ? m->artefactReadyToFire : nullptr;
    return {{"slots", slots},
            {"armed", armed ? json(armed->index) : json(nullptr)},
            {"seeingEyeCountDown", m ? m->seeingEyeCountDown : 0},
            {"addedStrengthToPlayer", m ? m->addedStrengthToPlayer() : 0}};
}

// Each lasting quest: its level, statistic, threshold (null once done), whether it can be claimed and for how much.
json QuestsJson() {
    json list = json::array();
    const QuestsManager* q = QuestsManager::instance;
    // The manager is tested in the loop's condition, so without one the loop does not run and the
    // list is empty. Quests are numbered from 1 up to and including kQuestCount.
    for (int i = 1; q && i <= QuestsManager::kQuestCount; ++i) {
        // A negative threshold is the sign that no further level exists, and it is written as null
        // so that a script does not compare progress with it.
        const int32_t threshold = q->Threshold(i);
        list.push_back({{"index", i},
                        {"level", *QuestsManager::LevelCounter(i)},
                        {"statistic", QuestsManager::Statistic(i)},
                        {"threshold", threshold < 0 ? json(nullptr) : json(threshold)},
                        {"claimable", q->ClaimableQuest(i)},
                        {"reward", q->Reward(i)}});
    }
    return list;
}

json CharacterInfoJson() {
    CharacterInfo* c = CharacterInfo::instance;
    if (!c) return nullptr;
    // The panel's hero, which counts from 1, chooses the entries below; the `hero` part of the
    // state goes by playerStats.selectedChar instead.
    const int32_t hero = CharacterInfo::Hero();
    const HeroPrice unlock = CharacterInfo::UnlockPrice(hero);
    const char* currency = unlock.currency == Currency::gems ? "gems" : unlock.currency == Currency::gold ? "gold" : "none";
    // Gives 0 for a hero the vector has no entry for. It relies on `hero` being at least 1,
    // because `hero - 1` is the index: hero 3 reads element 2.
    auto entry = [hero](const std::vector<int32_t>& v) { return static_cast<size_t>(hero) <= v.size() ? v[static_cast<size_t>(hero - 1)] : 0; };
    const PlayerStats& ps = Globals::playerStats;
    // What each slot of the panel shows: the item or artefact index (null when empty), its level, the badge.
    auto slot = [](const InventorySlot& s, json name) {
        // The `empty` flag outranks the pointers, so an item still attached to an emptied slot is
        // not reported. If both an item and an artefact were set, the item would be the one shown
        // below.
        const bool item = !s.empty && s.equipment, artefact = !s.empty && s.artefact;
        return json{{"slot", std::move(name)},
                    {"index", item ? json(s.equipment->index) : artefact ? json(s.artefact->index) : json(nullptr)},
                    {"level", item ? s.equipment->level() : artefact ? s.artefact->level() : 0},
                    {"badge", s.warning},
                    {"tappable", s.interactable}};
    };
    json equipment = json::array(), artefacts = json::array(), choices = json::array();
    // Paired with EquipmentSlots() by position: its order must be weapon, shield, helmet, armour,
    // and a fifth slot would need a fifth name here.
    const char* names[] = {"weapon", "shield", "helmet", "armour"};
    const auto slots = c->EquipmentSlots();
    for (size_t i = 0; i < slots.size(); ++i) equipment.push_back(slot(*slots[i], names[i]));
    // Artefact slots are named by number, from 1, where the equipment slots are named by word.
    for (size_t i = 0; i < c->artefactSlots.size(); ++i) artefacts.push_back(slot(c->artefactSlots[i], i + 1));
    for (size_t i = 0; i < c->PlayerMenuSlots.size(); ++i)
        choices.push_back({{"hero", i + 1}, {"selectable", c->PlayerMenuSlots[i].selectable()}});
    const LocationDef* freedBy = CharacterInfo::UnlockedBy(hero);
    return {{"hero", hero},
            {"price", CharacterInfo::Price()},
            {"canUpgrade", CharacterInfo::CanUpgrade()},
            {"unlocked", CharacterInfo::Unlocked(hero)},
            {"canUnlock", c->CanUnlock()},
            {"unlockPrice", unlock.amount},
            {"unlockCurrency", currency},
            {"freedBy", freedBy ? json(freedBy->name) : json(nullptr)},
            {"level", entry(ps.level)},
            {"strength", entry(ps.strength)},
            {"strengthBonus", CharacterInfo::WeaponBonus()},
            {"hp", entry(ps.HP)},
            {"equipment", equipment},
            {"artefacts", artefacts},
            {"choices", choices}};
}

json ShopJson() {
    const ShopManager* shop = ShopManager::instance;
    if (!shop) return nullptr;
    const PlayerStats& ps = Globals::playerStats;
    json stock = json::array();
    // Walks by position because MaterialSlotVisible wants it, while `slot` reports the slot's own
    // `index`; the two need not be the same number.
    for (size_t i = 0; i < shop->shopSlotsMaterials.size(); ++i) {
        const ShopSlot* slot = shop->shopSlotsMaterials[i];
        // `sale` carries the player's one sale amount, and only on a slot that is on sale;
        // elsewhere it is 0. `material` is null for a slot that has no treasure.
        stock.push_back({{"slot", slot->index},
                         {"material", slot->treasure ? json(slot->treasure->index) : json(nullptr)},
                         {"quantity", slot->itemQuantity},
                         {"price", slot->WholePrice()},
                         {"visible", ShopManager::MaterialSlotVisible(i)},
                         {"sale", slot->OnSale() ? ps.shopSaleAmount : 0}});
    }
    json gold = json::array();
    for (const ShopSlot* slot : shop->shopSlotsGold)
        gold.push_back({{"quantity", slot->itemQuantity}, {"bonus", slot->bonus}, {"price", slot->WholePrice()}});
    // The refresh appears twice: `countDown` is the text the shop draws, and `nextRefresh` is the
    // stored moment, which a script can compare with `clock` without parsing that text.
    return {{"countDown", shop->shopCounter ? json(shop->shopCounter->text()) : json(nullptr)},
            {"nextRefresh", ps.nextShopRefresh.ToIso8601()},
            {"category", shop->category()},
            {"stock", stock},
            {"gold", gold},
            {"video", {{"ready", shop->VideoReady()}, {"watched", ps.watchedAdInShop}, {"gold", Globals::goldWatchAd()}}}};
}

json DailyRewardJson() {
    const DailyReward* d = DailyReward::instance;
    if (!d) return nullptr;
    return {{"locked", d->locked()},
            {"countDown", d->countDown()},
            {"picking", d->picking()},
            {"badge", d->ReadyWarning && d->ReadyWarning->activeSelf()}};
}

json AdvertJson() {
    const AdsManager* ads = AdsManager::instance;
    if (!ads) return nullptr;
    const eng::HouseAdverts* house = ads->house();
    // An optional value: before an advert has had an outcome it is empty, and `lastOutcome` is
    // then null.
    const auto last = ads->lastOutcome();
    // The countdown belongs to the house adverts alone. When they are missing or not showing it
    // reads 0, even if `showing` is true.
    return {{"showing", ads->showing()},
            {"countDown", house && house->showing() ? house->countDown() : 0.0f},
            {"ready", ads->IsReady(ads->myPlacementId)},
            {"lastOutcome", last ? json(AdsManager::OutcomeName(*last)) : json(nullptr)}};
}

// The server message on screen: its index, the texts and pictures it shows, its two links.
json ServerMessageJson() {
    const ServerMessage* board = ServerMessage::instance;
    if (!board || !board->shown() || !board->message()) return nullptr;
    // Null means the text is hidden or missing, which differs from a shown text that is empty.
    // Only the object's own switch is looked at, since the board itself was found shown above.
    auto text = [](const eng::Text* t) { return t && t->gameObject()->activeSelf() ? json(t->text()) : json(nullptr); };
    // A picture counts only when its object is on and a sprite has been set, so one still waiting
    // for its image reads false.
    auto picture = [](const eng::Image* i) { return i && i->gameObject()->activeSelf() && !i->sprite().empty(); };
    // A hidden button gives null for the whole link, so its address is not reported when it cannot
    // be tapped. The caption and picture inside are judged separately, as a button may show
    // either.
    auto link = [](const eng::Button* b, const eng::Text* caption, const eng::Image* image, const std::string& url) {
        if (!b || !b->gameObject()->activeSelf()) return json(nullptr);
        return json{{"url", url},
                    {"caption", caption && caption->gameObject()->activeSelf() ? json(caption->text()) : json(nullptr)},
                    {"picture", image && image->gameObject()->activeSelf() && !image->sprite().empty()}};
    };
    return {{"index", board->message()->Index},
            {"texts", {text(board->MessageText1), text(board->MessageText2), text(board->MessageText3)}},
            {"pictures", {picture(board->MessageImage1), picture(board->MessageImage2), picture(board->MessageImage3)}},
            {"links",
             {link(board->MessageButton1, board->MessageButtonText1, board->MessageButtonImage1, board->URLonButton1),
              link(board->MessageButton2, board->MessageButtonText2, board->MessageButtonImage2, board->URLonButton2)}}};
}

json LocalQuestsJson() {
    json list = json::array();
    const LocalQuestManager* m = LocalQuestManager::instance;
    if (!m) return list;
    for (const LocalQuestInGame* slot : m->localQuestsInGame) {
        // The quest is read even when it is not active, so its other fields may hold old values;
        // `active` has to be looked at first.
        const LocalQuest& q = slot->localQuest;
        const bool kill = q.type == LocalQuestType::kill;
        const Treasure* target = m->TreasureAt(q._treasureToCollectIndex);
        const Treasure* reward = m->TreasureAt(q._rewardIndex);
        // `target` changes its type with `type`: a number, the monster's index, for "kill" and the
        // treasure's name for "collect". The expiry is written only for an active quest. A
        // treasure index with no treasure behind it gives null.
        list.push_back({{"index", slot->index},
                        {"active", q._active},
                        {"type", kill ? "kill" : "collect"},
                        {"target", kill ? json(q._monsterToKillIndex) : target ? json(target->name) : json(nullptr)},
                        {"amount", q._amount},
                        {"progress", q._completed},
                        {"expires", q._active ? json(q._expires.ToIso8601()) : json(nullptr)},
                        {"timer", slot->timerText()},
                        {"reward", {{"treasure", reward ? json(reward->name) : json(nullptr)}, {"amount", q._rewardAmount}}}});
    }
    return list;
}

// The cards as the player sees them: a turned card's content, the others hidden.
json SpecialOfferJson() {
    const SpecialOffer* o = SpecialOffer::instance;
    if (!o) return nullptr;
    json cards = json::array();
    for (const SpecialOfferSlot* slot : o->slots) {
        json card = {{"turned", slot->revealed()}};
        // A turned card whose treasure is not set keeps only `turned`, so `treasure` may be
        // missing even then.
        if (slot->revealed() && slot->treasure) {
            card["treasure"] = slot->treasure->name;
            card["amount"] = slot->amount;
        }
        cards.push_back(std::move(card));
    }
    int chosen = 0;
    // Cards are numbered from 1, which leaves 0 to mean that none is chosen; the answer turns that
    // 0 into null.
    for (size_t i = 0; i < o->slots.size(); ++i)
        if (o->slots[i] == o->selectedSlot) chosen = static_cast<int>(i) + 1;
    return {{"shown", o->shown()}, {"chosen", chosen ? json(chosen) : json(nullptr)}, {"cards", cards}};
}

// The debug panel: the test mode switch, the tap burst on the hidden button, the codes fetch.
json CheatsJson() {
    const CHEATS* c = CHEATS::instance;
    if (!c) return nullptr;
    // Indexed by the numeric value of status(), so the order must match that enum.
    static constexpr const char* kCodes[] = {"idle", "noAddress", "waiting", "received", "failed"};
    const RewardCodes* codes = c->rewardCodes;
    // The count and the time left are reported only during a burst. Afterwards the members may
    // still hold old numbers, and 0 is written in their place.
    return {{"testMode", Globals::TestMode},
            {"tapCount", c->bursting() ? c->TapCount : 0},
            {"burstLeft", c->bursting() ? c->t : 0.0f},
            {"codes", codes ? json(kCodes[static_cast<int>(codes->status())]) : json(nullptr)},
            {"codesBytes", codes ? codes->receivedBytes() : 0}};
}

}  // namespace

// Gathers the whole answer from the game as it is now, without stepping a frame. It is not purely
// a read: unless logicOnly_ is set it also has the backend present the frame. Several windows may
// be listed at once, such as "options" together with "mainMenu".
json Driver::State() {
    json windows = json::array();
    eng::Session& s = app_.session();
    if (s.GetScene(0)) windows.push_back("loading");
    // The intro is reported besides "loading" and not instead of it, because it is looked for
    // inside scene 0.
    if (const Intro* intro = IntroOf(s); intro && intro->playing()) windows.push_back("intro");
    if (MainMenu::instance && IsActive(MainMenu::instance->root)) windows.push_back("mainMenu");
    if (CharacterInfo::instance && CharacterInfo::instance->shown && IsActive(CharacterInfo::instance->root))
        windows.push_back("characterInfo");
    if (MainMenu::instance && IsActive(MainMenu::instance->root) && MainMenu::instance->OptionsShown())
        windows.push_back("options");
    if (SelectDungeon::instance && SelectDungeon::instance->menuWindow && SelectDungeon::instance->menuWindow->isOpen())
        windows.push_back("selectDungeon");
    if (InGameMenu::instance && IsActive(InGameMenu::instance->root)) windows.push_back("inGameMenu");
    if (DungeonShown()) windows.push_back("dungeon");
    // Kept in a variable because the window hangs on the GameManager, which may be missing; both
    // pointers are tested before shown() is asked.
    auto* legal = GameManager::instance ? GameManager::instance->LegalNoticeWindow : nullptr;
    if (legal && legal->shown()) windows.push_back("legalNotice");
    if (ServerMessage::instance && ServerMessage::instance->shown()) windows.push_back("serverMessage");
    if (const PauseMenu* pause = PauseMenu::instance) {
        if (pause->menuWindow && pause->menuWindow->isOpen()) windows.push_back("pause");
        if (pause->leaveDungeonWindow && pause->leaveDungeonWindow->isOpen()) windows.push_back("leaveDungeon");
    }
    const DungeonMessage* message = ObjectLinks::instance ? ObjectLinks::instance->dungeonMessage : nullptr;
    if (message && message->shown()) windows.push_back("dungeonMessage");
    // The message showing now, then the queued ones in the order they will show.
    json messages = json::array();
    if (message) {
        // The reward is 0 unless the message is to show one, so an amount left in the member is
        // not taken for a real reward.
        if (!message->currentText().empty())
            messages.push_back({{"text", message->currentText()}, {"rewardAmount", message->showReward ? message->rewardAmount : 0}});
        // textsQueue, doReward and rewardGoldQueue are read with one index, so an entry must be
        // added to and taken from all three together.
        for (size_t i = 0; i < message->textsQueue.size(); ++i)
            messages.push_back({{"text", message->textsQueue[i]},
                                {"rewardAmount", message->doReward[i] ? message->rewardGoldQueue[i] : 0}});
    }
    if (GameOverMenu::instance && GameOverMenu::instance->shown()) windows.push_back("gameOver");
    if (AdsManager::instance && AdsManager::instance->screen && AdsManager::instance->screen->shown())
        windows.push_back("advert");
    if (TreasureManager::instance && TreasureManager::instance->chestShown()) windows.push_back("chest");
    if (InventoryManager::instance && InventoryManager::instance->isOpen) windows.push_back("inventory");
    if (ItemDetail::instance && ItemDetail::instance->itemDetailShown) windows.push_back("itemDetail");
    if (ItemDetail::instance && ItemDetail::instance->artefactDetailShown) windows.push_back("artefactDetail");
    if (ObjectLinks::instance && ObjectLinks::instance->newEquipmentFound && ObjectLinks::instance->newEquipmentFound->shown)
        windows.push_back("newEquipmentFound");
    if (SpecialEncounterWizard::instance && SpecialEncounterWizard::instance->shown) windows.push_back("wizard");
    if (SpecialEncounterWell::instance && SpecialEncounterWell::instance->shown) windows.push_back("well");
    if (SpecialEncountersManager::instance && SpecialEncountersManager::instance->fountainNoticeShown())
        windows.push_back("fountain");
    if (SpecialEncounterTeleport::instance && SpecialEncounterTeleport::instance->shown) windows.push_back("teleport");
    if (SpecialEncounterCalculations::instance && SpecialEncounterCalculations::instance->shown) windows.push_back("riddle");
    if (ImpWatchAd::instance && ImpWatchAd::instance->shown) windows.push_back("imp");
    if (QuestsManager::instance && QuestsManager::instance->shown()) windows.push_back("quests");
    if (DailyReward::instance && DailyReward::instance->shown()) windows.push_back("dailyReward");
    if (ShopManager::instance && ShopManager::instance->shown()) windows.push_back("shop");
    if (ShopManager::instance && ShopManager::instance->PurchaseConfirmWindow && ShopManager::instance->PurchaseConfirmWindow->shown())
        windows.push_back("purchaseConfirm");
    if (LocalQuestManager::instance && LocalQuestManager::instance->offerShown()) windows.push_back("localQuestOffer");
    if (SpecialOffer::instance && SpecialOffer::instance->shown()) windows.push_back("specialOffer");
    if (CHEATS::instance && CHEATS::instance->shown()) windows.push_back("cheats");
    if (CHEATS::instance && CHEATS::instance->rewardCodes && CHEATS::instance->rewardCodes->shown())
        windows.push_back("rewardCodes");
    if (AreaManager::instance && AreaManager::instance->storyUI && AreaManager::instance->storyUI->shown())
        windows.push_back("story");
    const CloudSave* cloud = CloudSave::instance;
    if (cloud && cloud->shown()) windows.push_back("cloudSave");
    if (cloud && cloud->confirmShown()) windows.push_back("cloudConfirm");
    if (cloud && cloud->restartShown()) windows.push_back("restartGame");
    // Used twice: for the window list here and for `tutorialStep` below, where it also guarantees
    // that Tutorial::instance is set.
    const bool hint = Tutorial::instance && Tutorial::instance->showing();
    if (hint) windows.push_back("tutorial");

    // Pointers are written as a name, an index, a position or null, and the containers Sectors and
    // PickedKeys only as their sizes.
    json globals = {
        {"TestMode", Globals::TestMode},
        {"infiniteDungeon", Globals::infiniteDungeon},
        {"usedLoadingScreen", Globals::usedLoadingScreen},
        {"actualMenuArea", Globals::actualMenuArea ? json(Globals::actualMenuArea->index) : json(nullptr)},
        {"ActualLocationDef", Globals::ActualLocationDef ? json(Globals::ActualLocationDef->name) : json(nullptr)},
        {"actualDungeonFloor", Globals::actualDungeonFloor},
        {"actualDungeon", Globals::actualDungeon},
        {"monstersKilled", Globals::monstersKilled},
        {"monstersTotal", Globals::monstersTotal},
        {"actualPlayersStrength", Globals::actualPlayersStrength},
        {"actualPlayersHP", Globals::actualPlayersHP},
        {"TileWidth", Globals::TileWidth},
        {"TileHeight", Globals::TileHeight},
        {"GapBetweenCollumns", Globals::GapBetweenCollumns},
        {"GapBetweenRows", Globals::GapBetweenRows},
        {"RowsInArea", Globals::RowsInArea},
        {"CollumnsInArea", Globals::CollumnsInArea},
        {"AreasHorizontal", Globals::AreasHorizontal},
        {"AreasVertical", Globals::AreasVertical},
        {"Sectors", Globals::Sectors.size()},
        {"ActualSector", SectorJson(Globals::ActualSector)},
        {"NumberOfActualSectors", Globals::NumberOfActualSectors},
        {"ExitSector", SectorJson(Globals::ExitSector)},
        {"EntranceSector", SectorJson(Globals::EntranceSector)},
        {"EntranceLocation", TileJson(Globals::EntranceLocation)},
        {"ExitLocation", TileJson(Globals::ExitLocation)},
        {"PickedKeys", Globals::PickedKeys.size()},
        {"LocationInfoAlreadyShown", Globals::LocationInfoAlreadyShown},
    };
    // Texts too large for their boxes even drawn at their smallest: each should be none.
    json overflowing = json::array();
    if (!logicOnly_) app_.session().VisitDrawOrder([&](eng::GameObject* o, const eng::Rect*, float alpha) {
        // Text faded out this far is not seen, so whether it fits does not matter.
        if (alpha <= 0.001f) return;
        // Each text is measured with the backend that draws it. Empty and switched-off texts are
        // passed over, and each one that does not fit is listed with its object's name so that it
        // can be found.
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<eng::Text*>(c.get()); t && t->isActiveAndEnabled() && !t->text().empty() &&
                                                              !t->FitIn(app_.backend()).fits)
                overflowing.push_back({{"name", o->name}, {"text", t->text()}});
    });
    // The frame on screen now (drawn when anything changed since the last one).
    // Logic only (the simulator): nothing is drawn, and the looks of the fights are not gathered.
    if (!logicOnly_) app_.backend().Present(s);
    // Read after Present, so the figure belongs to the frame now on screen. In logic-only mode it
    // is null.
    const json render = logicOnly_ ? json(nullptr) : json{{"maxPictureUpscale", app_.backend().maxPictureUpscale()}};
    // The top-level fields are the same in each answer: a part with nothing to tell is null or
    // empty and is not left out. Only the objects within them, such as tiles, have optional
    // fields.
    return {{"ok", true},
            {"time", eng::Time::unscaledTime},
            {"frame", eng::Time::frameCount},
            {"clock", eng::Clock::Now().ToIso8601()},
            {"seed", app_.game().seed()},
            {"windows", windows},
            {"overflowingTexts", overflowing},
            {"tutorialStep", hint ? json(Tutorial::instance->TutorialIndex) : json(nullptr)},
            {"globals", globals},
            {"dungeon", DungeonJson()},
            {"hero", HeroJsonWithRun()},
            {"equipment", EquipmentJson(Globals::playerStats)},
            {"artefacts", ArtefactsJson()},
            {"inventory", InventoryJson()},
            {"itemDetail", ItemDetailJson()},
            {"newEquipmentFound", NewEquipmentFoundJson()},
            {"encounter", EncounterJson()},
            {"catalogues",
             {{"equipment", EquipmentManager::instance ? EquipmentManager::instance->equipment.size() : 0},
              {"artefacts", EquipmentManager::instance ? EquipmentManager::instance->artefacts.size() : 0},
              {"spells", app_.game().data().spells.spells.size()},
              {"monsters", app_.game().data().monsters.monsters.size()},
              {"treasures", app_.game().data().treasures.treasures.size()},
              {"areas", app_.game().data().areas.areas.size()}}},
            {"playerStats", PlayerRecord::ToJson(Globals::playerStats)},
            {"messages", messages},
            {"looks", logicOnly_ ? json(nullptr) : LooksJson()},
            {"quests", QuestsJson()},
            {"questsBadge", QuestsManager::instance && QuestsManager::instance->menuWarning &&
                                QuestsManager::instance->menuWarning->activeSelf()},
            {"characterInfo", CharacterInfoJson()},
            {"dailyReward", DailyRewardJson()},
            {"advert", AdvertJson()},
            {"serverMessage", ServerMessageJson()},
            {"shop", ShopJson()},
            {"localQuests", LocalQuestsJson()},
            {"specialOffer", SpecialOfferJson()},
            {"cloud", cloud ? json{{"status", cloud->statusKey().empty() ? json(nullptr) : json(cloud->statusKey())},
                                   {"backup", cloud->saveEnabled()},
                                   {"restore", cloud->loadEnabled()},
                                   {"close", cloud->closeEnabled()},
                                   {"saving", cloud->isSaving}}
                            : json(nullptr)},
            {"cheats", CheatsJson()},
            {"store", StoreJson()},
            {"render", render}};
}

// Whether progress reaches the disk, and what it costs.
json Driver::StoreJson() {
    // The counts are taken before Execute makes its closing commit, so they show what earlier
    // commands and frames did. To learn what a command costs, a script asks before it and after
    // it.
    const eng::KeyValueStore& store = app_.game().store();
    const SaveNotice* notice = SaveNotice::instance;
    return {{"readOnly", store.readOnly()},
            {"saveFailed", store.saveFailed()},
            {"pending", store.PendingCount()},
            {"transactions", store.transactions()},
            {"flushRequests", store.flushRequests()},
            {"failedFlushes", store.failedFlushes()},
            {"notice", notice && !notice->shownKey().empty() ? json(notice->shownKey()) : json(nullptr)}};
}

json Driver::Buttons() {
    json list = json::array();
    json disabled = json::array();  // shown greyed, with the reason a tap on them gives
    for (const auto& [t, c, takesTap] : app_.session().TouchTargets()) {
        // Targets that would not take a tap now, for instance because something covers them, are
        // left out, as are those without an id, which `tap` could not name.
        if (!takesTap || t->id.empty()) continue;
        // In a scrolling view only what shows whole: `tap` scrolls the rest into view first.
        if (const eng::ScrollView* v = ScrollViewOf(t); v && !v->FullyVisible(t->gameObject()->CanvasRect())) continue;
        // The place is rounded to whole units, and `tap` touches exactly this rounded point: a
        // centre at 202.5 is reported and tapped at 203.
        json entry = {{"id", t->id}, {"text", TargetText(t)}, {"x", std::lround(c.x)}, {"y", std::lround(c.y)}};
        if (t->interactable) {
            list.push_back(std::move(entry));
        } else if (!t->disabledReason.empty()) {
            // A greyed target is listed only if it has a reason to give. One that is not
            // interactable and has no reason appears in neither list.
            entry["reason"] = t->disabledReason;
            disabled.push_back(std::move(entry));
        }
    }
    return {{"ok", true}, {"buttons", list}, {"disabled", disabled}};
}

json Driver::Tap(float x, float y) {
    eng::Session& s = app_.session();
    // Asked before the step, while the objects are still where the tap will land. The name or id
    // is copied into `hit`, because the step may close the window or even restart the game and
    // destroy the object.
    eng::GameObject* hitObj = s.HitTest({x, y});
    json hit = nullptr;
    if (hitObj) {
        // Three results: an object without a target is named by its own name, a working target by
        // its id or, lacking one, its object's name, and a switched-off target leaves `hit` null.
        auto* t = hitObj->GetComponent<eng::TouchTarget>();
        // A switched-off target still covers what lies behind it, but nothing took the tap.
        if (!t) hit = hitObj->name;
        else if (t->interactable) hit = t->id.empty() ? hitObj->name : t->id;
    }
    // Down and Up are queued together and handled in the one frame stepped below. The answer tells
    // what lay under the point, not what the tap brought about; for that a script asks for the
    // state.
    s.input().QueuePointer({eng::PointerEvent::Kind::Down, {x, y}});
    s.input().QueuePointer({eng::PointerEvent::Kind::Up, {x, y}});
    app_.StepFrames(1);
    return {{"ok", true}, {"hit", hit}};
}

json Driver::Run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    // Looked up anew for each command, because a restart during an earlier one replaces the
    // session and its store.
    eng::Session& s = app_.session();
    eng::KeyValueStore& store = app_.game().store();
    // Takes what is left of the line, without its leading spaces. Spaces inside and at the end
    // stay, so ids, keys and file names may contain them, but a stray one at the end makes the
    // name a different one.
    auto rest = [&in] {
        std::string r;
        std::getline(in, r);
        size_t b = r.find_first_not_of(' ');
        return b == std::string::npos ? std::string() : r.substr(b);
    };

    if (cmd.empty()) return Error("empty command");
    // Recorded before the arguments are checked, so a command that is then refused is in the log
    // too. The commands play-through issues come back through Run and pass this line as well.
    if (recording_ && ReplayLog::Moves(line)) recording_->Record(line);
    if (cmd == "advance") {
        const std::optional<double> secs = RealArg(in, 0, kMaxAdvanceSeconds);
        if (!secs) return Error("usage: advance SECONDS (0 to 86400)");
        // Part of a frame counts as a whole one: 0.5 seconds are 30 frames, and 0.51 give 30.6 and
        // so 31. The small subtraction keeps a product that comes out a hair above a whole number,
        // such as 6.0000000001, at 6 instead of 7.
        const int frames = std::max(0, static_cast<int>(std::ceil(*secs * 60.0 - 1e-6)));
        app_.StepFrames(frames);
        return {{"ok", true}, {"frames", frames}, {"time", eng::Time::unscaledTime}};
    }
    if (cmd == "frames") {
        const std::optional<int> n = IntArg(in, 0, kMaxFrames);
        if (!n) return Error("usage: frames N (0 to 5184000)");
        // Exact where `advance` rounds up, for scripts that count frames; 0 is accepted and steps
        // nothing.
        app_.StepFrames(*n);
        return {{"ok", true}, {"frames", *n}, {"time", eng::Time::unscaledTime}};
    }
    if (cmd == "buttons") return Buttons();
    if (cmd == "tap") {
        std::string id = rest();
        if (id.empty()) return Error("usage: tap ID");
        // The search goes through Buttons, so a target can be tapped only if it would take the tap
        // right now. If two share an id, the first listed one is tapped.
        json b = Buttons();
        for (const auto& e : b["buttons"])
            if (e["id"] == id) return Tap(e["x"].get<float>(), e["y"].get<float>());
        // Further down a scrolling list: brought into view as a finger would, then tapped.
        if (auto [t, view] = FindScrolledTarget(s, id); t) {
            // Scrolling moves the content, so the places in the old list are stale. One frame is
            // stepped and the list made again before tapping; if the target still is not in it,
            // the command ends in the refusal below.
            view->ScrollIntoView(t->gameObject()->CanvasRect());
            app_.StepFrames(1);
            b = Buttons();
            for (const auto& e : b["buttons"])
                if (e["id"] == id) return Tap(e["x"].get<float>(), e["y"].get<float>());
        }
        return Error("no target " + id + " would take a tap now");
    }
    if (cmd == "scroll") {
        // A drag through the normal input path: DY > 0 shows what lies further down (or on).
        std::string id;
        in >> id;
        // Read before either argument is judged, so a missing ID and a bad DY get the same usage
        // line. The sign is kept, and 0 is allowed.
        const std::optional<double> delta = RealArg(in, -kMaxCanvasReach, kMaxCanvasReach);
        if (id.empty() || !delta) return Error("usage: scroll ID DY (-10000 to 10000)");
        const auto dy = static_cast<float>(*delta);
        eng::ScrollView* view = FindScrollView(s, id);
        if (!view) return Error("no scrolling view " + id + " is shown");
        const eng::Vec2 at = view->gameObject()->CanvasRect().Center();
        // The drag runs along the view's own axis, so DY means sideways movement in a horizontal
        // view.
        const eng::Vec2 step = view->horizontal ? eng::Vec2{1, 0} : eng::Vec2{0, 1};
        // Past the few units a tap may wander first, so a short scroll is a drag too.
        const float lead = dy >= 0 ? 10.0f : -10.0f;
        s.input().QueuePointer({eng::PointerEvent::Kind::Down, at});
        // The finger moves against the scroll direction, as content follows it. With DY 4 it goes
        // 10 units out and then back to 4, so it ends where asked though it first went further;
        // with DY 200 it passes 10 on the way.
        s.input().QueuePointer({eng::PointerEvent::Kind::Move, at - step * lead});
        s.input().QueuePointer({eng::PointerEvent::Kind::Move, at - step * dy});
        app_.StepFrames(1);
        // Held still before the release: no flick.
        app_.StepFrames(4);
        // Released at the very point of the last move; any other place would add to the distance
        // dragged.
        s.input().QueuePointer({eng::PointerEvent::Kind::Up, at - step * dy});
        app_.StepFrames(1);
        return {{"ok", true}, {"offset", view->offset()}, {"max", view->maxOffset()}};
    }
    if (cmd == "tap-tile") {
        // The full int range is let through here, so a number outside the grid gets the answer "no
        // such tile" further down and not the usage line, which is kept for words that are not
        // numbers.
        const std::optional<int> row = IntArg(in, INT_MIN, INT_MAX);
        // The column is read only after a good row, so testing the column alone covers both.
        const std::optional<int> column = row ? IntArg(in, INT_MIN, INT_MAX) : std::nullopt;
        if (!column) return Error("usage: tap-tile ROW COLUMN");
        const int r = *row, c = *column;
        if (!DungeonShown()) return Error("no dungeon is shown");
        const AreaManager* am = AreaManager::instance;
        // Checked before FindLocation is asked, whose result is used at once without a test for
        // null.
        if (r < 0 || c < 0 || r >= am->TotalRows() || c >= am->TotalCollumns()) return Error("no such tile");
        eng::GameObject* tile = am->FindLocation(r, c)->gameObject();
        // The grid may be larger than the floor, so a valid row and column can name a tile that is
        // switched off; a tap there would fall on whatever lies behind it.
        if (!tile->activeInHierarchy()) return Error("tile is not in use on this floor");
        eng::Vec2 p = tile->CanvasRect().Center();
        // This is an ordinary touch at the tile's centre. If a window covers the tile, the window
        // gets it, and `hit` in the answer shows that.
        return Tap(p.x, p.y);
    }
    if (cmd == "tap-at") {
        const std::optional<double> x = RealArg(in, -kMaxCanvasReach, kMaxCanvasReach);
        // Read only once X is good, so that a missing or bad X is not hidden by taking the next
        // word for it.
        const std::optional<double> y = x ? RealArg(in, -kMaxCanvasReach, kMaxCanvasReach) : std::nullopt;
        if (!y) return Error("usage: tap-at X Y (-10000 to 10000)");
        return Tap(static_cast<float>(*x), static_cast<float>(*y));
    }
    if (cmd == "key") {
        std::string k;
        in >> k;
        if (k != "back") return Error("usage: key back");
        // Queued like a touch, so the game sees it in the next frame; `quit` then tells whether
        // that frame asked to leave.
        s.input().QueueBack();
        app_.StepFrames(1);
        return {{"ok", true}, {"quit", s.quitRequested()}};
    }
    if (cmd == "state") return State();
    if (cmd == "store-get") {
        std::string key = rest();
        // The kind is asked first because numbers and texts have separate getters. The answer
        // names it by its field, `int`, `string` or `missing`, so a stored 0 or empty text is not
        // mistaken for an absent key.
        switch (store.KindOf(key)) {
            case eng::KeyValueStore::Kind::Int: return {{"ok", true}, {"key", key}, {"int", store.GetInt(key)}};
            case eng::KeyValueStore::Kind::String:
                return {{"ok", true}, {"key", key}, {"string", store.GetString(key)}};
            default: return {{"ok", true}, {"key", key}, {"missing", true}};
        }
    }
    if (cmd == "store-set-int") {
        std::string key;
        in >> key;
        const std::optional<int32_t> v = IntArg<int32_t>(in, INT32_MIN, INT32_MAX);
        if (key.empty() || !v) return Error("usage: store-set-int KEY INT32");
        store.SetInt(key, *v);
        // A write made between frames asks for its own flush, which Execute sees through before
        // the answer goes out. A script may therefore read the store file once it has the answer.
        store.Flush();
        return {{"ok", true}};
    }
    if (cmd == "store-set-string") {
        std::string key;
        // The key is one word here, since the text follows it on the same line; `store-get` and
        // `store-delete` take the whole remainder as the key.
        if (!(in >> key)) return Error("usage: store-set-string KEY TEXT");
        // Nothing after the key stores an empty text, which is not the same as deleting the key.
        store.SetString(key, rest());
        store.Flush();
        return {{"ok", true}};
    }
    if (cmd == "store-delete") {
        std::string key = rest();
        store.DeleteKey(key);
        store.Flush();
        return {{"ok", true}};
    }
    if (cmd == "store-keys") return {{"ok", true}, {"keys", store.Keys()}};
    if (cmd == "clock-set") {
        auto t = eng::DateTime::ParseIso8601(rest(), eng::DateTimeKind::Local);
        if (!t) return Error("usage: clock-set YYYY-MM-DDTHH:MM:SS");
        // Sets the time without stepping a frame, so the game notices only when frames are next
        // run. The answer reads the clock back, which shows how the text was understood.
        eng::Clock::Set(*t);
        return {{"ok", true}, {"clock", eng::Clock::Now().ToIso8601()}};
    }
    if (cmd == "clock-advance") {
        const std::optional<double> secs = RealArg(in, -kMaxClockSeconds, kMaxClockSeconds);
        if (!secs) return Error("usage: clock-advance SECONDS (at most 10,000 years either way)");
        // Moves only the clock: timers that count frames stand still, while anything compared with
        // the date sees the jump at the next frame. Negative seconds go back.
        eng::Clock::Advance(*secs);
        return {{"ok", true}, {"clock", eng::Clock::Now().ToIso8601()}};
    }
    if (cmd == "screenshot") {
        std::string file = rest();
        if (file.empty()) return Error("usage: screenshot FILE");
        // Draws the session as it is now, without a step, so frames must be run first for an
        // effect of the last command to show.
        if (!app_.backend().Screenshot(s, file)) return Error("could not write " + file);
        return {{"ok", true}, {"file", file}};
    }
    if (cmd == "play-through") {
        if (!DungeonShown()) return Error("no dungeon is shown");
        // The limit on moves when none is given; it ends a run in which the player gets nowhere.
        int steps = 4000;
        in >> std::ws;
        // After skipping blanks the stream is at its end if no number follows, so "play-through"
        // with trailing spaces still means the default.
        if (!in.eof()) {
            const std::optional<int> n = IntArg(in, 1, kMaxPlayThroughTaps);
            if (!n) return Error("usage: play-through [TAPS] (1 to 1000000)");
            steps = *n;
        }
        // The strategy acts only through this callback, so its commands meet the same checks as
        // typed ones. It is made anew for each play-through and remembers nothing of an earlier
        // one.
        PlayStrategy player([this](const std::string& c) { return Run(c); });
        const PlayStrategy::Result r = player.PlayDungeon(steps);
        // Success means having left the dungeon. A run that used up its moves, or got stuck,
        // answers `ok` false, with the reason, if any, in `error`.
        return {{"ok", r.left}, {"left", r.left}, {"died", r.died}, {"steps", r.steps}, {"floorsSeen", r.floorsSeen}, {"storyTaps", r.storyTaps},
                {"encounters", r.encounters}, {"error", r.stuck}};
    }
    if (cmd == "next-tap") return NextTap();
    if (cmd == "quit") {
        // Only raises the flag; the answer to this command still goes out in the usual way.
        quit_ = true;
        return {{"ok", true}};
    }
    return Error("unknown command " + cmd);
}

// The scripted player's next move without making it, with the place to touch: the browser
// tests play a dungeon by real touches this way.
nlohmann::json Driver::NextTap() {
    // State and Buttons are taken one after the other with no frame between them, so the advisor
    // sees windows and buttons of the same moment.
    const nlohmann::json state = State();
    const nlohmann::json buttons = Buttons();
    // The advisor is a member, not made per call, so what it remembers of its earlier moves
    // carries over from one `next-tap` to the next.
    const PlayStrategy::Move m = advisor_.Next(state, buttons);
    if (m.kind == PlayStrategy::Move::Kind::Left) return {{"ok", true}, {"move", "left"}};
    if (m.kind == PlayStrategy::Move::Kind::Tap) {
        // The move names only an id; its place is looked up in the same list the advisor saw.
        // Nothing is tapped, so the caller must make the touch before asking again.
        for (const auto& b : buttons["buttons"])
            if (b.value("id", std::string()) == m.id)
                return {{"ok", true}, {"move", "tap"}, {"id", m.id}, {"x", b["x"]}, {"y", b["y"]}, {"settle", m.settle}};
        // The chosen id is not among the buttons now, so there is no place to give. The caller is
        // told to wait briefly and ask again instead of getting an error.
        return {{"ok", true}, {"move", "wait"}, {"waiting", m.id + " takes no tap yet"}, {"settle", 0.1}};
    }
    return {{"ok", true}, {"move", "wait"}, {"waiting", m.waiting}, {"settle", m.settle}};
}

std::string Driver::Execute(const std::string& line) {
    json answer;
    // Refused before Run sees it, so a badly encoded line is neither recorded nor written to the
    // store.
    if (!IsUtf8(line)) {
        answer = Error("the command is not valid UTF-8");
    } else {
        try {
            // Run may step frames and so restart the game; the store is therefore fetched again
            // through `app_` afterwards and not kept from before.
            answer = Run(line);
        } catch (const std::exception& e) {
            // One line of JSON whatever happened: the script sees the failure, not a dead pipe.
            answer = Error(std::string("the command failed: ") + e.what());
        }
    }
    // A command that wrote outside a frame (a cheat, say) has its flush done before it answers.
    app_.game().store().CommitRequested();
    // Text from outside (store keys and values, names from a damaged file) may hold bytes that are
    // not UTF-8: each such byte is written as U+FFFD.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace korvun

/*
 * Drives the hidden cheats panel by taps and compares the player's record, the store on disk and
 * the log with what is expected of each cheat. Start fills a store and hands over to Restart,
 * which builds a session on it and waits until the menu is ready; OpenPanel then taps the menu's
 * button until the panel shows, and Tap presses the buttons inside. Calling Restart on the same
 * store tells saved changes from unsaved ones, while FreshStore keeps the cases of a loop apart.
 * The record is a global, so checks read it anew after each restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/input/TouchTarget.h"
#include "engine/platform/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/debug/CHEATS.h"
#include "game/debug/RewardCodes.h"
#include "game/economy/EquipCharacter.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/ui/MainMenu.h"
#include "platform/null/NullPlatform.h"

namespace {

namespace fs = std::filesystem;
using korvun::CHEATS;
using korvun::Globals;
using korvun::MainMenu;
using korvun::PlayerStats;
using korvun::RewardCodes;
using testing_support::TempDir;
using Answer = eng::null::FakeTransport::Answer;
using Result = eng::HttpRequest::Result;

constexpr const char* kServer = "http://files.test";
constexpr const char* kCodesBody = "{\"codes\":[\"KORVUN-7Q2X-SECRET\"]}";
constexpr const char* kEveryHintSeen = "001001001001001001001001001001001001";

// Six digits per entry, as the store keeps gold, gems, materials and equipment levels.
std::string Indexed(const std::vector<int>& values) {
    std::string text;
    for (int v : values) {
        // Pads with zeros on the left, so 105 becomes "000105". Values have to lie between 0 and
        // 999999: with seven digits the unsigned 6 - digits.size() would wrap round to a huge
        // count and the string constructor would throw.
        const std::string digits = std::to_string(v);
        text += std::string(6 - digits.size(), '0') + digits;
    }
    return text;
}
// The inverse of Indexed: "000105000007" gives {105, 7}. An empty text gives an empty list, and a
// tail shorter than six characters is left out.
std::vector<int> FromIndexed(const std::string& text) {
    std::vector<int> values;
    for (size_t at = 0; at + 6 <= text.size(); at += 6) values.push_back(std::stoi(text.substr(at, 6)));
    return values;
}

// The game on a copy of its data whose settings name a file server; the null platform's
// transport serves the marker (the hidden button shows) and the codes file.
struct CheatsTest : ::testing::Test {
    // Held by pointer so that FreshStore can swap it for an empty directory in the middle of a
    // test, while the data directory stays the same for the whole test.
    std::unique_ptr<TempDir> store = std::make_unique<TempDir>();
    TempDir data;
    eng::null::FakeTransport& transport = eng::null::Installed().http;
    std::unique_ptr<korvun::GameSession> game;
    std::string marker = std::string(kServer) + "/" + MainMenu::kCheatsButtonPath;
    std::string codes = std::string(kServer) + "/" + RewardCodes::kCodesPath;
    std::vector<std::string> log;

    void SetUp() override {
        fs::copy(KORVUN_SOURCE_DATA_DIR, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(data.path() + "/settings.json"));
        settings["fileServer"] = kServer;
        std::ofstream(data.path() + "/settings.json") << settings.dump();
        // No session exists yet at this point, so a test can still replace an answer or rewrite
        // the settings before it calls Start.
        transport.SetAnswer(marker, {Result::Success, 200, "1", 2});
        transport.SetAnswer(codes, {Result::Success, 200, kCodesBody, 2});
        // The sink captures the fixture, so it has to be taken away before the fixture dies.
        // Setting it before the first session also collects the lines written during start-up.
        eng::Log::sink = [this](const std::string& line) { log.push_back(line); };
    }
    void TearDown() override {
        // The game goes while the sink is still in place, so lines it logs on its way out still
        // have somewhere to go.
        game.reset();
        transport.Clear();
        eng::Log::sink = nullptr;
    }
    // A player who has seen the notice and every hint, with the given store entries.
    void Start(const std::function<void(eng::KeyValueStore&)>& entries = {}) {
        {
            // The inner block ends this store's life before Restart opens the game on the same
            // directory, and Flush writes the entries out before that.
            eng::KeyValueStore s(store->path());
            s.SetInt("LegalNoticeShown", 1);
            s.SetString("TutorialStates", kEveryHintSeen);
            // Runs after the defaults, so a case can overwrite them. A nullptr in a case table
            // turns into an empty function, which this test skips.
            if (entries) entries(s);
            s.Flush();
        }
        Restart();
    }
    // A new start on the same store.
    void Restart() {
        // The old session has to be gone first. A plain assignment would build the new one while
        // the old one still had the same store open and was still reachable through the instance
        // pointers.
        game.reset();
        korvun::GameSessionOptions o = testing_support::GameOptions(*store, 2);
        o.dataDir = data.path();
        game = std::make_unique<korvun::GameSession>(o);
        game->Step();
        ASSERT_NE(CHEATS::instance, nullptr);
        Run(1.5f);  // the marker's answer and the start-up fade
    }
    // The next case starts on an empty disk.
    void FreshStore() {
        game.reset();
        store = std::make_unique<TempDir>();
    }
    void Run(float seconds) { testing_support::StepSeconds(game->session(), seconds); }
    // A tap through the input path on the target with that id, where it would take one now.
    bool Tap(const std::string& id) {
        // A target that is absent, disabled or not tappable at its centre gives false with no
        // input queued. A frame is stepped either way, so a refused tap still moves the game on.
        // After a hit the method returns at once, because the list describes the screen as it was
        // before that step.
        for (const auto& t : game->session().TouchTargets())
            if (t.takesTapAtCentre && t.target->interactable && t.target->id == id) {
                game->session().input().QueuePointer({eng::PointerEvent::Kind::Down, t.centre});
                game->session().input().QueuePointer({eng::PointerEvent::Kind::Up, t.centre});
                game->Step();
                return true;
            }
        game->Step();
        return false;
    }
    void OpenPanel() {
        // One frame per tap keeps the burst well inside its two seconds. A failed ASSERT leaves
        // this helper and not the calling test, which goes on to its next line.
        for (int i = 0; i < CHEATS::kTapsToOpen; ++i) ASSERT_TRUE(Tap("menu.cheats")) << "tap " << i + 1;
        Run(0.6f);
        ASSERT_TRUE(CHEATS::instance->shown());
    }
    std::string StoredString(const std::string& key) { return game->store().GetString(key, ""); }
    int StoredInt(const std::string& key) { return game->store().GetInt(key, -1); }
    bool Logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CheatsTest, OnlyTenTapsWithinTwoSecondsOfTheFirstOpenThePanel) {
    struct Case {
        const char* name;
        int taps;
        float gap;  // seconds between taps
        bool opens;
    };
    // Ten taps have nine gaps between them: 9 x 0.2 = 1.8 seconds stays inside the limit, 9 x 0.25
    // = 2.25 seconds goes past it. With gaps of half a second a burst gathers about four or five
    // taps before it lapses, far from ten.
    const Case cases[] = {
        {"nine quick taps", 9, 0, false},
        {"ten quick taps", 10, 0, true},
        {"ten taps over 1.8 seconds", 10, 0.2f, true},
        {"ten taps over 2.25 seconds", 10, 0.25f, false},
        {"ten slow taps", 10, 0.5f, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.taps; ++i) {
            ASSERT_TRUE(Tap("menu.cheats"));
            if (i + 1 < c.taps) Run(c.gap);
        }
        Run(0.6f);
        EXPECT_EQ(CHEATS::instance->shown(), c.opens);
        if (CHEATS::instance->shown()) {
            ASSERT_TRUE(Tap("cheats.close"));
        }
        Run(2.5f);  // any burst left over has lapsed, the panel has gone
        EXPECT_FALSE(CHEATS::instance->bursting());
        EXPECT_FALSE(CHEATS::instance->shown());
    }
}

TEST_F(CheatsTest, ALapsedBurstCountsAgainFromTheNextTap) {
    Start();
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(Tap("menu.cheats"));
    // Just over the two seconds that a burst may last, counted from its first tap.
    Run(2.1f);
    // The nine are lost: this tap is the first of a new burst, not the tenth.
    ASSERT_TRUE(Tap("menu.cheats"));
    Run(0.6f);
    EXPECT_FALSE(CHEATS::instance->shown());
    EXPECT_EQ(CHEATS::instance->TapCount, 1);
    // Nine more make 1 + 9 = 10. The 0.6 seconds waited since the first of them count towards the
    // new burst's two seconds, so these have to follow quickly.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(Tap("menu.cheats"));
    Run(0.6f);
    EXPECT_TRUE(CHEATS::instance->shown());
}

TEST_F(CheatsTest, WithoutTheMarkerTheButtonTakesNoTap) {
    // The result is Success because the exchange itself worked; it is the status 404 that has to
    // keep the button away. This replaces the answer from SetUp and must come before Start, which
    // sends the request.
    transport.SetAnswer(marker, {Result::Success, 404, "", 2});
    Start();
    EXPECT_FALSE(Tap("menu.cheats"));
    EXPECT_FALSE(CHEATS::instance->shown());
}

// Each cheat through its button: what the record holds at once, and again after a restart
// (what it saved).
TEST_F(CheatsTest, EachCheatChangesTheRecordAndSavesIt) {
    using Check = std::function<void(const PlayerStats&)>;
    struct Case {
        const char* button;
        std::function<void(eng::KeyValueStore&)> entries;
        Check check;
    };
    const std::vector<int> noGems(5, 0), noMaterials(8, 0);
    // The first two rows together show the step of 50: the heroes begin with 45, 40, 35 and 30, so
    // hero 1 goes from 45 to 95 and hero 2 from 40 to 90.
    const Case cases[] = {
        {"cheats.hp", nullptr,
         [](const PlayerStats& p) { EXPECT_EQ(p.HP, (std::vector<int32_t>{95, 40, 35, 30})); }},
        {"cheats.hp",
         [](eng::KeyValueStore& s) {
             s.SetInt("UnlockedCharacter2", 1);
             // Heroes count from 1 here and from 0 in the record's lists, so hero 2 is entry 1,
             // the one expected to hold 90.
             s.SetInt("Character", 2);
         },
         [](const PlayerStats& p) { EXPECT_EQ(p.HP, (std::vector<int32_t>{45, 90, 35, 30})) << "the selected hero only"; }},
        {"cheats.str", nullptr,
         [](const PlayerStats& p) { EXPECT_EQ(p.strength, (std::vector<int32_t>{13, 3, 3, 3})); }},
        {"cheats.gold", [](eng::KeyValueStore& s) { s.SetString("Gold", Indexed({10, 20, 30, 40})); },
         [](const PlayerStats& p) { EXPECT_EQ(p.gold, (std::vector<int32_t>{50010, 50020, 50030, 50040})); }},
        {"cheats.gold", [](eng::KeyValueStore& s) { s.SetString("Gold", Indexed({990000, 0, 0, 0})); },
         [](const PlayerStats& p) {
             // 990000 + 50000 = 1040000 would need seven digits, and an entry in the store has
             // six, so the sum stops at 999999. The other three heroes get their full 50000.
             EXPECT_EQ(p.gold, (std::vector<int32_t>{999999, 50000, 50000, 50000})) << "no more than the store holds";
         }},
        {"cheats.gems", [](eng::KeyValueStore& s) { s.SetString("Gems", Indexed({5, 7, 9, 11, 13})); },
         [](const PlayerStats& p) { EXPECT_EQ(p.gems, (std::vector<int32_t>{105, 7, 9, 11, 13})) << "other kinds kept"; }},
        {"cheats.resources", [](eng::KeyValueStore& s) { s.SetString("Gems", Indexed({5, 7, 9, 11, 13})); },
         [](const PlayerStats& p) {
             // The amounts are set, not added: the first kind held 5 and ends at 10000, not 10005.
             EXPECT_EQ(p.gems, std::vector<int32_t>(5, 10000));
             EXPECT_EQ(p.materials, std::vector<int32_t>(8, 10000));
         }},
        {"cheats.finished", [](eng::KeyValueStore& s) { s.SetInt("LocationsFinished0", 2); },
         [](const PlayerStats& p) { EXPECT_EQ(p.finishedDungeon, (std::vector<int32_t>{3, 0, 0, 0, 0})); }},
        {"cheats.unlockHero", [](eng::KeyValueStore& s) { s.SetInt("UnlockedCharacter3", 1); },
         [](const PlayerStats& p) {
             // Heroes 1 and 3 are open beforehand, so the first gap is hero 2. Hero 4 stays
             // locked, which shows that one tap opens one hero.
             EXPECT_EQ(p.unlockedCharacter, (std::vector<int32_t>{1, 1, 1, 0})) << "the first locked hero, hero 2";
         }},
        {"cheats.unlockHero",
         [](eng::KeyValueStore& s) {
             for (const char* k : {"UnlockedCharacter2", "UnlockedCharacter3", "UnlockedCharacter4"}) s.SetInt(k, 1);
         },
         [](const PlayerStats& p) { EXPECT_EQ(p.unlockedCharacter, (std::vector<int32_t>{1, 1, 1, 1})); }},
        {"cheats.equip",
         [](eng::KeyValueStore& s) {
             // Entry i belongs to item i + 1, so entry 16 is item 17, the weapon hero 1 starts
             // with. The cheat lifts a level of 0 to 1 and leaves 7 and 3 as they are.
             std::vector<int> levels(96, 0);
             levels[16] = 7;  // the starting weapon, upgraded
             levels[49] = 3;
             s.SetString("EquipmentLevels", Indexed(levels));
         },
         [](const PlayerStats& p) {
             ASSERT_EQ(p.equipmentLevels.size(), 96u);
             std::vector<int32_t> expected(96, 1);
             expected[16] = 7;
             expected[49] = 3;
             EXPECT_EQ(p.equipmentLevels, expected) << "every item owned, upgrades kept";
         }},
        {"cheats.artefacts", [](eng::KeyValueStore& s) { s.SetString("Artefacts", "003000012"); },
         [](const PlayerStats& p) {
             // Artefacts take three digits each, so the stored text reads 3, 0, 12 and says
             // nothing of the other twenty. The 0 and the absent ones all end at 1.
             std::vector<uint8_t> expected(23, 1);
             expected[0] = 3;
             expected[2] = 12;
             EXPECT_EQ(p.artefacts, expected) << "every artefact unlocked, levels kept";
         }},
        {"cheats.doubleGold", nullptr, [](const PlayerStats& p) { EXPECT_TRUE(p.doubleGold) << "kept over a restart"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Start(c.entries);
        OpenPanel();
        ASSERT_TRUE(Tap(c.button));
        {
            SCOPED_TRACE("at once");
            c.check(Globals::playerStats);
        }
        Restart();
        {
            SCOPED_TRACE("after a restart");
            c.check(Globals::playerStats);
        }
        // Start writes just the keys it is given, so on the same store the 95 HP saved by the
        // first case would reach the second, which expects 45 for hero 1.
        FreshStore();
    }
}

TEST_F(CheatsTest, TheStoreHoldsWhatTheCheatsSaveInItsOwnEncodings) {
    Start([](eng::KeyValueStore& s) { s.SetString("Gems", Indexed({5, 7, 9, 11, 13})); });
    OpenPanel();
    for (const char* b : {"cheats.gold", "cheats.gems", "cheats.equip", "cheats.artefacts", "cheats.doubleGold"})
        ASSERT_TRUE(Tap(b)) << b;
    // Opened while the game still runs, with no flush or shutdown by the test in between, so the
    // entries are there only if the cheats wrote them out themselves.
    eng::KeyValueStore reread(store->path());  // what reached the disk
    EXPECT_EQ(reread.GetString("Gold", ""), Indexed({50000, 50000, 50000, 50000}));
    EXPECT_EQ(reread.GetString("Gems", ""), Indexed({105, 7, 9, 11, 13}));
    EXPECT_EQ(FromIndexed(reread.GetString("EquipmentLevels", "")), std::vector<int>(96, 1));
    // Builds 23 groups of three digits in place; gold, gems and equipment levels use six per
    // entry.
    EXPECT_EQ(reread.GetString("Artefacts", ""), [] {
        std::string s;
        for (int i = 0; i < 23; ++i) s += "001";
        return s;
    }());
    EXPECT_EQ(reread.GetInt("DoubleGold", 0), 1);
}

TEST_F(CheatsTest, TheMenuShowsWhatACheatGave) {
    Start();
    OpenPanel();
    ASSERT_TRUE(Tap("cheats.gold"));
    ASSERT_TRUE(Tap("cheats.gems"));
    // Read while the panel is still open and without a restart, so the menu's texts have to follow
    // the record straight away.
    EXPECT_EQ(MainMenu::instance->goldText->text(), "50,000");
    EXPECT_EQ(MainMenu::instance->gemsText->text(), "100");
}

// The switch goes through the selected hero's own list of each kind.
TEST_F(CheatsTest, SwitchEquipmentTakesTheNextItemOfTheHerosOwnList) {
    struct Case {
        const char* name;
        int hero;
        std::function<void(eng::KeyValueStore&)> entries;
        std::vector<uint8_t> before, after;  // weapon, armour, helmet, shield of that hero
        bool refused;                        // a kind the hero has no item of
    };
    // Makes an entries function that dresses one hero, then unlocks and selects him. The text has
    // three digits for each of the four heroes, so weapon 22 on hero 1 gives "022000000000". The
    // inner function copies its values, because it is called long after this one has returned.
    auto wearing = [](int hero, int weapon, int armour, int helmet, int shield) {
        return [=](eng::KeyValueStore& s) {
            auto slots = [hero](int v) {
                std::string text;
                for (int h = 1; h <= 4; ++h) {
                    const std::string d = std::to_string(h == hero ? v : 0);
                    text += std::string(3 - d.size(), '0') + d;
                }
                return text;
            };
            s.SetString("EquippedWeapon", slots(weapon));
            s.SetString("EquippedArmor", slots(armour));
            s.SetString("EquippedHelmet", slots(helmet));
            s.SetString("EquippedShield", slots(shield));
            s.SetInt("UnlockedCharacter" + std::to_string(hero), 1);
            s.SetInt("Character", hero);
        };
    };
    // Item numbers start at 1, and 0 means an empty slot. Hero 1's weapons begin at 17 and end at
    // 22: 17 moves on to 18, 22 goes back to 17, and 41, which is not on his list, also gives 17.
    const Case cases[] = {
        {"the starting kit: the next, or the first for an empty slot", 1, nullptr, {17, 1, 0, 0}, {18, 2, 7, 12}, false},
        {"the last of each list wraps to its first", 1, wearing(1, 22, 6, 11, 16), {22, 6, 11, 16}, {17, 1, 7, 12}, false},
        {"another hero's item counts as none of his own", 1, wearing(1, 41, 23, 35, 29), {41, 23, 35, 29},
         {17, 1, 7, 12}, false},
        {"a hero without shields keeps his shield slot", 3, wearing(3, 64, 47, 58, 0), {64, 47, 58, 0}, {65, 48, 59, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows over the whole test, so a refusal left from an earlier case would
        // otherwise count for this one.
        log.clear();
        Start(c.entries);
        const PlayerStats& p = Globals::playerStats;
        const size_t h = static_cast<size_t>(c.hero - 1);
        // Reads the global record at the time of the call, so the same function serves before the
        // tap, after it and after the restart.
        auto worn = [&] { return std::vector<uint8_t>{p.equippedWeapon[h], p.equippedArmor[h], p.equippedHelmet[h], p.equippedShield[h]}; };
        ASSERT_EQ(worn(), c.before);
        const std::string storedWeapons = StoredString("EquippedWeapon");
        OpenPanel();
        ASSERT_TRUE(Tap("cheats.switchEquipment"));
        EXPECT_EQ(worn(), c.after);
        EXPECT_EQ(StoredString("EquippedWeapon"), storedWeapons) << "the switch is not saved";
        // The previews show the new items; an empty slot shows nothing.
        const CHEATS* cheats = CHEATS::instance;
        const korvun::EquipmentManager* em = korvun::EquipmentManager::instance;
        const std::vector<eng::Image*> previews{cheats->SlotWeapon, cheats->SlotArmor, cheats->SlotHelmet, cheats->SlotShield};
        for (size_t i = 0; i < previews.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(previews[i]->enabled(), c.after[i] != 0);
            if (c.after[i] != 0) {
                // The manager's list counts from 0 and items from 1, so item 18 is found at
                // position 17. The check for 0 above keeps an empty slot from reaching this
                // subtraction.
                EXPECT_EQ(previews[i]->sprite().name, em->equipment[c.after[i] - 1u]->EquipmentSprite.name);
            }
        }
        EXPECT_EQ(Logged("has no shield to switch to"), c.refused);
        Restart();
        EXPECT_EQ(worn(), c.before) << "a restart brings back what was saved";
        FreshStore();
    }
}

TEST(CheatsNextEquipmentTest, TheItemAfterTheWornOneOrTheFirst) {
    auto item = [](int index) {
        korvun::Equipment e;
        e.index = index;
        return e;
    };
    korvun::Equipment a = item(3), b = item(5), c = item(9), stranger = item(7), twinOfA = item(3);
    const std::vector<korvun::Equipment*> list{&a, &b, &c};
    struct Case {
        const char* name;
        std::vector<korvun::Equipment*> list;
        const korvun::Equipment* worn;
        const korvun::Equipment* next;
    };
    // The stranger's index 7 lies between 5 and 9 and still leads to the first item, not to 9: the
    // search wants an equal index and does not look for the next higher one. An empty list gives
    // null even with something worn, so a caller has to be ready for that.
    const Case cases[] = {
        {"the next one", list, &a, &b},
        {"the next one again", list, &b, &c},
        {"the last wraps to the first", list, &c, &a},
        {"nothing worn", list, nullptr, &a},
        {"an item not in the list", list, &stranger, &a},
        {"matched by index, not by object", list, &twinOfA, &b},
        {"a list of one", {&b}, &b, &b},
        {"an empty list gives none", {}, &a, nullptr},
    };
    for (const Case& k : cases) EXPECT_EQ(CHEATS::FindNextEquipment(k.list, 1, k.worn), k.next) << k.name;
}

TEST_F(CheatsTest, TheTestModeSwitchFollowsTheRunAndIsNotSaved) {
    Start();
    OpenPanel();
    const std::vector<std::string> keysBefore = game->store().Keys();
    ASSERT_TRUE(Tap("cheats.testMode"));
    EXPECT_TRUE(Globals::TestMode);
    // A switch saved under a key of its own would make the two lists differ.
    EXPECT_EQ(game->store().Keys(), keysBefore);
    ASSERT_TRUE(Tap("cheats.close"));
    Run(0.6f);
    // The panel opened again shows the switch as the run has it.
    OpenPanel();
    EXPECT_TRUE(CHEATS::instance->TestModeToggle->isOn());
    ASSERT_TRUE(Tap("cheats.testMode"));
    EXPECT_FALSE(Globals::TestMode);
    // Switched on once more, so that the false after the restart comes from the new start and not
    // from the tap before.
    ASSERT_TRUE(Tap("cheats.testMode"));
    Restart();
    EXPECT_FALSE(Globals::TestMode) << "a new start plays full dungeons";
}

// The codes file is fetched once, when its window first comes up, and only its size is logged.
TEST_F(CheatsTest, TheCodesFileIsFetchedOnceAndOnlyItsSizeLogged) {
    Start();
    OpenPanel();
    const RewardCodes* rc = CHEATS::instance->rewardCodes;
    EXPECT_EQ(rc->status(), RewardCodes::Status::idle);
    EXPECT_EQ(transport.inFlight(), 0u) << "nothing is fetched before the window comes up";
    ASSERT_TRUE(Tap("cheats.codes"));
    EXPECT_EQ(transport.inFlight(), 1u);
    Run(0.5f);
    EXPECT_EQ(rc->status(), RewardCodes::Status::received);
    EXPECT_EQ(rc->receivedBytes(), std::string(kCodesBody).size());
    EXPECT_TRUE(Logged("codes: YES: " + std::to_string(std::string(kCodesBody).size()) + " bytes"));
    // Looks for the start of the code and for the name of the JSON field, so a line with a parsed
    // code fails as well as one with the raw answer.
    for (const std::string& l : log) {
        EXPECT_EQ(l.find("KORVUN-7Q2X"), std::string::npos) << l;
        EXPECT_EQ(l.find("codes\":"), std::string::npos) << l;
    }
    ASSERT_TRUE(Tap("codes.close"));
    Run(0.6f);
    ASSERT_TRUE(Tap("cheats.codes"));
    // Read at the same moment after the tap as the first time, when the count was 1, so a second
    // request would show here.
    EXPECT_EQ(transport.inFlight(), 0u) << "one request per start";
    EXPECT_TRUE(rc->shown());
}

TEST_F(CheatsTest, AFailedCodesRequestSaysWhyAndNothingElse) {
    struct Case {
        const char* name;
        Answer answer;
        const char* logged;
    };
    // Two of the answers carry a code in their body, which must stay out of the log even on
    // failure. The large one has one byte more than the limit before its code even begins. For the
    // lost connection just the start of the line is fixed, as the reason after it may vary.
    const Case cases[] = {
        {"not found", {Result::Success, 404, "no such file, but KORVUN-7Q2X", 2}, "codes: NO: HTTP 404"},
        {"no connection", {Result::ConnectionError, 0, "", 2}, "codes: NO:"},
        {"too large", {Result::Success, 200, std::string(eng::Http::kFeedMaxBytes + 1, 'K') + "KORVUN-7Q2X", 2},
         "codes: NO: answer over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport.SetAnswer(codes, c.answer);
        log.clear();
        // Builds a new session for every case, which is needed because the codes file is requested
        // once per start. The store can stay, since this test uses no cheat that changes the
        // record.
        Start();
        OpenPanel();
        ASSERT_TRUE(Tap("cheats.codes"));
        Run(0.5f);
        EXPECT_EQ(CHEATS::instance->rewardCodes->status(), RewardCodes::Status::failed);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_FALSE(Logged("YES"));
        EXPECT_FALSE(Logged("KORVUN-7Q2X"));
    }
}

TEST_F(CheatsTest, WithoutAFileServerTheCodesWindowSendsNothing) {
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(data.path() + "/settings.json"));
    settings["fileServer"] = "";
    std::ofstream(data.path() + "/settings.json") << settings.dump();
    Start();
    CHEATS::instance->ShowCodes();  // the panel itself is out of reach without a server
    Run(0.5f);
    // The two counts below would also be 0 after a request that had already been answered; this
    // status is what shows that none was sent.
    EXPECT_EQ(CHEATS::instance->rewardCodes->status(), RewardCodes::Status::noAddress);
    EXPECT_EQ(transport.inFlight(), 0u);
    EXPECT_EQ(eng::Http::ActiveCount(), 0u);
}

}  // namespace

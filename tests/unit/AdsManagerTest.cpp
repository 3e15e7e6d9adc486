/*
 * Checks how AdsManager passes an advert's outcome from the service to the caller who asked for
 * it. Make builds a scene with one manager over a chosen service, WatchAdd starts a request with a
 * callback, usually from Record, and the outcome lands in heard. The service is either a house
 * advert, driven by Tick and Close, or a scripted one whose reports the test sends itself through
 * the listener. The cases cover refusals, repeated reports, a request from within a callback, a
 * scene replaced while an advert shows, and the settings switch.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <string>
#include <vector>

#include "engine/platform/Adverts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Session.h"
#include "game/core/Settings.h"
#include "game/online/AdsManager.h"
#include "TestSupport.h"

namespace {

using korvun::AdsManager;
using Result = AdsManager::ShowResult;
using Outcome = eng::AdvertListener::Outcome;

// A service that shows whatever is asked and reports only what the test makes it report.
struct ScriptedAdverts final : eng::AdvertService {
    // Set by SetListener; the tests call it directly to play the service's part.
    eng::AdvertListener* heardBy = nullptr;
    bool ready = true;
    int shown = 0;
    bool IsSupported() const override { return true; }
    void Initialize(const std::string&, bool) override {}
    void SetListener(eng::AdvertListener* l) override { heardBy = l; }
    eng::AdvertListener* listener() const override { return heardBy; }
    bool IsReady(const std::string&) const override { return ready; }
    void Show(const std::string&) override { ++shown; }
};

// One gateway over a service of the test's own, in a bare scene.
struct AdsFixture : ::testing::Test {
    // The services outlive the session, as the platform's do the game.
    std::list<eng::HouseAdverts> houses;
    // Members are destroyed in reverse order, so the session goes first while this service and the
    // houses still exist. Adding to the list of houses leaves the earlier ones at their addresses,
    // which managers were given as pointers.
    ScriptedAdverts service;
    eng::Session session;
    std::vector<Result> heard;  // every outcome a caller was told, in order

    // Loads scene 0 anew on each call, so a manager from an earlier call is gone and its pointer
    // must not be used again. The object is inactive while the component is added, so that
    // switchedOff is set before the manager becomes active.
    AdsManager* Make(eng::AdvertService* service, bool switchedOff = false) {
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
        eng::Scene* scene = session.LoadScene(0);
        AdsManager* ads = nullptr;
        eng::GameObject* obj = scene->CreateRoot("Ads");
        obj->SetActive(false);
        ads = obj->AddComponent<AdsManager>(service);
        ads->switchedOff = switchedOff;
        obj->SetActive(true);
        return ads;
    }
    AdsManager::OnAdFinished Record() {
        return [this](Result r) { heard.push_back(r); };
    }
};

TEST_F(AdsFixture, TheHouseAdvertEndsFinishedSkippedOrFailedAndReportsOnce) {
    enum class Act { RunOut, CloseEarly, CloseAtEnd, None };
    struct Case {
        const char* name;
        bool houseOn;
        bool switchedOff;
        Act act;
        bool shows;
        Result outcome;
    };
    const Case cases[] = {
        {"runs out", true, false, Act::RunOut, true, Result::Finished},
        {"closed early", true, false, Act::CloseEarly, true, Result::Skipped},
        {"closed when run out", true, false, Act::CloseAtEnd, true, Result::Finished},
        {"switched off in the settings", true, true, Act::None, false, Result::Failed},
        {"service switched off", false, false, Act::None, false, Result::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        eng::HouseAdverts& house = houses.emplace_back();
        house.SetEnabled(c.houseOn);
        AdsManager* ads = Make(&house, c.switchedOff);
        EXPECT_EQ(ads->IsReady(ads->myPlacementId), c.shows);
        ads->WatchAdd(Record());
        EXPECT_EQ(ads->showing(), c.shows);
        EXPECT_EQ(house.showing(), c.shows);
        if (c.shows) {
            EXPECT_TRUE(heard.empty());  // nothing until the advert ends
            EXPECT_FALSE(ads->IsReady(ads->myPlacementId));
            EXPECT_FLOAT_EQ(house.countDown(), eng::HouseAdverts::kDefaultLength);
        }
        switch (c.act) {
            case Act::RunOut:
                // Stops 0.01 s short of the end, where nothing may be reported yet; the next 0.02
                // s pass the end by 0.01 s.
                house.Tick(eng::HouseAdverts::kDefaultLength - 0.01f);
                EXPECT_TRUE(heard.empty());
                house.Tick(0.02f);
                break;
            case Act::CloseEarly:
                house.Tick(1.0f);
                house.Close();
                break;
            case Act::CloseAtEnd:
                house.Tick(eng::HouseAdverts::kDefaultLength);
                // The full length has already run, so closing now must not turn Finished into
                // Skipped.
                house.Close();
                break;
            case Act::None: break;
        }
        house.Tick(10.0f);
        house.Close();  // nothing showing any more: no second report
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.outcome);
        EXPECT_EQ(ads->lastOutcome(), c.outcome);
        EXPECT_FALSE(ads->showing());
        // Once the advert is over the placement is ready again, unless the service or the manager
        // was switched off.
        EXPECT_EQ(ads->IsReady(ads->myPlacementId), c.houseOn && !c.switchedOff);
    }
}

TEST_F(AdsFixture, WithoutAServiceEveryRequestFailsAtOnce) {
    AdsManager* ads = Make(nullptr);
    ads->service = nullptr;  // the null platform's own is not wanted here
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
    ads->WatchAdd(Record());
    EXPECT_EQ(heard, std::vector<Result>{Result::Failed});
    EXPECT_FALSE(ads->showing());
    ads->WatchAdd(nullptr);  // no callback: nothing to call, nothing left waiting
    EXPECT_FALSE(ads->showing());
}

TEST_F(AdsFixture, ASecondRequestWhileOneShowsIsRefusedAndTheFirstCallerStillHears) {
    eng::HouseAdverts& house = houses.emplace_back();
    AdsManager* ads = Make(&house);
    std::vector<Result> first;
    ads->WatchAdd([&first](Result r) { first.push_back(r); });
    ads->WatchAdd(Record());
    EXPECT_EQ(heard, std::vector<Result>{Result::Failed});  // refused at once
    EXPECT_TRUE(ads->showing());
    EXPECT_TRUE(house.showing());
    house.Close();
    EXPECT_EQ(first, std::vector<Result>{Result::Skipped});
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AdsFixture, TheServiceReportsAreTakenOncePerRequest) {
    AdsManager* ads = Make(&service);
    ASSERT_EQ(service.heardBy, ads);

    // Reports with no request out call nothing.
    service.heardBy->OnAdsDidError("no fill");
    service.heardBy->OnAdsDidFinish("rewardedVideo", Outcome::Finished);
    EXPECT_TRUE(heard.empty());
    // lastOutcome stays empty until a request has ended; reports that belong to none do not fill
    // it.
    EXPECT_FALSE(ads->lastOutcome());

    // An error, then a finish for the same advert: one report, the error's.
    ads->WatchAdd(Record());
    EXPECT_EQ(service.shown, 1);
    service.heardBy->OnAdsReady("rewardedVideo");
    service.heardBy->OnAdsDidStart("rewardedVideo");
    EXPECT_TRUE(heard.empty());
    service.heardBy->OnAdsDidError("playback broke");
    service.heardBy->OnAdsDidFinish("rewardedVideo", Outcome::Finished);
    EXPECT_EQ(heard, std::vector<Result>{Result::Failed});

    // Each of the service's outcomes reaches the caller as it is.
    for (Outcome o : {Outcome::Failed, Outcome::Skipped, Outcome::Finished}) {
        heard.clear();
        ads->WatchAdd(Record());
        service.heardBy->OnAdsDidFinish("rewardedVideo", o);
        service.heardBy->OnAdsDidFinish("rewardedVideo", o);
        // The cast goes by number, so Outcome and ShowResult must keep the same value for the same
        // outcome.
        EXPECT_EQ(heard, std::vector<Result>{static_cast<Result>(static_cast<int>(o))});
    }

    // Not ready: failed at once, the service is not asked to show.
    heard.clear();
    service.ready = false;
    const int shownBefore = service.shown;
    ads->WatchAdd(Record());
    EXPECT_EQ(heard, std::vector<Result>{Result::Failed});
    EXPECT_EQ(service.shown, shownBefore);
}

TEST_F(AdsFixture, ACallerMayAskForTheNextAdvertFromItsCallback) {
    eng::HouseAdverts& house = houses.emplace_back();
    AdsManager* ads = Make(&house);
    // The finished request has to be cleared before its callback runs, or this inner request would
    // be refused as a second one and heard would gain a Failed.
    ads->WatchAdd([&](Result r) {
        heard.push_back(r);
        ads->WatchAdd(Record());
    });
    // One tick runs a second past the end, yet the advert started inside it is still up
    // afterwards: the surplus does not end it.
    house.Tick(eng::HouseAdverts::kDefaultLength + 1);
    EXPECT_EQ(heard, std::vector<Result>{Result::Finished});
    ASSERT_TRUE(house.showing());  // the second advert runs
    EXPECT_TRUE(ads->showing());
    house.Close();
    EXPECT_EQ(heard, (std::vector<Result>{Result::Finished, Result::Skipped}));
}

TEST_F(AdsFixture, AGameThatGoesWithItsAdvertUpLeavesTheServiceReady) {
    eng::HouseAdverts& house = houses.emplace_back();
    Make(&house)->WatchAdd(Record());
    ASSERT_TRUE(house.showing());
    AdsManager* next = Make(&house);  // the scene is built anew
    EXPECT_TRUE(heard.empty());       // the gone caller is not called
    // The old manager's end takes its advert down without a report; otherwise the service would
    // still be busy for the next one.
    EXPECT_FALSE(house.showing());
    EXPECT_TRUE(next->IsReady(next->myPlacementId));
    next->WatchAdd(Record());
    house.Close();
    EXPECT_EQ(heard, std::vector<Result>{Result::Skipped});
}

// "adverts" in the settings file: "off" switches them off; anything but on/off is logged and
// leaves them on.
TEST_F(AdsFixture, TheSettingsSwitchAdvertsOff) {
    testing_support::TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    struct Case {
        const char* value;
        bool ready;
    };
    // Each value is raw JSON, so the strings carry their own quotes and 3 is a value of the wrong
    // type.
    for (const Case& c : {Case{"\"off\"", false}, Case{"\"on\"", true}, Case{"\"sometimes\"", true}, Case{"3", true}}) {
        SCOPED_TRACE(c.value);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before Load reads it.
        std::ofstream(file) << "{\"adverts\": " << c.value << "}";
        korvun::Settings::Load(file);
        heard.clear();
        // switchedOff stays false here, so a refusal comes from the settings alone.
        AdsManager* ads = Make(&houses.emplace_back());
        EXPECT_EQ(ads->IsReady(ads->myPlacementId), c.ready);
        ads->WatchAdd(Record());
        if (c.ready) {
            EXPECT_TRUE(ads->showing());
            houses.back().Close();
        }
        EXPECT_EQ(heard, std::vector<Result>{c.ready ? Result::Skipped : Result::Failed});
    }
    // The loaded settings outlive the fixture, so the shipped ones are put back for tests that
    // follow in this process.
    korvun::Settings::Load(std::string(KORVUN_SOURCE_DATA_DIR) + "/settings.json");
}

}  // namespace

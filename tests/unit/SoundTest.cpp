/*
 * Tests sound from the game's SoundManager down to the synthesiser, the track sequencer and the
 * sound bank. The manager tests run a game session on a recording device, which notes the clip,
 * volume and pitch of each shot, and step game time to see which players are still sounding. The
 * engine tests need no game: they read effects and tracks from JSON, render them to samples and
 * check length, loudness, repeatability and the field named in an error. Shipped data is read from
 * the source tree, so a bad edit to sounds.json can fail here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/platform/DataReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"
#include "engine/time/Time.h"
#include "game/audio/SoundManager.h"
#include "game/core/Globals.h"
#include "game/scenes/GameSession.h"
#include "RecordingAudioDevice.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::SoundManager;
using testing_support::TempDir;

const std::string kData = KORVUN_SOURCE_DATA_DIR;

using RecordingDevice = testing_support::RecordingAudioDevice;

using testing_support::StepSeconds;

// The game scene on the recording device, just initialised (the first music check is 3 s away).
struct SoundManagerTest : ::testing::Test {
    TempDir dir;
    RecordingDevice device;
    std::unique_ptr<korvun::GameSession> game;
    SoundManager* sm = nullptr;

    void SetUp() override {
        eng::AudioDevice::Install(&device);
        Start();
    }
    // Separate from SetUp so that a test can load the game again from the same directory. Such a
    // test must call game.reset() first, because make_unique builds the new session before the
    // assignment would drop the old one. Shots made during start-up are cleared, so indexes into
    // device.shots count from the test's own first call.
    void Start() {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 1));
        game->Step();
        sm = SoundManager::instance;
        ASSERT_NE(sm, nullptr);
        ASSERT_TRUE(sm->initialised);
        device.shots.clear();
    }
    void TearDown() override {
        // The session goes first, while the device its players use is still installed. The device
        // is a member of the fixture, so it must be uninstalled before the fixture dies.
        game.reset();
        eng::AudioDevice::Install(nullptr);
    }
    eng::Session& session() { return game->session(); }
    std::vector<eng::AudioSource*> effectPlayers() const {
        return {sm->UIaudioSource, sm->audioSourceOther1, sm->audioSourceOther2, sm->audioSourceVarPitch,
                sm->locationEnableAudioS};
    }
};

TEST_F(SoundManagerTest, SceneHandsOverEveryPlayerAndClip) {
    for (auto* p : effectPlayers()) EXPECT_NE(p, nullptr);
    EXPECT_NE(sm->musicAudioSource, nullptr);
    for (const auto& [name, field] : SoundManager::ClipFields()) EXPECT_NE(sm->*field, nullptr) << name;
    EXPECT_EQ(sm->soundHitMonster.size(), 3u);
    EXPECT_GE(sm->musicClips.size(), 3u);
}

TEST_F(SoundManagerTest, WithSoundsOffNoEffectSoundsButMusicGoesOn) {
    Globals::playerStats.sounds = false;
    Globals::playerStats.music = true;
    SoundManager& m = *sm;
    // Calls without arguments sit in this table; three that take some follow it. A new effect
    // method has to be added by hand, or the sounds switch goes untested for it.
    const std::function<void()> ops[] = {
        [&] { m.PlayUITapSound(); },
        [&] { m.PlaySoundTutorial(); },
        [&] { m.PlayImpSound(); },
        [&] { m.PlaySoundHi(); },
        [&] { m.PlaySoundWizardCough(); },
        [&] { m.PlaySoundWell(); },
        [&] { m.PlaySoundFountain(); },
        [&] { m.PlaySoundCalculations(); },
        [&] { m.PlaySoundLocationEnable(); },
        [&] { m.PlaySoundLocationLeft(); },
        [&] { m.PlaySoundLocationLocked(); },
        [&] { m.PlaySoundPickChest(); },
        [&] { m.PlaySoundPickGold(); },
        [&] { m.PlaySoundPickGems(); },
        [&] { m.PlaySoundPickPotion(); },
        [&] { m.PlaySoundPickSomething(); },
        [&] { m.PlaySoundPickTreasure(); },
        [&] { m.PlaySoundPickCrate(); },
        [&] { m.PlaySoundPickKey(); },
        [&] { m.PlaySoundChangeSector(); },
        [&] { m.PlaySoundDialogStarter(); },
        [&] { m.PlaySoundChest(); },
        [&] { m.PlaySoundLightningStun(); },
        [&] { m.PlaySoundLightningCritical(); },
        [&] { m.PlaySoundEquip(); },
        [&] { m.PlaySoundUpgrade(); },
        [&] { m.PlaySoundLevelUp(); },
        [&] { m.PlaySoundSparkle(); },
        [&] { m.PlayEating(); },
        [&] { m.PlaySoundHealth(); },
        [&] { m.PlaySoundInvincible(); },
        [&] { m.PlaySoundNewQuest(); },
        [&] { m.PlaySoundQuestProgress(); },
        [&] { m.PlaySoundGameOver(); },
        [&] { m.PlaySoundRevive(); },
        [&] { m.PlaySoundBlock(); },
        [&] { m.PlaySoundPlayerDied(); },
        [&] { m.PlaySoundArtefactFired(); }};
    for (const auto& op : ops) op();
    sm->PlaySoundDoorOpen("");
    sm->PlaySoundHit("", 1);
    sm->PlayOtherSound("soundExplosion");
    EXPECT_TRUE(device.shots.empty());
    for (auto* p : effectPlayers()) EXPECT_FALSE(p->isPlaying());
    // The music check runs on its own 3 s after Init.
    StepSeconds(session(), 3.1f);
    EXPECT_TRUE(sm->musicAudioSource->isPlaying());
}

// Ten seconds is long enough for more than one music check to come due. ToggleMusic does not wait
// for a check: the player's state is read straight after the call, with no step between.
TEST_F(SoundManagerTest, WithMusicOffTheCheckNeverStartsATrackAndSwitchingOnStartsOneAtOnce) {
    Globals::playerStats.music = false;
    StepSeconds(session(), 10);
    EXPECT_FALSE(sm->musicAudioSource->isPlaying());
    sm->ToggleMusic();
    EXPECT_TRUE(Globals::playerStats.music);
    EXPECT_TRUE(sm->musicAudioSource->isPlaying());
    sm->ToggleMusic();
    EXPECT_FALSE(sm->musicAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, MusicResumesAfterBeingStoppedByAnythingButTheSwitch) {
    StepSeconds(session(), 3.1f);
    ASSERT_TRUE(sm->musicAudioSource->isPlaying());
    // StopMusic leaves the setting on, so a later check starts a track again. The first check
    // comes at 3 s; by 6.2 s the next has passed as well.
    sm->StopMusic();
    EXPECT_FALSE(sm->musicAudioSource->isPlaying());
    StepSeconds(session(), 3.1f);
    EXPECT_TRUE(sm->musicAudioSource->isPlaying());
}

// Effects of known lengths show which player each one took.
TEST_F(SoundManagerTest, TwoEffectsInAFrameUseBothGeneralPlayersAndAThirdJoinsTheSecond) {
    // The numbers are the sample rate and the frame count: 22050 / 22050 is 1 s, 4410 / 22050 is
    // 0.2 s and 13230 / 22050 is 0.6 s.
    sm->soundChest = std::make_shared<const eng::AudioClip>(eng::AudioClip::LengthOnly("long", 22050, 22050));
    sm->soundHi = std::make_shared<const eng::AudioClip>(eng::AudioClip::LengthOnly("short", 22050, 4410));
    sm->soundEquip = std::make_shared<const eng::AudioClip>(eng::AudioClip::LengthOnly("medium", 22050, 13230));
    sm->PlaySoundChest();
    EXPECT_TRUE(sm->audioSourceOther1->isPlaying());
    EXPECT_FALSE(sm->audioSourceOther2->isPlaying());
    sm->PlaySoundHi();
    EXPECT_TRUE(sm->audioSourceOther2->isPlaying());
    // With both players busy the second is handed out again, so the 0.6 s clip joins the 0.2 s one
    // there. At 0.4 s both still sound, at 0.7 s just the first, and at 1.1 s neither, after which
    // the first is offered again.
    EXPECT_EQ(sm->audioSourceOther(), sm->audioSourceOther2);
    sm->PlaySoundEquip();
    StepSeconds(session(), 0.4f);  // "short" is over; "medium" keeps the second player going
    EXPECT_TRUE(sm->audioSourceOther1->isPlaying());
    EXPECT_TRUE(sm->audioSourceOther2->isPlaying());
    StepSeconds(session(), 0.3f);
    EXPECT_TRUE(sm->audioSourceOther1->isPlaying());
    EXPECT_FALSE(sm->audioSourceOther2->isPlaying());
    StepSeconds(session(), 0.4f);
    EXPECT_FALSE(sm->audioSourceOther1->isPlaying());
    EXPECT_EQ(sm->audioSourceOther(), sm->audioSourceOther1);
}

// The volume argument counts only when a clip is named. Twenty calls without one pass 2 yet play
// at 0.55, with a clip from the soundHitMonster list and a pitch between 0.85 and 1.15; the named
// explosion plays at the 2 it was given.
TEST_F(SoundManagerTest, HitWithoutAClipPlaysAMonsterHitAtItsOwnVolume) {
    const std::vector<std::string> hits = eng::SoundBank::Shared().List("soundHitMonster");
    for (int i = 0; i < 20; ++i) sm->PlaySoundHit("", 2);
    sm->PlaySoundHit("soundExplosion", 2);
    ASSERT_EQ(device.shots.size(), 21u);
    for (int i = 0; i < 20; ++i) {
        const auto& s = device.shots[static_cast<size_t>(i)];
        EXPECT_NE(std::find(hits.begin(), hits.end(), s.clip), hits.end()) << s.clip;
        EXPECT_FLOAT_EQ(s.volume, 0.55f);
        EXPECT_GE(s.pitch, 0.85f);
        EXPECT_LE(s.pitch, 1.15f);
    }
    EXPECT_EQ(device.shots.back().clip, "soundExplosion");
    EXPECT_FLOAT_EQ(device.shots.back().volume, 2.0f);
}

// Heroes 3 and 4 share a clip. The pitch may vary from call to call, so it is checked against a
// range.
TEST_F(SoundManagerTest, DeathCryFollowsTheHero) {
    const std::pair<int, const char*> cases[] = {{1, "soundPlayerHitMale"},
                                                 {2, "soundPlayerHitFemale"},
                                                 {3, "soundPlayerHitNonHuman"},
                                                 {4, "soundPlayerHitNonHuman"}};
    for (const auto& [hero, clip] : cases) {
        Globals::playerStats.selectedChar = hero;
        device.shots.clear();
        sm->PlaySoundPlayerDied();
        ASSERT_EQ(device.shots.size(), 1u) << hero;
        EXPECT_EQ(device.shots[0].clip, clip) << hero;
        EXPECT_GE(device.shots[0].pitch, 0.65f);
        EXPECT_LE(device.shots[0].pitch, 1.2f);
    }
}

TEST_F(SoundManagerTest, VolumesPitchesAndFallbacksOfTheTable) {
    sm->PlaySoundPickGold();
    sm->PlaySoundLocationEnable();
    sm->PlaySoundUpgrade();
    sm->PlaySoundDoorOpen("noSuchClip");  // logged; the default door
    sm->PlaySoundArtefactFired();
    // Shots are recorded in call order, so entry 3 is the door. Its unknown name must still give a
    // shot, with the default clip; otherwise the count would be 4 and the indexes below would be
    // off.
    ASSERT_EQ(device.shots.size(), 5u);
    EXPECT_EQ(device.shots[0].clip, "soundPickGold");
    EXPECT_GE(device.shots[0].pitch, 0.7f);
    EXPECT_LE(device.shots[0].pitch, 1.3f);
    EXPECT_FLOAT_EQ(device.shots[1].volume, 0.6f);
    EXPECT_GE(device.shots[1].pitch, 0.8f);
    EXPECT_LE(device.shots[1].pitch, 1.2f);
    EXPECT_FLOAT_EQ(device.shots[2].volume, 1.3f);
    EXPECT_EQ(device.shots[3].clip, "soundDoorOpen");
    EXPECT_EQ(device.shots[4].clip, "soundArtefactFired");
    EXPECT_FLOAT_EQ(device.shots[4].volume, 0.65f);
    EXPECT_FLOAT_EQ(device.shots[4].pitch, 1.0f);
}

TEST_F(SoundManagerTest, SwitchesAreSavedAndSurviveAReload) {
    sm->ToggleSounds();
    sm->ToggleMusic();
    EXPECT_FALSE(Globals::playerStats.sounds);
    EXPECT_FALSE(Globals::playerStats.music);
    // The old session is closed before the new one opens on the same directory, so the settings
    // can reach the new one just through what was saved.
    game.reset();
    Start();
    EXPECT_FALSE(Globals::playerStats.sounds);
    EXPECT_FALSE(Globals::playerStats.music);
    StepSeconds(session(), 3.5f);
    EXPECT_FALSE(sm->musicAudioSource->isPlaying());
    // Switching sounds alone back on shows that the two settings are stored apart: music must stay
    // off after the second reload.
    sm->ToggleSounds();
    game.reset();
    Start();
    EXPECT_TRUE(Globals::playerStats.sounds);
    EXPECT_FALSE(Globals::playerStats.music);
}

// ---- Engine pieces ----

struct AudioSourceTest : ::testing::Test {
    eng::Session session;
    eng::Scene* scene = nullptr;
    eng::AudioSource* source = nullptr;
    // The builder passed to RegisterScene fills in scene and source when the scene is made, so
    // both stay null until then. They point into the session and must not be used after it.
    void SetUp() override {
        session.RegisterScene(0, "Audio", [this](eng::Scene& s) {
            scene = &s;
            source = s.CreateRoot("Player")->AddComponent<eng::AudioSource>();
        });
        session.LoadScene(0);
        session.Step();
    }
};

// The silent device keeps a clip "sounding" for its length over the pitch.
TEST_F(AudioSourceTest, PlayingLastsTheClipsLengthOverThePitch) {
    // At pitch 2 the one-second clip lasts 0.5 s: still playing at 0.45 s, over at 0.55 s.
    auto second = std::make_shared<const eng::AudioClip>(eng::AudioClip::LengthOnly("one second", 22050, 22050));
    source->SetPitch(2);
    source->PlayOneShot(second);
    StepSeconds(session, 0.45f);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(session, 0.1f);
    EXPECT_FALSE(source->isPlaying());
    // A pitch change bends what is sounding too.
    source->SetPitch(1);
    source->PlayOneShot(second);
    // Half the clip is left after 0.5 s. At pitch 0.5 that half takes a full second, so it still
    // sounds 0.9 s later and has ended by 1.1 s.
    StepSeconds(session, 0.5f);
    source->SetPitch(0.5f);
    StepSeconds(session, 0.9f);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(session, 0.2f);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(second);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(second);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(second);  // a disabled player stays silent
    EXPECT_FALSE(source->isPlaying());
}

// Problems in the shipped file are added as failures one by one, and the map is returned even so.
// EXPECT is used because GoogleTest's ASSERT macros work only in functions returning void. The
// clip lists and the rate are read but not passed on.
std::map<std::string, eng::SynthEffect> ShippedEffects() {
    std::map<std::string, eng::SynthEffect> effects;
    std::map<std::string, std::vector<std::string>> lists;
    eng::DataReport report;
    int rate = 0;
    EXPECT_TRUE(eng::SoundBank::ReadEffects(eng::DataReader::Open(kData, "sounds.json", report), effects, lists, rate));
    for (const auto& e : report.lines()) ADD_FAILURE() << e;
    return effects;
}

// Gives the largest absolute sample, or 0 for an empty vector. The finite check is needed on its
// own: std::max(p, NaN) returns p, so a NaN would otherwise vanish and the peak would look normal.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) {
        EXPECT_TRUE(std::isfinite(v));
        p = std::max(p, std::fabs(v));
    }
    return p;
}

// Rendering the same effect twice must give identical samples, so nothing may carry over from one
// render to the next. The frame count is rounded up, which keeps a last partial frame.
TEST(SynthTest, ShippedEffectsAreDeterministicAudibleAndWithinFullScale) {
    const auto effects = ShippedEffects();
    EXPECT_GE(effects.size(), 40u);
    for (const auto& [name, effect] : effects) {
        const std::vector<float> a = eng::Synth::Render(effect), b = eng::Synth::Render(effect);
        EXPECT_EQ(a, b) << name;
        EXPECT_EQ(a.size(), static_cast<size_t>(std::ceil(effect.length() * eng::Synth::kDefaultRate))) << name;
        const float peak = Peak(a);
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.05f) << name << " is silent";
    }
    for (const auto& [name, field] : SoundManager::ClipFields()) EXPECT_TRUE(effects.count(name)) << name;
}

TEST(SynthTest, LoudPatchesStayWithinFullScaleAndNoiseFollowsItsSeed) {
    eng::SynthEffect loud;
    // The three waves become layers of one effect, each at full volume, so the limit is checked on
    // their mix and not on one wave alone.
    for (auto wave : {eng::SynthPatch::Wave::Square, eng::SynthPatch::Wave::Saw, eng::SynthPatch::Wave::Noise}) {
        eng::SynthPatch p;
        p.wave = wave;
        p.volume = 1;
        p.punch = 1;
        p.frequency = 80;
        p.lowPass = 10000;  // near Nyquist with high resonance: must not blow up
        p.resonance = 0.9f;
        loud.layers.push_back(p);
    }
    EXPECT_LE(Peak(eng::Synth::Render(loud)), 1.0f);

    eng::SynthPatch noise;
    noise.wave = eng::SynthPatch::Wave::Noise;
    eng::SynthPatch other = noise;
    other.seed = 2;
    EXPECT_NE(eng::Synth::Render(noise), eng::Synth::Render(other));
}

// Each text holds one mistake, and the reader must return false with exactly one report line.
// Paths count from 0, so layers[1].duty is in the second layer. A misspelt key such as frequncy is
// reported under its own name instead of being ignored.
TEST(SynthTest, BadParametersNameTheirField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"wave": "organ"})", "wave"},
        {R"({"attack": -1})", "attack"},
        {R"({"volume": 3})", "volume"},
        {R"({"frequncy": 440})", "frequncy"},
        {R"({"arpeggio": [[0.2, 2], [0.1, 3]]})", "arpeggio[1][0]"},  // a time before the one above
        {R"({"layers": [{"decay": 0.1}, {"duty": "half"}]})", "layers[1].duty"},
        {R"({"layers": []})", "layers"},
    };
    for (const auto& [text, field] : cases) {
        eng::SynthEffect e;
        eng::DataReport report;
        const eng::DataReader data("effect.json", text, report);
        EXPECT_FALSE(eng::Synth::ReadEffect(data.root(), e)) << text;
        ASSERT_EQ(report.size(), 1u) << text;
        // rfind with position 0 tests for a prefix, so the line must begin with, for example,
        // "effect.json: layers[1].duty: ".
        EXPECT_EQ(report.lines()[0].rfind(std::string("effect.json: ") + field + ": ", 0), 0u) << report.lines()[0];
    }
}

// Reads a track from its JSON; the report names the problems.
bool ReadSong(const nlohmann::json& j, eng::Song& song, eng::DataReport& report) {
    const eng::DataReader data("track.json", j.dump(), report);
    return eng::Song::Read(data.root(), song);
}

// Pattern A has eight steps in both voices; the bars add none. A dash or a dot starts no note, so
// the lead has three notes (C4, E4, G4) and the drum four hits.
nlohmann::json TinySong() {
    return nlohmann::json::parse(R"({
      "tempo": 120, "stepsPerBeat": 4,
      "instruments": { "lead": {"wave": "square", "decay": 0.2}, "drum": {"wave": "noise", "sustain": 0.01, "decay": 0.05} },
      "patterns": { "A": { "lead": "C4 - E4 . | G4 - - -", "drum": "x . x . | x . x ." } },
      "order": ["A", "A"] })");
}

TEST(SequencerTest, TracksReadNotesAndRenderTheSameInPartsAsWhole) {
    EXPECT_NEAR(eng::Song::NoteFrequency("A4"), 440.0f, 0.01f);
    EXPECT_NEAR(eng::Song::NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(eng::Song::NoteFrequency("Bb3"), eng::Song::NoteFrequency("A#3"), 0.001f);
    EXPECT_EQ(eng::Song::NoteFrequency("H4"), 0.0f);

    eng::Song song;
    eng::DataReport report;
    ASSERT_TRUE(ReadSong(TinySong(), song, report)) << report.lines().front();
    EXPECT_EQ(song.totalSteps(), 16);
    // At 120 beats a minute and 4 steps a beat, one step lasts 60 / 120 / 4 = 0.125 s. Pattern A
    // played twice is 16 steps, hence 2 s.
    EXPECT_DOUBLE_EQ(song.length(), 2.0);
    ASSERT_EQ(song.patterns[0].notes.size(), 7u);  // three notes, four hits
    const std::vector<float> whole = eng::Song::Render(song);
    EXPECT_EQ(whole.size(), song.frames(eng::Synth::kDefaultRate));
    EXPECT_LE(Peak(whole), 1.0f);
    // Next adds up to 777 frames to the vector and returns 0 at the end. Sound carried across a
    // part's edge must continue exactly, since the samples are compared for equality.
    eng::SongRenderer parts(song, eng::Synth::kDefaultRate);
    std::vector<float> pieced;
    while (parts.Next(pieced, 777) > 0) {
    }
    EXPECT_EQ(pieced, whole);
}

// Each edit breaks one thing in a fresh TinySong: an unknown note, a lead of 3 steps beside a drum
// of 8, an instrument or pattern that does not exist, a tempo of zero, a wave of the wrong type.
// Steps are counted from 1, entries of order from 0. The field is matched without a closing colon,
// so an expected text may run on into the message.
TEST(SequencerTest, BadTracksNameTheirField) {
    const std::pair<std::function<void(nlohmann::json&)>, const char*> cases[] = {
        {[](nlohmann::json& j) { j["patterns"]["A"]["lead"] = "C4 Q9"; }, "patterns.A.lead: step 2"},
        {[](nlohmann::json& j) { j["patterns"]["A"]["lead"] = "C4 - E4"; }, "patterns.A.lead"},
        {[](nlohmann::json& j) { j["patterns"]["A"]["bass"] = "C2"; }, "patterns.A.bass"},
        {[](nlohmann::json& j) { j["order"] = {"A", "B"}; }, "order[1]"},
        {[](nlohmann::json& j) { j["tempo"] = 0; }, "tempo"},
        {[](nlohmann::json& j) { j["instruments"]["lead"]["wave"] = 3; }, "instruments.lead.wave"},
    };
    for (const auto& [edit, field] : cases) {
        nlohmann::json j = TinySong();
        edit(j);
        eng::Song song;
        eng::DataReport report;
        EXPECT_FALSE(ReadSong(j, song, report)) << field;
        ASSERT_EQ(report.size(), 1u) << field;
        EXPECT_EQ(report.lines()[0].rfind(std::string("track.json: ") + field, 0), 0u) << report.lines()[0];
    }
}

// Deferred clips: nothing rendered until played, then part by part with the same samples.
TEST(SoundBankTest, TracksRenderOnFirstPlayInPartsAndOnlyTheLastStaysResident) {
    eng::SoundBank bank;
    ASSERT_TRUE(bank.Load(kData + "/sounds.json", kData + "/music", true));
    const auto tracks = bank.List("musicClips");
    ASSERT_GE(tracks.size(), 3u);
    for (const auto& t : tracks) EXPECT_TRUE(bank.HasTrack(t)) << t;
    // Loading renders nothing, so ready() is 0 at first. One Prepare finishes a short effect, but
    // gives just the opening part of a track; Continue then renders further parts until it returns
    // true.
    eng::ClipPtr gold = bank.Effect("soundPickGold");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->ready(), 0u);
    gold->Prepare();
    EXPECT_TRUE(gold->complete());
    EXPECT_EQ(bank.Effect("nothing of that name"), nullptr);

    eng::ClipPtr track = bank.Track(tracks[0]);
    ASSERT_TRUE(track);
    EXPECT_GE(track->length(), 30.0);
    EXPECT_LE(track->length(), 60.0);
    track->Prepare();
    EXPECT_GT(track->ready(), 0u);
    EXPECT_LT(track->ready(), track->frames());
    int parts = 0;
    while (!track->Continue()) ++parts;
    EXPECT_GT(parts, 10);
    // The first track is fully rendered at this point, so this is the bank's size with one whole
    // track. After two more tracks are fetched the total must stay within 3 x 2^20 = 3,145,728
    // bytes of it.
    const size_t oneTrack = bank.residentBytes();
    bank.Track(tracks[1]);
    bank.Track(tracks[2]);
    EXPECT_LT(bank.residentBytes(), oneTrack + (3u << 20));  // one track at a time: a few MB
}

}  // namespace

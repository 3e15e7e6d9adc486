/*
 * Sets up the game's controllers, then carries the player from the main menu into a dungeon and
 * back. Start runs Init, which shows the menu. StartGame and FinishGame darken the screen through
 * gameFader and leave the actual switch to a Continue method run by the fader's callback, so the
 * change happens unseen. Update reads the back key, so the component is disabled for the length of
 * a run.
 */
#include "game/flow/GameManager.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchTarget.h"
#include "engine/scene/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Session.h"
#include "engine/time/Time.h"
#include "game/audio/SoundManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/core/Settings.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/combat/Artefact.h"
#include "game/economy/ArtefactEquipping.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/ShopManager.h"
#include "game/economy/TreasureManager.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/LegalNotice.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SelectDungeon.h"
#include "game/ui/Tutorial.h"

namespace korvun {

void GameManager::Awake() {
    eng::Time::targetFrameRate = 60;
    // After a loading screen, Loading::StartGameScene enables this component instead, once its own
    // fade has ended.
    if (!Globals::usedLoadingScreen) SetEnabled(true);
}

void GameManager::Start() {
    // Loading::GoStart has already run LoadAll when the loading screen was used, so the record is
    // loaded here only without it.
    if (!Globals::usedLoadingScreen) {
        LoadSave::LoadAll();
        if (immortalsTemplate) _immortals = eng::Instantiate(immortalsTemplate, nullptr);
    }
    Init();
}

void GameManager::Update() {
    if (!eng::Input::GetBackKeyDown()) return;
    // A window without a close button (the legal notice) keeps the game: only the bare main
    // menu, whose own buttons would take a tap, quits.
    const MainMenu* menu = MainMenu::instance;
    if (!menu || !menu->isShown() || !menu->root) return;
    for (const auto& t : eng::Session::current()->TouchTargets()) {
        if (!t.takesTapAtCentre || !t.target->interactable) continue;
        // The tap target may sit deep below the menu, so its parents are climbed until the menu's
        // root turns up; a target belonging to another window never reaches it and does not quit.
        for (const eng::GameObject* o = t.target->gameObject(); o; o = o->parent())
            if (o == menu->root) {
                eng::Session::current()->Quit();
                return;
            }
    }
}

void GameManager::Init() {
    // Go applies alpha 1 at once, so the setup below starts behind a covered screen that clears
    // over one second.
    allScreenFader->Go(false, 1.0f, 1.0f);
    // Before anything reads the progress: each hero's area sets how far it goes.
    std::vector<int32_t> dungeons;
    for (const MenuArea& m : MainMenu::instance->menuAreas)
        dungeons.push_back(m.area ? static_cast<int32_t>(m.area->LocationDefinitions.size()) : 0);
    LoadSave::LimitFinishedDungeons(dungeons);
    EquipmentManager::instance->Init();
    // Takes the artefact count, so it follows EquipmentManager's Init; the artefacts are refreshed
    // after their equipping is loaded.
    ArtefactEquipping::Load(static_cast<int32_t>(EquipmentManager::instance->artefacts.size()));
    for (Artefact* a : EquipmentManager::instance->artefacts) a->Refresh();
    TreasureManager::instance->Init();
    Tutorial->Init();
    Player::instance->Init();
    ShopManager::instance->Init();
    SoundManager::instance->Init();
    LocalQuestManager::instance->Init();
    MainMenu::instance->Init();
    MainMenu::instance->Show();
    // selectedChar counts from 1, so hero 1 uses menuAreas[0]; a 0 would wrap to a huge index.
    Globals::actualMenuArea = &MainMenu::instance->menuAreas[static_cast<size_t>(Globals::playerStats.selectedChar - 1)];
    SelectDungeon::instance->Init();
    if (Globals::playerStats.LegalNoticeShown)
        MainMenu::instance->ShowFirstTutorial();
    else
        StartSequence(ShowLegalNoticeLater());
}

eng::Sequence GameManager::ShowLegalNoticeLater() {
    co_await eng::WaitReal(kLegalNoticeDelay);
    LegalNoticeWindow->Show();
}

// No count is kept: a single EnableInput undoes several DisableInput calls.
void GameManager::DisableInput() { allScreenFader->BlockInput(); }
void GameManager::EnableInput() { allScreenFader->UnblockInput(); }

void GameManager::StartGame(int _dungeonNumber, LocationDef* _locationDef) {
    // Stops Update, so the back key no longer quits during a run; ContinueFinishingGame enables it
    // again.
    SetEnabled(false);
    LoadSave::SaveSelectedCharacter();
    // These globals are written before the fade starts, so they stand by the time EnterDungeon is
    // called without arguments.
    Globals::actualMenuArea = &MainMenu::instance->menuAreas[static_cast<size_t>(Globals::playerStats.selectedChar - 1)];
    Globals::actualDungeon = _dungeonNumber;
    Globals::ActualLocationDef = _locationDef;
    MainMenu::instance->Hide();
    gameFader->Go(true, 1.0f, 0.5f, [this] { ContinueStartingGame(); });
}

// Runs at full darkness. The fader's image stays up afterwards, since an end alpha of 1 does not
// switch it off.
void GameManager::ContinueStartingGame() {
    InGameMenu::instance->ToggleInGameMenu(true);
    MainMenu::instance->HideItemsInDark();
    AreaManager::instance->EnterDungeon();
    FightManager::instance->fighting = false;
    FightManager::instance->showingGameOver = false;
}

void GameManager::FinishGame() { gameFader->Go(true, 1.0f, 0.5f, [this] { ContinueFinishingGame(); }); }

void GameManager::ContinueFinishingGame() {
    InGameMenu::instance->ToggleInGameMenu(false);
    AreaManager::instance->Deactivate();
    // Started from gameFader's own callback, which works because Fader::Update has already
    // switched itself off and taken the callback.
    gameFader->Go(false, 1.0f, 0.5f);
    SetEnabled(true);
    MainMenu::instance->Show();
}

void GameManager::OpenFacebook() { eng::UrlOpener::Open(Settings::Link("facebook")); }
void GameManager::OpenTwitter() { eng::UrlOpener::Open(Settings::Link("twitter")); }
void GameManager::OpenGooglePlay() { eng::UrlOpener::Open(Settings::Link("developerPage")); }
void GameManager::OpenGooglePlaySoK() { eng::UrlOpener::Open(Settings::Link("storePage")); }

}  // namespace korvun

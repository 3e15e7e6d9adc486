#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/flow/Fader.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Tutorial;
class LegalNotice;
struct LocationDef;

enum class GameState { mainMenu = 0, game = 1, gamePaused = 2 };

// The game flow: initialises the controllers and moves between the main menu and a dungeon.
// Enabled only while the main menu is up, where the back key quits.
class GameManager : public eng::Component, public SingleInstance<GameManager> {
public:
    using ScreenFadeFinished = Fader::ScreenFadeFinished;
    using EventMessageClosed = std::function<void()>;

    Fader* allScreenFader = nullptr;
    Fader* gameFader = nullptr;
    eng::Template immortalsTemplate;
    korvun::Tutorial* Tutorial = nullptr;
    LegalNotice* LegalNoticeWindow = nullptr;

    eng::GameObject* immortals() const { return _immortals; }
    void SetImmortals(eng::GameObject* obj) { _immortals = obj; }

    void DisableInput();
    void EnableInput();
    void StartGame(int _dungeonNumber, LocationDef* _locationDef);
    void FinishGame();
    void ContinueStartingGame();
    void ContinueFinishingGame();
    void Init();
    void CheckEventsAndStartGame(LocationDef*) {}
    void OpenFacebook();
    void OpenTwitter();
    void OpenGooglePlay();
    void OpenGooglePlaySoK();

    // The real-time delay before the legal notice, in seconds.
    static constexpr float kLegalNoticeDelay = 0.5f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    eng::Sequence ShowLegalNoticeLater();
    eng::GameObject* _immortals = nullptr;
};

}  // namespace korvun

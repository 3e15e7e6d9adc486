/*
 * Leads from program start to the game scene. GoStart loads the saved data, then a coroutine loads
 * scene 1 beside the running one. It waits for the opening fade, then for at least
 * loadingScreenDuration and for the loaded flag, before it darkens the screen and hands over to
 * GameManager.
 */
#include "game/flow/Loading.h"

#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/flow/Fader.h"
#include "game/flow/GameManager.h"
#include "game/core/Globals.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/Intro.h"

namespace korvun {

void Loading::Start() {
    if (LoadSave::GetInt("IntroPlayed", 0) != 0)
        GoStart();
    else
        intro->StartIntro();
}

void Loading::GoStart() {
    for (eng::GameObject* obj : LoadingStuff) obj->SetActive(true);
    LoadSave::LoadAll();
    // Set before scene 1 loads, because GameManager reads it in Awake and Start to skip its own
    // LoadAll.
    Globals::usedLoadingScreen = true;
    sceneNumber = 1;
    if (loadingWheel) loadingWheel->SetActive(true);
    faderStart->Go(false, 1.0f, 0.75f);
    StartSequence(LoadSequence());
}

eng::Sequence Loading::LoadSequence() {
    while (faderStart->enabled()) co_await eng::NextFrame();
    eng::Session* session = eng::Session::current();
    // Subscribed before the load starts, so the event cannot be missed.
    loadedToken_ = session->AddSceneLoaded([this](eng::Scene* s, eng::LoadSceneMode m) { LoadingSceneLoaded(s, m); });
    session->LoadSceneAsync(sceneNumber, eng::LoadSceneMode::Additive);
    co_await eng::Wait(loadingScreenDuration);
    while (!sceneLoaded) co_await eng::NextFrame();
    faderStart->Go(true, 1.0f, 0.75f, [this] { StartGameScene(); });
}

void Loading::LoadingSceneLoaded(eng::Scene*, eng::LoadSceneMode) {
    eng::Session::current()->RemoveSceneLoaded(loadedToken_);
    sceneLoaded = true;
}

void Loading::StartGameScene() {
    GameManager::instance->SetEnabled(true);
    eng::Session::current()->UnloadSceneAsync(0);
}

void LoadingProgress::Go(float _duration) {
    duration = _duration;
    t = 0;
    SetEnabled(true);
}

void LoadingProgress::Update() {
    // A duration of 0 puts t at exactly 1, which fills the bar; Finish needs t above 1 and so runs
    // one Update later.
    t += duration > 0 ? eng::Time::deltaTime / duration : 1.0f;
    if (progressBar) progressBar->SetFillAmount(t);
    if (t > 1) Finish();
}

void LoadingProgress::Finish() {
    if (progressBar) progressBar->SetFillAmount(1);
    SetEnabled(false);
}

}  // namespace korvun

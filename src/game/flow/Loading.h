#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Session.h"

namespace eng {
class Image;
}

namespace korvun {

class Fader;
class Intro;
class LoadingProgress;

// The loading screen of scene 0: loads the record and the game scene behind a fade.
class Loading : public eng::Component {
public:
    Fader* faderStart = nullptr;
    Intro* intro = nullptr;
    LoadingProgress* loadingProgress = nullptr;
    eng::GameObject* loadingWheel = nullptr;
    float loadingScreenDuration = 2.0f;
    std::vector<eng::GameObject*> LoadingStuff;
    bool sceneLoaded = false;
    int sceneNumber = 0;

    void GoStart();
    void LoadingSceneLoaded(eng::Scene* _scene, eng::LoadSceneMode _mode);
    void StartGameScene();

protected:
    void Start() override;

private:
    eng::Sequence LoadSequence();
    int loadedToken_ = 0;
};

// A filling bar; not driven by the loading itself.
class LoadingProgress : public eng::Component {
public:
    eng::Image* progressBar = nullptr;
    float duration = 1;
    float t = 0;
    void Go(float _duration);
    void Finish();

protected:
    void Update() override;
};

}  // namespace korvun

#pragma once
#include "engine/scene/Component.h"

namespace korvun {

class Loading;

// The first-launch intro. It ends at once for now and hands over to the loading screen.
class Intro : public eng::Component {
public:
    Loading* loading = nullptr;
    void StartIntro();
};

}  // namespace korvun

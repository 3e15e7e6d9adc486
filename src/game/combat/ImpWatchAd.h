#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;

// The imp that pays gold for a rewarded video, once.
class ImpWatchAd : public eng::Component, public SingleInstance<ImpWatchAd> {
public:
    void Show(Location* _location);
    // The watch button: asks for a video; only a finished one pays, and only once per imp.
    void Watch();
    // The video's answer for the imp at _asked: only a finished one for the imp still shown pays,
    // and only the first time.
    void VideoEnded(Location* _asked, int _result);
    // Paid: the imp is used up.
    void Hide();
    // The close control: the imp stays on its tile.
    void Close();

    std::function<void()> changed;
    static int32_t goldAmount;
    std::string mainText;
    bool shown = false;
    bool waiting = false;  // a video was asked for and has not answered
    bool paid = false;     // this imp has paid
    int attempts = 0;      // videos asked for at this imp
    Location* location = nullptr;
};

}  // namespace korvun

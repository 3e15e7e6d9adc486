#pragma once
#include "engine/scene/Component.h"
#include "game/core/Globals.h"

namespace eng {
class Text;
class Button;
class GameObject;
}  // namespace eng

namespace korvun {

class Location;
class MenuWindow;

// Tells the player that stairs, a chest or a door need their key.
class LocationInfo : public eng::Component {
public:
    eng::Text* locationInfoText = nullptr;
    MenuWindow* LocationInfoWindow = nullptr;
    eng::GameObject* windowRT = nullptr;
    eng::Button* closeBut1 = nullptr;
    eng::Button* closeBut2 = nullptr;

    // Part of the run state, so a reset clears it with the rest.
    static bool alreadyShown() { return Globals::LocationInfoAlreadyShown; }
    static void SetAlreadyShown(bool v) { Globals::LocationInfoAlreadyShown = v; }

    void ShowMessage(Location* _location, bool _chest);
    void HideMessage();
    void SetCloseBut(float _delay, bool _state);

private:
    eng::Sequence SetCloseButLater(float _delay, bool _state);
};

}  // namespace korvun

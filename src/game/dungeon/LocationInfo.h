#pragma once
#include "engine/scene/Component.h"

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

    static bool alreadyShown() { return _alreadyShown; }
    static void SetAlreadyShown(bool v) { _alreadyShown = v; }

    void ShowMessage(Location* _location, bool _chest);
    void HideMessage();
    void SetCloseBut(float _delay, bool _state);

private:
    eng::Sequence SetCloseButLater(float _delay, bool _state);
    static inline bool _alreadyShown = false;
};

}  // namespace korvun

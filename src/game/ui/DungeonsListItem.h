#pragma once
#include "engine/scene/Component.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

struct LocationDef;

// One numbered tile of the dungeon selection.
class DungeonsListItem : public eng::Component {
public:
    eng::GameObject* rt = nullptr;
    eng::Image* itemImage = nullptr;
    eng::Text* text = nullptr;       // the dungeon number
    eng::Text* titleText = nullptr;  // the caption
    eng::Button* button = nullptr;

    int index() const { return _index; }
    bool infinite() const { return _infinite; }
    struct LocationDef* LocationDef() const { return locationDef; }

    void Init(bool _accessible, int _number, int _indexForPosition, bool _isInfinite, struct LocationDef* _locationDef);
    // Bound to the tile's button.
    void GoPlay();
    // Local position of the tile at list position _index (1-based): rows of three, each tile of a
    // row a little lower than its left neighbour.
    static float GetXPos(int _index);
    static float GetYPos(int _index);

private:
    int _index = 0;
    bool _infinite = false;
    struct LocationDef* locationDef = nullptr;
};

}  // namespace korvun

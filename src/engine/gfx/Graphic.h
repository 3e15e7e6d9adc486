#pragma once
#include <string>

#include "engine/gfx/RenderDevice.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {

// A picture name as the data gives it ("emoji:🗝", "tile:floor_stone_2"); empty is none.
struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

// Anything drawn at its object's rectangle.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c);
    void SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }
    // A raycast target takes touches (and so blocks what lies behind it), even when invisible.
    bool raycastTarget = false;
    // Reaches on to the window's edges wherever it lies on an edge of the canvas (bars, backdrops),
    // so a window of another shape shows no black bands. Pictures covering the canvas always do.
    bool reachWindowEdges = false;

    virtual void Draw(RenderDevice& device, float groupAlpha) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    Color color_{1, 1, 1, 1};
};

// The rectangle r drawn out to the window's edges along those of its edges that lie on the
// canvas edge; a rectangle covering the whole canvas covers the whole window.
Rect ReachWindowEdges(const Rect& r, const Rect& window, bool alongEdges);

// Fades and disables a whole subtree.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool blocksRaycasts = true;
    bool interactable = true;

private:
    float alpha_ = 1;
};

}  // namespace eng

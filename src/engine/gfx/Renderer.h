#pragma once
#include <vector>

#include "engine/gfx/RenderDevice.h"
#include "engine/scene/Math.h"

namespace eng {

class Graphic;
class Session;

// Draws every active graphic of a session in draw order. Each session has its own, so the
// list of what a frame draws never outlives the session whose graphics it names.
class Renderer {
public:
    // Draws with the session's own renderer.
    static void Render(const Session& session, RenderDevice& device, Color clear = {0.03f, 0.03f, 0.05f, 1});
    void Draw(const Session& session, RenderDevice& device, Color clear);

private:
    struct Item {
        Graphic* graphic;
        Rect clip;  // canvas units; the canvas itself when nothing clips it
        float alpha;
    };
    std::vector<Item> items_;  // kept between frames for its capacity only
};

}  // namespace eng

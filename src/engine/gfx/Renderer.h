#pragma once
#include "engine/gfx/RenderDevice.h"

namespace eng {

class Session;

// Draws every active graphic of the session in draw order.
class Renderer {
public:
    static void Render(const Session& session, RenderDevice& device, Color clear = {0.03f, 0.03f, 0.05f, 1});
};

}  // namespace eng

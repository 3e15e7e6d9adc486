#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/RenderDevice.h"
#include "engine/scene/Math.h"

namespace eng {

class Graphic;
class Session;

// Draws every active graphic of a session in draw order. Each session has its own, so the
// list of what a frame draws never outlives the session whose graphics it names.
//
// Each graphic's drawing is first recorded; the records are compared with the last frame's,
// and on a target that keeps its pixels only the union of the old and new bounds of what
// differs is drawn again, on top of the previous frame. A frame with no difference draws nothing.
class Renderer {
public:
    // Off: every frame that draws draws everything (to compare the two ways).
    static inline bool partialRedraw = true;

    // Draws with the session's own renderer; false when nothing changed and nothing was drawn.
    // `full` redraws the whole frame whatever changed.
    static bool Render(const Session& session, RenderDevice& device, Color clear = {0.03f, 0.03f, 0.05f, 1},
                       bool full = false);
    bool Draw(const Session& session, RenderDevice& device, Color clear, bool full = false);

    // What the last frame drew again, in canvas units squared (the whole window when it drew all).
    float lastRedrawnArea() const { return lastRedrawnArea_; }
    size_t lastRegions() const { return lastRegions_; }

    // One recorded device call.
    struct Command {
        enum class Kind : unsigned char { Fill, Picture, Text };
        Kind kind = Kind::Fill;
        bool flipX = false, flipY = false;  // a text's bold and outline
        Rect rect;                          // a text's top-left corner in x, y and its size in w
        Color color;
        float angle = 0, fill = 1;
        std::string name;  // picture or text
        bool operator==(const Command&) const = default;
    };

private:
    struct Item {
        Graphic* graphic;  // after its frame an identity only, never dereferenced
        Rect clip;               // canvas units; the canvas itself when nothing clips it
        float alpha;
        size_t begin = 0, end = 0;  // its commands
        Rect bounds;                // what its commands may touch, clipped
        bool exact = true;          // cut by a region it draws exactly the pixels it draws whole
    };
    struct Frame {
        std::vector<Item> items;
        std::vector<Command> commands;
        void clear() {
            items.clear();
            commands.clear();
        }
    };
    bool Same(const Item& a, const Frame& fa, const Item& b, const Frame& fb) const;
    void Replay(RenderDevice& device, const Frame& f, const Item& it) const;

    Frame now_, last_;
    bool haveLast_ = false;
    Rect lastWindow_;
    float lastPpu_ = 0;
    Color lastClear_;
    std::unordered_map<const Graphic*, size_t> lastIndex_;
    std::vector<Rect> dirty_;
    float lastRedrawnArea_ = 0;
    size_t lastRegions_ = 0;
};

}  // namespace eng

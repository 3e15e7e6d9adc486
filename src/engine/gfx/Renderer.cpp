/*
 * Draws a session's graphics and, where the target keeps its pixels, repaints only the regions
 * that changed. Draw collects the visible graphics as items, lets each one draw into a Recorder
 * instead of the device, and compares the recorded commands with those of the previous frame. The
 * differences become a short list of regions; the items touching them, or all items for a full
 * frame, are then replayed in their original order. The two frames swap at the end, so the next
 * call compares against what the device now shows.
 */
#include "engine/gfx/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"

namespace eng {

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: x from 0 to 10
// and x from 10 to 15 are apart.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Grow(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Stands in for the device while a graphic draws: keeps each call and what it may touch.
class Recorder final : public RenderDevice {
public:
    using Command = Renderer::Command;
    // px_ is the size of one device pixel in canvas units; the lower bound avoids a division by
    // zero. The used counter belongs to the caller, so successive recorders append to one command
    // list.
    Recorder(RenderDevice& device, std::vector<Command>& out, size_t& used)
        : device_(device), out_(out), used_(used), px_(1.0f / std::max(device.PixelsPerUnit(), 0.01f)) {}

    // Frames and clips are left to Renderer::Draw, which keeps each item's clip beside its
    // commands.
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    void SetClip(const Rect*) override {}
    void FillRect(const Rect& r, Color c) override {
        Command& k = Next(Command::Kind::Fill);
        k.rect = r;
        k.color = c;
        Touch(Grow(r, px_));
    }
    void DrawPicture(const std::string& name, const Rect& dst, Color tint, float angle, bool flipX, bool flipY,
                     float fill) override {
        Command& k = Next(Command::Kind::Picture);
        k.name.assign(name);
        k.rect = dst;
        k.color = tint;
        k.angle = angle;
        k.flipX = flipX;
        k.flipY = flipY;
        k.fill = fill;
        Rect b = dst;
        if (std::fabs(angle) >= 0.01f) {
            // The turned rectangle's box about its centre.
            const float rad = angle * 3.14159265f / 180.0f, c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
            // Half extents of the box around the turned rectangle: 40 x 20 turned by 90 degrees
            // gives 10 and 20, a box 20 wide and 40 high.
            const float hw = (dst.w * c + dst.h * s) * 0.5f, hh = (dst.w * s + dst.h * c) * 0.5f;
            const Vec2 m = dst.Center();
            b = {m.x - hw, m.y - hh, 2 * hw, 2 * hh};
        }
        Touch(Grow(b, 2 * px_));
        // One such picture marks the whole item, since an item's commands are replayed together.
        if (!device_.ExactUnderClip(name, dst, angle, flipX, flipY, fill)) exact = false;
    }
    Vec2 MeasureText(std::string_view utf8, float size, bool bold) override { return device_.MeasureText(utf8, size, bold); }
    void DrawText(std::string_view utf8, float size, bool bold, Vec2 topLeft, Color c, bool outline) override {
        if (utf8.empty()) return;
        Command& k = Next(Command::Kind::Text);
        k.name.assign(utf8.data(), utf8.size());
        // Text borrows the picture fields: the width holds the font size, flipX means bold and
        // flipY means outline. Replay unpacks them the same way, so both places must change
        // together.
        k.rect = {topLeft.x, topLeft.y, size, 0};
        k.color = c;
        k.flipX = bold;
        k.flipY = outline;
        const Vec2 m = device_.MeasureText(utf8, size, bold);
        // An outline's rim and drop shadow reach a few pixels past the letters.
        const float px = std::round(size / px_);
        // The rim is worked out in whole device pixels and turned back into canvas units: text 48
        // pixels high gives floor(52 / 8) = 6 pixels.
        const float rim = outline ? std::max(1.0f, std::floor((px + 4) / 8)) * px_ : 0.0f;
        // The box starts one rim before the text and is three rims larger, which leaves two rims
        // on the right and below for the shadow.
        Touch({topLeft.x - rim - 2 * px_, topLeft.y - rim - 2 * px_, m.x + 3 * rim + 4 * px_, m.y + 3 * rim + 4 * px_});
    }
    float PixelsPerUnit() const override { return device_.PixelsPerUnit(); }
    Rect WindowArea() const override { return device_.WindowArea(); }

    bool touched = false;
    bool exact = true;
    Rect bounds;

private:
    // Slots from earlier frames are reused, so the optional fields are reset here and cannot carry
    // old values into a comparison; each caller sets rect and color itself. The reference holds
    // only until the next call, which may grow the vector and move its elements.
    Command& Next(Command::Kind kind) {
        if (used_ == out_.size()) out_.emplace_back();
        Command& k = out_[used_++];
        k.kind = kind;
        k.flipX = k.flipY = false;
        k.angle = 0;
        k.fill = 1;
        k.name.clear();
        return k;
    }
    void Touch(const Rect& r) {
        // The first rectangle replaces the empty bounds; a union with them would stretch the box
        // to the origin.
        bounds = touched ? Union(bounds, r) : r;
        touched = true;
    }
    RenderDevice& device_;
    std::vector<Command>& out_;
    size_t& used_;
    float px_;
};

// Grows a rectangle out to whole pixels of a window whose top-left corner is at `window`.
Rect SnapOut(const Rect& r, const Rect& window, float ppu) {
    // Edges are rounded outwards relative to the window's corner: at 2 pixels per unit, 1.2 to 3.1
    // becomes pixels 2 to 7, which is 1 to 3.5 units.
    const float x0 = std::floor((r.x - window.x) * ppu), y0 = std::floor((r.y - window.y) * ppu);
    const float x1 = std::ceil((r.x + r.w - window.x) * ppu), y1 = std::ceil((r.y + r.h - window.y) * ppu);
    return {window.x + x0 / ppu, window.y + y0 / ppu, (x1 - x0) / ppu, (y1 - y0) / ppu};
}

// Adds r to a short list of regions, merging whatever lies close.
void AddRegion(std::vector<Rect>& regions, Rect r, const Rect& window) {
    r = r.Intersect(window);
    if (r.w <= 0 || r.h <= 0) return;
    constexpr float kNear = 4;  // canvas units: neighbours are drawn as one region
    for (size_t i = 0; i < regions.size();) {
        if (Overlaps(Grow(regions[i], kNear), r)) {
            r = Union(r, regions[i]);
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
            // The merged rectangle is larger and may now reach regions already passed, so the
            // search starts again.
            i = 0;
        } else {
            ++i;
        }
    }
    regions.push_back(r);
    constexpr size_t kMaxRegions = 12;
    // Past the limit the list collapses into one box around everything, which bounds the number of
    // replay passes.
    if (regions.size() > kMaxRegions) {
        Rect all = regions[0];
        for (const Rect& o : regions) all = Union(all, o);
        regions.assign(1, all);
    }
}

}  // namespace

bool Renderer::Render(const Session& session, RenderDevice& device, Color clear, bool full) {
    return session.renderer().Draw(session, device, clear, full);
}

bool Renderer::Same(const Item& a, const Frame& fa, const Item& b, const Frame& fb) const {
    if (a.end - a.begin != b.end - b.begin || !(a.clip == b.clip)) return false;
    // Commands are matched by their offset within the item, because the same graphic may start at
    // a different index in each frame. A change in group alpha shows up only through the commands
    // it alters.
    for (size_t i = 0; i < a.end - a.begin; ++i)
        if (!(fa.commands[a.begin + i] == fb.commands[b.begin + i])) return false;
    return true;
}

void Renderer::Replay(RenderDevice& device, const Frame& f, const Item& it) const {
    for (size_t i = it.begin; i < it.end; ++i) {
        const Command& k = f.commands[i];
        switch (k.kind) {
            case Command::Kind::Fill: device.FillRect(k.rect, k.color); break;
            case Command::Kind::Picture:
                device.DrawPicture(k.name, k.rect, k.color, k.angle, k.flipX, k.flipY, k.fill);
                break;
            case Command::Kind::Text:
                device.DrawText(k.name, k.rect.w, k.flipX, {k.rect.x, k.rect.y}, k.color, k.flipY);
                break;
        }
    }
}

bool Renderer::Draw(const Session& session, RenderDevice& device, Color clear, bool full) {
    // One walk collects what is visible; nothing under the last opaque full-canvas fill shows,
    // so drawing (and rasterising) starts there.
    now_.items.clear();
    size_t first = 0;
    const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    const Rect window = device.WindowArea();
    const float ppu = device.PixelsPerUnit();
    session.VisitDrawOrder([&](GameObject* o, const Rect* clip, float alpha) {
        for (const auto& c : o->components()) {
            if (!c->Is(kGraphicKind) || !c->isActiveAndEnabled()) continue;
            auto* g = static_cast<Graphic*>(c.get());
            const Rect bounds = o->CanvasRect();
            // Whatever lies wholly outside the canvas or its clip (other sectors of the grid) is not drawn.
            const Rect& visible = clip ? *clip : canvas;
            if (bounds.x > visible.x + visible.w || bounds.y > visible.y + visible.h || bounds.x + bounds.w < visible.x ||
                bounds.y + bounds.h < visible.y)
                continue;
            if (c->Is(kImageKind) && static_cast<Image*>(g)->sprite().empty() && !clip && g->color().a * alpha >= 1 &&
                bounds.x <= 0 && bounds.y <= 0 && bounds.x + bounds.w >= kCanvasWidth && bounds.y + bounds.h >= kCanvasHeight)
                first = now_.items.size();
            // Outside the canvas only what reaches the window's edges shows; a bar sliding off stays inside.
            Rect area = canvas;
            if (clip) {
                area = *clip;
            } else if (c->Is(kImageKind)) {
                const Rect grown = ReachWindowEdges(bounds, window, g->reachWindowEdges);
                if (grown.w > bounds.w || grown.h > bounds.h) area = window;
            }
            // The command range, bounds and exactness are placeholders until the recording pass
            // below fills them in.
            now_.items.push_back({g, area, alpha, 0, 0, {}, true});
        }
    });
    // Items hidden under the fill leave the list before recording. One that was visible last frame
    // is then treated like a removed graphic.
    now_.items.erase(now_.items.begin(), now_.items.begin() + static_cast<std::ptrdiff_t>(first));

    // Each graphic's calls are recorded, then compared with the last frame's.
    size_t used = 0;
    for (Item& it : now_.items) {
        Recorder rec(device, now_.commands, used);
        it.begin = used;
        it.graphic->Draw(rec, it.alpha);
        it.end = used;
        // Bounds are cut to what can show. An item that recorded nothing gets an empty rectangle,
        // which AddRegion drops.
        it.bounds = rec.touched ? rec.bounds.Intersect(it.clip).Intersect(window) : Rect{};
        it.exact = rec.exact;
    }

    // Regions make sense only if the device still holds this renderer's last frame at the same
    // scale, window and clear colour; otherwise everything is repainted.
    bool all = full || !partialRedraw || !haveLast_ || device.frameOwner != this || ppu != lastPpu_ ||
               !(window == lastWindow_) || !(clear == lastClear_);
    dirty_.clear();
    if (!all) {
        lastIndex_.clear();
        for (size_t j = 0; j < last_.items.size(); ++j) lastIndex_.emplace(last_.items[j].graphic, j);
        std::vector<bool> kept(last_.items.size(), false);
        size_t previous = 0;
        bool any = false;
        for (const Item& it : now_.items) {
            auto found = lastIndex_.find(it.graphic);
            if (found == lastIndex_.end()) {
                AddRegion(dirty_, it.bounds, window);
                continue;
            }
            const size_t j = found->second;
            // What stays must stay in the same order, or what covers what may differ anywhere.
            if (any && j < previous) {
                all = true;
                break;
            }
            previous = j;
            any = true;
            kept[j] = true;
            if (!Same(it, now_, last_.items[j], last_)) {
                // Both places are needed: a graphic that moved covers new ground and also uncovers
                // what lay beneath its old position.
                AddRegion(dirty_, it.bounds, window);
                AddRegion(dirty_, last_.items[j].bounds, window);
            }
        }
        // Graphics that have gone leave their old area to be repainted.
        for (size_t j = 0; !all && j < last_.items.size(); ++j)
            if (!kept[j]) AddRegion(dirty_, last_.items[j].bounds, window);
        // Returning before the swap leaves last_ describing the frame the device still shows.
        if (!all && dirty_.empty()) {
            lastRedrawnArea_ = 0;
            lastRegions_ = 0;
            return false;
        }
        float area = 0;
        for (const Rect& r : dirty_) area += r.w * r.h;
        // A target that forgets its pixels, or a change over most of it, is drawn whole.
        if (!device.KeepsFrame() || area > 0.6f * window.w * window.h) all = true;
    }

    if (all) {
        device.BeginFrame(clear);
        Rect current = canvas;
        device.SetClip(&current);
        for (const Item& it : now_.items) {
            // The clip is passed on only when it differs from the previous item's, which saves
            // device calls for runs that share one.
            if (!(it.clip == current)) {
                current = it.clip;
                device.SetClip(&current);
            }
            Replay(device, now_, it);
        }
        lastRedrawnArea_ = window.w * window.h;
        lastRegions_ = 1;
    } else {
        lastRedrawnArea_ = 0;
        for (const Rect& raw : dirty_) {
            // A picture that would be drawn differently when cut is drawn whole: the region grows over it.
            Rect grown = raw;
            // Growing over one picture may bring the region into contact with another, so the pass
            // repeats until nothing more is added. An item already inside leaves the union
            // unchanged and does not cause another round.
            for (bool again = true; again;) {
                again = false;
                for (const Item& it : now_.items)
                    if (!it.exact && Overlaps(it.bounds, grown) && !(Union(grown, it.bounds) == grown)) {
                        grown = Union(grown, it.bounds);
                        again = true;
                    }
            }
            // Snapping comes after the growth, so the final region covers whole pixels and the
            // area counted is the one redrawn.
            const Rect r = SnapOut(grown, window, ppu);
            lastRedrawnArea_ += r.w * r.h;
            device.BeginRegion(r, clear);
            bool clipSet = false;
            Rect current;
            for (const Item& it : now_.items) {
                // Unchanged items are replayed too wherever they touch the region, because
                // BeginRegion has cleared everything there.
                if (!Overlaps(it.bounds, r)) continue;
                // Each region starts with no clip recorded, so its first item sets one even if the
                // last region ended with the same clip.
                if (!clipSet || !(it.clip == current)) {
                    current = it.clip;
                    device.SetClip(&current);
                    clipSet = true;
                }
                Replay(device, now_, it);
            }
        }
        lastRegions_ = dirty_.size();
    }
    device.SetClip(nullptr);
    device.EndFrame();

    // Swapping keeps the storage of both frames alive for reuse; the next call clears the items
    // and overwrites the old commands.
    std::swap(now_, last_);
    haveLast_ = true;
    lastWindow_ = window;
    lastPpu_ = ppu;
    lastClear_ = clear;
    // Claiming the target lets another renderer that draws to it next see that the pixels are not
    // its own and repaint in full.
    device.frameOwner = this;
    return true;
}

}  // namespace eng

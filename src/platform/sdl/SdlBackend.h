#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/ArtCatalogue.h"
#include "engine/gfx/PixelImage.h"
#include "engine/gfx/RenderDevice.h"
#include "engine/platform/EventSource.h"

namespace eng {
class Session;
}

namespace eng::sdl {

class SdlAudioDevice;

struct BackendOptions {
    bool headless = false;
    int width = 405;   // window size, or offscreen frame size, in pixels
    int height = 720;
    std::string title = "Saga of Korvun";
    // Font files; empty: asked of the platform's asset source.
    std::string textFont;
    std::string boldFont;
    std::string emojiFont;
};

// SDL2 window (or offscreen surface), events, fonts, emoji and the picture cache.
class SdlBackend final : public RenderDevice, public EventSource {
public:
    explicit SdlBackend(const BackendOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    bool headless() const { return options_.headless; }
    bool minimized() const { return minimized_; }
    bool focused() const { return focused_; }
    // The sound output of a window; null headless (no device is opened) or without one.
    SdlAudioDevice* audio() const { return audio_.get(); }

    // EventSource
    void PumpEvents(Session& session) override;
    void WaitForEvent(int milliseconds) override;
    double Seconds() const override;
    // Draws the session when anything changed since the last frame (or when forced).
    bool Present(const Session& session, bool force = false);
    bool Screenshot(const Session& session, const std::string& path);
    // The pixels on the target now (ARGB, rows of outW pixels), as last drawn; nothing is drawn.
    bool ReadPixels(std::vector<uint32_t>& out, int& width, int& height);

    // RenderDevice
    void BeginFrame(Color clear) override;
    bool KeepsFrame() const override { return keepsFrame_; }
    void BeginRegion(const Rect& region, Color clear) override;
    void EndFrame() override;
    void SetClip(const Rect* clip) override;
    void FillRect(const Rect& r, Color c) override;
    void DrawPicture(const std::string& name, const Rect& dst, Color tint, float angleDegrees, bool flipX, bool flipY,
                     float fillAmount) override;
    bool ExactUnderClip(const std::string& name, const Rect& dst, float angleDegrees, bool flipX, bool flipY,
                        float fillAmount) override;
    Vec2 MeasureText(std::string_view utf8, float size, bool bold) override;
    void DrawText(std::string_view utf8, float size, bool bold, Vec2 topLeft, Color c, bool outline) override;
    float PixelsPerUnit() const override { return ppu_; }
    Rect WindowArea() const override { return {-offX_ / ppu_, -offY_ / ppu_, outW_ / ppu_, outH_ / ppu_}; }
    // Where the canvas lies in the window, in window coordinates (those of mouse events; CSS
    // pixels in the browser).
    Rect CanvasInWindow() const {
        return {offX_ / eventScaleX_, offY_ / eventScaleY_, kCanvasWidth * ppu_ / eventScaleX_,
                kCanvasHeight * ppu_ / eventScaleY_};
    }

    size_t cachedTextures() const { return textures_.size(); }
    // Pictures and texts rasterised so far; steady frames should add none.
    uint64_t uploads() const { return uploads_; }
    // Draw calls and covered pixels of the last frame, for the benchmarks.
    uint64_t drawCalls() const { return drawCalls_; }
    double pixelsCovered() const { return pixelsCovered_; }
    // The most any picture of the last frame was drawn larger than its source (a bitmap's or
    // an emoji glyph's pixels; pictures rendered at their size count 1).
    float maxPictureUpscale() const { return lastMaxUpscale_; }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
        bool opaque = false;  // every pixel fully opaque
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    };
    // A picture of the art folder, decoded once: a bitmap at its own size, or a vector's text.
    struct ArtSource {
        bool ok = false;
        PixelImage bitmap;
        std::string svg;
        int64_t lastUsed = 0;
    };
    // Where a picture lands: its texture, the part of it and the pixels it covers.
    struct Placed {
        CachedTexture* t = nullptr;
        SDL_Rect src{};
        SDL_FRect d{};
        int flip = 0;
        float angle = 0;
        bool copy = false;         // an unscaled copy on whole pixels
        bool fixedColour = false;  // emoji and art are never tinted
        float sourcePx = 0;        // the source's own pixels, for the upscale figure; 0: none
    };
    bool Place(const std::string& name, const Rect& dst, float angle, bool flipX, bool flipY, float fill, Placed& out);
    const ArtSource* Art(const std::string& name, const ArtPicture& picture);
    bool ArtImage(const ArtPicture& picture, const ArtSource& source, int bw, int bh, PixelImage& out);
    void UpdateLayout();
    SDL_FRect ToPixels(const Rect& r) const;
    TTF_Font* Font(int px, bool bold, int outline);
    CachedTexture* PictureTexture(const std::string& name, int wPx, int hPx);
    CachedTexture* TextTexture(std::string_view utf8, int px, bool bold, int outline);
    void CopyInColour(CachedTexture* t, SDL_Color c, const SDL_FRect& d);
    SDL_Texture* Upload(SDL_Surface* surface);
    void Evict();

    void OpenAudio();
    // Software targets put off two things a frame often makes needless: the clear waits for the
    // first draw (an opaque picture over all of it makes it moot), and an opaque picture over
    // everything the clip lets through waits for the next call (a translucent fill over it is
    // then drawn into it once, cached, instead of blended over the frame each time).
    void Settle();
    CachedTexture* Washed(CachedTexture* base, const SDL_Rect& src, SDL_Color wash);
    CachedTexture* Kept(const char* key);  // a cached copy, marked used; null when none
    SDL_Texture* BeginCopy(int w, int h, SDL_Texture*& before);
    // A copy of a texture in a colour, so a tinted picture or coloured text is not modulated on
    // every draw. Always made, from the first draw: the fast plain blit rounds otherwise than
    // the modulating one, so switching later would change pixels a partial redraw keeps. A
    // colour that moves leaves a copy a frame behind, dropped unused like any other. Null:
    // modulate (not a software renderer, white, or no copy could be made).
    CachedTexture* Tinted(CachedTexture* base, SDL_Color tint);
    // A copy flipped (SDL's flip bits) and turned clockwise by quarter turns, so it is copied
    // as it is rather than transformed on every draw.
    CachedTexture* Turned(CachedTexture* base, int flip, int quarter);
    struct Cover {
        bool active = false;
        CachedTexture* t = nullptr;
        SDL_Rect src{}, dst{};
    };

    BackendOptions options_;
    std::unique_ptr<SdlAudioDevice> audio_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* renderer_ = nullptr;
    TTF_Font* emojiFont_ = nullptr;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, CachedTexture> textures_;
    std::unordered_map<std::string, Vec2> measures_;
    std::map<std::string, bool> missing_;
    std::unordered_map<std::string, ArtSource> art_;
    float maxUpscale_ = 0, lastMaxUpscale_ = 0;
    float ppu_ = 1, offX_ = 0, offY_ = 0;
    int outW_ = 0, outH_ = 0;
    float eventScaleX_ = 1, eventScaleY_ = 1;
    uint64_t drawnRevision_ = 0;
    int64_t frame_ = 0;
    uint64_t uploads_ = 0;
    uint64_t drawCalls_ = 0;
    double pixelsCovered_ = 0;
    bool minimized_ = false;
    bool focused_ = true;
    bool ttfStarted_ = false;
    // An offscreen surface, or a software renderer's window surface, keeps its pixels between
    // frames; a GPU's back buffer and the browser's canvas do not.
    bool keepsFrame_ = false;
    bool inRegion_ = false;
    SDL_Rect regionPx_{};
    bool putOff_ = false;  // a software renderer: what Settle does is worth it
    bool clearPending_ = false;
    SDL_Rect clearPx_{};
    Color clearColour_;
    SDL_Rect clipPx_{};
    Cover cover_;
};

}  // namespace eng::sdl

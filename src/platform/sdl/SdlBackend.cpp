/*
 * Draws a session through an SDL renderer, on a window or an off-screen surface, and turns SDL
 * events into the session's input. Present hands the backend to Renderer::Render; a frame is
 * opened by BeginFrame or BeginRegion, filled by the draw methods and closed by EndFrame. When
 * putOff_ is set, a clear and a picture that hides the whole clip are held back until Settle,
 * which the other drawing steps call first to keep the order. Pictures, texts and their tinted,
 * turned or washed copies share one texture cache, keyed by strings and emptied by age.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/SdlAudioDevice.h"
#include "engine/gfx/ArtCatalogue.h"
#include "engine/gfx/PixelImage.h"
#include "engine/gfx/Pictures.h"
#include "engine/gfx/Renderer.h"
#include "engine/platform/AssetSource.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Session.h"

namespace eng::sdl {

namespace {
constexpr std::string_view kEmojiPrefix = "emoji:";
constexpr int kEmojiStrike = 109;  // the one bitmap size of Noto Color Emoji (136 x 128 glyphs)
constexpr int kEmojiGlyph = 136;

// Pictures are cached at the whole-pixel size they are drawn at, so each is copied without
// scaling; an animated scale passes through a few sizes, each rasterised once.
int Bucket(int px) { return std::max(px, 1); }

// Rows are copied one at a time because SDL may pad a surface's rows: pitch is in bytes and can
// exceed width * 4. The caller frees the result.
SDL_Surface* SurfaceFromPixels(const PixelImage& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(img.pixels.data() + static_cast<size_t>(y) * img.width, img.width,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch));
    return s;
}

// Converts first, so the row copy can count on 32-bit ARGB whatever format src has. src stays the
// caller's to free; if the conversion fails, a default-constructed image comes back.
PixelImage PixelsFromSurface(SDL_Surface* src) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    PixelImage img;
    if (!s) return img;
    img = PixelImage(s->w, s->h);
    for (int y = 0; y < s->h; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch), s->w,
                    img.pixels.data() + static_cast<size_t>(y) * s->w);
    SDL_FreeSurface(s);
    return img;
}

// Shared edges count as covered: an outer rectangle 100 wide at x 0 covers an inner one 90 wide at
// x 10, since 100 >= 10 + 90.
bool Covers(const SDL_Rect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

// Rounds to the nearest step, so 0.5 gives 128 and 0.999 gives 255. The tests for full alpha and
// white compare these rounded bytes, not the floats.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

constexpr Color kClear{0.03f, 0.03f, 0.05f, 1};
}  // namespace

namespace {
// A path given in the options wins and is not checked here; the asset source is asked only when
// none was given.
std::string FontFile(const std::string& chosen, AssetSource::Font role) {
    if (!chosen.empty()) return chosen;
    AssetSource* assets = Platform::Current().assets;
    std::optional<std::string> found = assets ? assets->FindFont(role) : std::nullopt;
    if (!found) Log::Warn("no font file found for %s", role == AssetSource::Font::Emoji ? "emoji" : "text");
    return found.value_or("");
}
}  // namespace

// When the window or the renderer cannot be made, the constructor returns early with renderer_
// null. UpdateLayout, Present, Screenshot and ReadPixels test for that, so the object can still be
// called and destroyed.
SdlBackend::SdlBackend(const BackendOptions& options) : options_(options) {
    options_.textFont = FontFile(options_.textFont, AssetSource::Font::Text);
    options_.boldFont = FontFile(options_.boldFont, AssetSource::Font::Bold);
    options_.emojiFont = FontFile(options_.emojiFont, AssetSource::Font::Emoji);
    // Linear filtering. SDL reads this hint when a texture is created, so it has to be set before
    // the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches arrive as SDL's mouse events; finger events are ignored so a tap counts once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (options_.headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        // Xlib parses the locale's whole Compose table when SDL opens its input method (~15 ms);
        // the game takes no typed text. Only for the init, so launched programs keep theirs.
        const bool composeSet = std::getenv("XCOMPOSEFILE") != nullptr;
        if (!composeSet) setenv("XCOMPOSEFILE", "/dev/null", 1);
        const int videoInit = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (!composeSet) unsetenv("XCOMPOSEFILE");
        if (videoInit != 0) {
            Log::Error("SDL video: %s", SDL_GetError());
            return;
        }
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            Log::Error("SDL window: %s", SDL_GetError());
            return;
        }
        SDL_SetWindowMinimumSize(window_, 180, 320);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        // Headless runs open no sound, so audio_ stays null there and its users test it.
        OpenAudio();
    }
    if (!renderer_) {
        Log::Error("SDL renderer: %s", SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    keepsFrame_ = surface_ != nullptr;
#ifndef __EMSCRIPTEN__
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) keepsFrame_ = true;
#endif
    // With a software renderer each pixel written costs processor time, so clears and covering
    // pictures are held back and tinted or turned copies are cached. Otherwise a clear is drawn at
    // once and the renderer does the tinting and turning on each draw.
    putOff_ = keepsFrame_;
    // The first character decides: "1" or "yes" turns partial redraw off, while an empty value or
    // one starting with "0" leaves it as it is.
    if (const char* full = std::getenv("KORVUN_FULL_REDRAW"); full && *full && *full != '0') Renderer::partialRedraw = false;
    if (TTF_Init() != 0) {
        Log::Error("SDL_ttf: %s", TTF_GetError());
    } else {
        ttfStarted_ = true;
        // One size serves all emoji: PictureTexture renders the glyph at this strike and then
        // scales the pixels. Without the font, emoji names give no texture and nothing is drawn
        // for them.
        emojiFont_ = TTF_OpenFont(options_.emojiFont.c_str(), kEmojiStrike);
        if (!emojiFont_) Log::Warn("emoji font %s: %s", options_.emojiFont.c_str(), TTF_GetError());
    }
    UpdateLayout();
}

// The order matters. The shared audio device is unset before the object behind it goes, textures
// go before the renderer that owns them, fonts before SDL_ttf shuts down, and the software
// renderer before the surface it draws on.
SdlBackend::~SdlBackend() {
    if (audio_) {
        AudioDevice::Install(nullptr);
        audio_.reset();
    }
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
    if (ttfStarted_) TTF_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// Installed only once Open has succeeded. audio_ keeps the ownership and Install gets a plain
// pointer, which is why the destructor installs null before the reset.
void SdlBackend::OpenAudio() {
    audio_ = std::make_unique<SdlAudioDevice>();
    if (audio_->Open()) {
        AudioDevice::Install(audio_.get());
    } else {
        audio_.reset();  // players fall back to the silent device
    }
}

void SdlBackend::UpdateLayout() {
    if (!renderer_) return;
    if (surface_) {
        outW_ = surface_->w;
        outH_ = surface_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
        int ww = 1, wh = 1;
        // SDL reports the mouse in window units while drawing is in output pixels, and the two
        // differ on high-density screens. An output 2000 wide in a window 1000 wide gives a scale
        // of 2, so a click at x 300 is pixel 600.
        SDL_GetWindowSize(window_, &ww, &wh);
        eventScaleX_ = static_cast<float>(outW_) / std::max(ww, 1);
        eventScaleY_ = static_cast<float>(outH_) / std::max(wh, 1);
    }
    // Letterbox: the whole canvas fits, no integer snapping below the canvas size.
    ppu_ = std::min(outW_ / kCanvasWidth, outH_ / kCanvasHeight);
    // ppu_ is a divisor in toCanvas and MeasureText, so a window of no size must not leave it at
    // zero.
    if (ppu_ <= 0) ppu_ = 1;
    // What the canvas leaves free is split evenly: a canvas drawn 800 pixels wide in an output of
    // 1000 starts at offX_ 100.
    offX_ = (outW_ - kCanvasWidth * ppu_) * 0.5f;
    offY_ = (outH_ - kCanvasHeight * ppu_) * 0.5f;
    // Measures are stored in canvas units worked out with the old ppu_. The textures can stay, as
    // their keys hold pixel sizes.
    measures_.clear();
}

void SdlBackend::PumpEvents(Session& session) {
    SDL_Event e;
    // The inverse of ToPixels, after the step from window units to pixels. With scale 2, offX_ 100
    // and ppu_ 2, a click at x 300 becomes (600 - 100) / 2 = 250. A click in the bars beside the
    // canvas gives a point outside it, which is passed on as it is.
    auto toCanvas = [&](int x, int y) {
        float px = x * eventScaleX_, py = y * eventScaleY_;
        return Vec2{(px - offX_) / ppu_, (py - offY_) / ppu_};
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: session.Quit(); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    session.input().QueuePointer({PointerEvent::Kind::Down, toCanvas(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    session.input().QueuePointer({PointerEvent::Kind::Up, toCanvas(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                // Only presses move anything; a hovering mouse wakes nothing.
                if (e.motion.state & SDL_BUTTON_LMASK)
                    session.input().QueuePointer({PointerEvent::Kind::Move, toCanvas(e.motion.x, e.motion.y)});
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats; dropping them makes one press one step back, or one
                // change of full screen.
                if (e.key.repeat) break;
                if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                    session.input().QueueBack();
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && window_) {
                    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateLayout();
                        // With frameOwner null, the shortcut in Present cannot match any session's
                        // renderer, so the next call renders even though the session's revision
                        // has not changed.
                        drawnRevision_ = 0;
                        frameOwner = nullptr;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The window system may have dropped what the window showed, so this
                        // forces a render in the same way as a change of size.
                        minimized_ = false;
                        drawnRevision_ = 0;
                        frameOwner = nullptr;
                        break;
                    // Sound goes quiet while the window is in the background.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        if (audio_) audio_->SetMuted(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        if (audio_) audio_->SetMuted(false);
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

// Passing null leaves the event in the queue for PumpEvents. Without a window, or with ms at zero
// or below, it returns at once.
void SdlBackend::WaitForEvent(int ms) {
    if (window_ && ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

// The counter starts at an arbitrary point, so only the difference between two readings has a
// meaning.
double SdlBackend::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Returns true only when a new picture was shown. The shortcut needs both the same revision and
// the same session renderer, because two sessions may have equal revision numbers.
bool SdlBackend::Present(const Session& session, bool force) {
    if (!renderer_ || minimized_) return false;
    if (!force && session.visualRevision() == drawnRevision_ && frameOwner == &session.renderer()) return false;
    // Noted before rendering, so a revision that turns out to change nothing on screen is not
    // rendered again by each later call.
    drawnRevision_ = session.visualRevision();
    // A frame that differs in nothing presents nothing.
    if (!Renderer::Render(session, *this, kClear, force)) return false;
    if (window_) SDL_RenderPresent(renderer_);
    return true;
}

bool SdlBackend::Screenshot(const Session& session, const std::string& path) {
    if (!renderer_) return false;
    Renderer::Render(session, *this, kClear);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    // Read before SDL_RenderPresent, since the back buffer's contents are undefined once it has
    // been presented.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    // Pixels read back are opaque whatever the blending left in the alpha channel.
    if (ok) {
        for (int y = 0; y < shot->h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < shot->w; ++x) row[x] |= 0xff000000u;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log::Error("screenshot %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    if (window_) SDL_RenderPresent(renderer_);
    // The frame just presented is this revision, so a following Present need not draw it again.
    drawnRevision_ = session.visualRevision();
    return ok;
}

// Copies what the renderer holds now, without drawing first. Rows are packed with no padding,
// outW_ * 4 bytes each; width and height are set even if the read then fails.
bool SdlBackend::ReadPixels(std::vector<uint32_t>& out, int& width, int& height) {
    if (!renderer_) return false;
    width = outW_;
    height = outH_;
    out.assign(static_cast<size_t>(outW_) * static_cast<size_t>(outH_), 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), outW_ * 4) == 0;
}

// Starts a frame over the whole output. frame_ moves on first, because it is the stamp that the
// caches put on each texture used from here on. The clear is only noted, so that a picture
// covering everything can make it needless; without putOff_ it is drawn before returning.
void SdlBackend::BeginFrame(Color clear) {
    ++frame_;
    maxUpscale_ = 0;
    drawCalls_ = 0;
    pixelsCovered_ = 0;
    // Anything still held belongs to the previous frame or region, and is drawn while inRegion_
    // and clipPx_ still describe it.
    Settle();
    SDL_RenderSetClipRect(renderer_, nullptr);
    inRegion_ = false;
    clipPx_ = {0, 0, outW_, outH_};
    // Around the canvas the window shows what reaches its edges, on the clear colour.
    clearPx_ = clipPx_;
    clearColour_ = clear;
    clearPending_ = true;
    if (!putOff_) Settle();
}

// Draws what was held back, the clear first and the covering picture over it. Each flag drops
// before its drawing, so a second call does nothing. Code that draws to the frame or changes its
// clip has to call this where the held work would otherwise land on top or be cut differently.
void SdlBackend::Settle() {
    if (clearPending_) {
        clearPending_ = false;
        SDL_SetRenderDrawColor(renderer_, Byte(clearColour_.r), Byte(clearColour_.g), Byte(clearColour_.b), 255);
        // SDL_RenderClear ignores the clip and would wipe the pixels kept outside the region, so a
        // region is filled as a rectangle instead.
        if (inRegion_) {
            SDL_RenderSetClipRect(renderer_, &clearPx_);
            // The clear colour replaces what was there, as a clear does.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &clearPx_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderClear(renderer_);
        }
        // The clear had its own clip; the one in force for the drawing that follows is put back.
        SDL_RenderSetClipRect(renderer_, &clipPx_);
    }
    if (cover_.active) {
        cover_.active = false;
        CachedTexture* t = cover_.t;
        // mode remembers the blend mode last set on the texture, which saves repeated calls. Code
        // that sets another mode for a moment, as Tinted, Turned and Washed do, must put this one
        // back or the record is wrong.
        if (t->mode != SDL_BLENDMODE_NONE) SDL_SetTextureBlendMode(t->texture, t->mode = SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(t->texture, 255);
        SDL_RenderCopy(renderer_, t->texture, &cover_.src, &cover_.dst);
    }
}

// Finding a texture also stamps it with the current frame, which keeps it from Evict.
SdlBackend::CachedTexture* SdlBackend::Kept(const char* key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second;
}

// A texture of its own as the renderer's target, so a cached copy is made by the renderer itself;
// `before` is the target to go back to.
SDL_Texture* SdlBackend::BeginCopy(int w, int h, SDL_Texture*& before) {
    // Null means that no texture is left for the caller to free and that there is no target to
    // restore. After success, the caller has to set `before` as the target again, or the rest of
    // the frame lands in the copy.
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    before = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    return target;
}

// Null tells the caller to draw the base with colour modulation instead: for white, without
// putOff_, or when the copy cannot be made. The tint's alpha is neither in the key nor in the
// copy, so a fading picture reuses one copy and gets its alpha at drawing time. A tint of 255,
// 128, 0 ends the key with "ff8000".
SdlBackend::CachedTexture* SdlBackend::Tinted(CachedTexture* base, SDL_Color tint) {
    if (!putOff_ || (tint.r == 255 && tint.g == 255 && tint.b == 255)) return nullptr;
    // Keyed by the base texture itself: it is touched whenever this is, so it is never evicted first.
    char key[64];
    std::snprintf(key, sizeof key, "tinted:%p:%02x%02x%02x", static_cast<void*>(base->texture), tint.r, tint.g, tint.b);
    if (CachedTexture* kept = Kept(key)) return kept;
    SDL_Texture* before = nullptr;
    SDL_Texture* target = BeginCopy(base->w, base->h, before);
    if (!target) return nullptr;
    // Copied through the renderer's own modulation, so each pixel is what it would blend in.
    SDL_SetTextureBlendMode(base->texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(base->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(base->texture, 255);
    SDL_RenderCopy(renderer_, base->texture, nullptr, nullptr);
    SDL_SetTextureBlendMode(base->texture, base->mode);
    SDL_SetRenderTarget(renderer_, before);
    ++uploads_;
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    // Tinting alters colour and not alpha, so the copy is opaque exactly when its base is.
    CachedTexture ct{target, base->w, base->h, frame_, base->opaque, SDL_BLENDMODE_BLEND};
    return &(textures_[key] = ct);
}

// Makes a copy that is already flipped and turned by quarter * 90 degrees clockwise, so later
// draws are plain copies. An odd quarter swaps width and height.
SdlBackend::CachedTexture* SdlBackend::Turned(CachedTexture* base, int flip, int quarter) {
    char key[64];
    std::snprintf(key, sizeof key, "turned:%p:%d:%d", static_cast<void*>(base->texture), flip, quarter);
    if (CachedTexture* kept = Kept(key)) return kept;
    const bool across = quarter % 2 != 0;
    const int w = across ? base->h : base->w, h = across ? base->w : base->h;
    SDL_Texture* before = nullptr;
    SDL_Texture* target = BeginCopy(w, h, before);
    if (!target) return nullptr;
    // A new target texture holds undefined pixels. Clearing it to transparent, with blending off
    // so that the zero alpha is written, keeps them out of the copy.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(base->texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(base->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(base->texture, 255);
    // SDL turns the picture about the centre of d, so d is centred on the target even where it
    // sticks out. A base of 40 x 20 turned once has a target of 20 x 40 and d at (-10, 10): its
    // centre is (10, 20), and after the turn it fills the target exactly.
    const SDL_FRect d{(w - base->w) * 0.5f, (h - base->h) * 0.5f, static_cast<float>(base->w), static_cast<float>(base->h)};
    SDL_RenderCopyExF(renderer_, base->texture, nullptr, &d, quarter * 90.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureBlendMode(base->texture, base->mode);
    SDL_SetRenderTarget(renderer_, before);
    ++uploads_;
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    CachedTexture ct{target, w, h, frame_, base->opaque, SDL_BLENDMODE_BLEND};
    return &(textures_[key] = ct);
}

// Makes one texture of part of a picture with a translucent fill laid over it. FillRect passes the
// held cover, which is opaque, so the result is marked opaque and can take the cover's place, and
// can be washed again by a further fill.
SdlBackend::CachedTexture* SdlBackend::Washed(CachedTexture* base, const SDL_Rect& src, SDL_Color wash) {
    // Keyed by the base texture itself: it is touched whenever this is, so it is never evicted first.
    char key[96];
    std::snprintf(key, sizeof key, "washed:%p:%d,%d,%d,%d:%02x%02x%02x%02x", static_cast<void*>(base->texture), src.x,
                  src.y, src.w, src.h, wash.r, wash.g, wash.b, wash.a);
    if (CachedTexture* kept = Kept(key)) return kept;
    // Drawn by the renderer itself, so the fill blends exactly as it would over the frame.
    SDL_Texture* before = nullptr;
    SDL_Texture* target = BeginCopy(src.w, src.h, before);
    if (!target) return nullptr;
    SDL_SetTextureBlendMode(base->texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(base->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(base->texture, 255);
    SDL_RenderCopy(renderer_, base->texture, &src, nullptr);
    SDL_SetTextureBlendMode(base->texture, base->mode);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, wash.r, wash.g, wash.b, wash.a);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, before);
    ++uploads_;
    CachedTexture ct{target, src.w, src.h, frame_, true, SDL_BLENDMODE_NONE};
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    return &(textures_[key] = ct);
}

void SdlBackend::BeginRegion(const Rect& region, Color clear) {
    Settle();
    // The first region counts as a new frame; further regions before EndFrame add to the same
    // frame number and figures.
    if (!inRegion_) {
        ++frame_;
        maxUpscale_ = 0;
        drawCalls_ = 0;
        pixelsCovered_ = 0;
    }
    // Whole pixels, grown outwards, inside the window.
    SDL_FRect f = ToPixels(region);
    // An area from 10.3 to 30.7 becomes pixels 10 to 31, so its partly touched edges are redrawn
    // too. A region wholly outside the window ends up with a width or height of zero, not a
    // negative one.
    const int x0 = std::max(0, static_cast<int>(std::floor(f.x))), y0 = std::max(0, static_cast<int>(std::floor(f.y)));
    const int x1 = std::min(outW_, static_cast<int>(std::ceil(f.x + f.w)));
    const int y1 = std::min(outH_, static_cast<int>(std::ceil(f.y + f.h)));
    regionPx_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    inRegion_ = true;
    clipPx_ = regionPx_;
    SDL_RenderSetClipRect(renderer_, &regionPx_);
    clearPx_ = regionPx_;
    clearColour_ = clear;
    clearPending_ = true;
    if (!putOff_) Settle();
}

// Held work is drawn first, while its region and clip still stand. Eviction comes after that, when
// cover_ no longer points to a cached texture. Resetting inRegion_ lets the next BeginRegion start
// a new frame.
void SdlBackend::EndFrame() {
    Settle();
    inRegion_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    lastMaxUpscale_ = maxUpscale_;
    if (frame_ % 120 == 0) Evict();
}

SDL_FRect SdlBackend::ToPixels(const Rect& r) const {
    return {offX_ + r.x * ppu_, offY_ + r.y * ppu_, r.w * ppu_, r.h * ppu_};
}

// A null clip means the whole window area. The pixel clip is also cut to the current region, so no
// drawing can reach pixels that the region did not clear.
void SdlBackend::SetClip(const Rect* clip) {
    // Nothing is ever drawn outside the window.
    const Rect window = WindowArea();
    Rect c = clip ? clip->Intersect(window) : window;
    SDL_FRect f = ToPixels(c);
    SDL_Rect px{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                static_cast<int>(std::ceil(f.w)), static_cast<int>(std::ceil(f.h))};
    // A clip that misses the region becomes an empty rectangle, so nothing is drawn through it.
    if (inRegion_ && !SDL_IntersectRect(&px, &regionPx_, &px)) px = {regionPx_.x, regionPx_.y, 0, 0};
    // The held picture was accepted because it filled the old clipPx_, so it has to be drawn
    // before the clip changes.
    if (cover_.active) Settle();  // a pending clear keeps its own clip
    clipPx_ = px;
    SDL_RenderSetClipRect(renderer_, &px);
}

// Usually settles and fills. A translucent fill over the whole clip, just after a covering
// picture, is instead merged into that picture by Washed: the cover stays held, and a later frame
// with the same pair needs a single opaque copy.
void SdlBackend::FillRect(const Rect& r, Color c) {
    SDL_FRect f = ToPixels(r);
    ++drawCalls_;
    pixelsCovered_ += f.w * f.h;
    if (cover_.active && Byte(c.a) < 255) {
        // The pixels the renderer fills: its rectangle cut to whole pixels, as it does.
        const SDL_Rect filled{static_cast<int>(f.x), static_cast<int>(f.y), std::max(static_cast<int>(f.w), 1),
                              std::max(static_cast<int>(f.h), 1)};
        // Cutting to whole pixels can fall short: a fill at 0.6 and 99.9 wide writes pixels 0 to
        // 98 and so does not cover a clip of 100. It then takes the ordinary path below.
        if (Covers(filled, clipPx_)) {
            if (CachedTexture* w = Washed(cover_.t, cover_.src, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)})) {
                cover_.t = w;
                cover_.src = {0, 0, w->w, w->h};
                return;
            }
        }
    }
    Settle();
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    // An opaque fill blended gives its own colour: writing it straight is the same, and cheap.
    const bool opaque = Byte(c.a) == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &f);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The surface stays the caller's to free. Null comes back when SDL cannot make the texture.
SDL_Texture* SdlBackend::Upload(SDL_Surface* surface) {
    ++uploads_;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Loads a catalogue picture once and keeps its source, the SVG text or the decoded pixels, from
// which ArtImage makes each size. The entry is made before the file is read, so a failure is
// remembered as well and later calls return null without another read or warning.
const SdlBackend::ArtSource* SdlBackend::Art(const std::string& name, const ArtPicture& picture) {
    if (auto it = art_.find(name); it != art_.end()) {
        it->second.lastUsed = frame_;
        return it->second.ok ? &it->second : nullptr;
    }
    ArtSource& src = art_[name];
    src.lastUsed = frame_;
    const std::string& folder = ArtCatalogue::Folder();
    AssetSource* assets = Platform::Current().assets;
    if (folder.empty() || !assets) return nullptr;  // the one line about it is the session's
    const std::string path = folder + "/" + picture.File();
    std::optional<std::string> bytes = assets->ReadBytes(path);
    if (!bytes) {
        Log::Warn("picture %s: cannot read %s; drawn as %s", name.c_str(), path.c_str(), picture.fallback.c_str());
        return nullptr;
    }
    if (picture.kind == ArtPicture::Kind::Vector) {
        src.svg = std::move(*bytes);
        src.ok = true;
        return &src;
    }
    // SDL reads straight from bytes without copying, so bytes must live until the decoding is
    // done. The 1 passed to IMG_Load_RW makes it close rw, even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        Log::Warn("picture %s: %s: %s; drawn as %s", name.c_str(), path.c_str(), IMG_GetError(), picture.fallback.c_str());
        return nullptr;
    }
    src.bitmap = PixelsFromSurface(s);
    SDL_FreeSurface(s);
    // Done once on the full-size pixels, so each size scaled from them already has the rim.
    if (picture.rim) ArtCatalogue::BakeRim(src.bitmap);
    src.ok = src.bitmap.width > 0;
    return src.ok ? &src : nullptr;
}

bool SdlBackend::ArtImage(const ArtPicture& picture, const ArtSource& source, int bw, int bh, PixelImage& out) {
    if (picture.kind == ArtPicture::Kind::Bitmap) {
        const PixelImage& full = source.bitmap;
        // Fit into the box, keeping the shape; never larger than the source (the renderer
        // stretches the rest, which the upscale figure shows).
        const float scale = std::min({static_cast<float>(bw) / full.width, static_cast<float>(bh) / full.height, 1.0f});
        const int w = std::max(1, static_cast<int>(std::lround(full.width * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(full.height * scale)));
        out = (w == full.width && h == full.height) ? full : full.Downscale(w, h);
        return true;
    }
    // Vectors are rendered at the size they are drawn.
    const int icon = picture.badge ? ArtCatalogue::BadgeIconSize(bw, bh) : std::min(bw, bh);
    SDL_RWops* rw = SDL_RWFromConstMem(source.svg.data(), static_cast<int>(source.svg.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, icon, icon) : nullptr;
    // IMG_LoadSizedSVG_RW leaves the stream open, unlike the IMG_Load_RW call in Art, so it is
    // closed here on success and failure alike.
    if (rw) SDL_RWclose(rw);
    if (!s) return false;
    PixelImage silhouette = PixelsFromSurface(s);
    SDL_FreeSurface(s);
    if (!picture.badge) {
        out = std::move(silhouette);
        return true;
    }
    const int d = std::min(bw, bh);
    out = ArtCatalogue::Badge(silhouette, d, d, *picture.badge);
    return true;
}

// Finds or makes the untinted texture of a picture at one pixel size. A name is tried as an emoji,
// then as catalogue art, then as a generated picture. The texture can be smaller than the box,
// since emoji and art keep their shape; Place centres them.
SdlBackend::CachedTexture* SdlBackend::PictureTexture(const std::string& name, int wPx, int hPx) {
    int bw = Bucket(wPx), bh = Bucket(hPx);
    std::string key = name + '#' + std::to_string(bw) + 'x' + std::to_string(bh);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // Kept by name without the size: a picture that failed once is not tried again at another
    // size, and its warning appears once.
    if (missing_.count(name)) return nullptr;
    PixelImage img;
    std::string_view sv = name;
    if (sv.substr(0, kEmojiPrefix.size()) == kEmojiPrefix) {
        if (!emojiFont_) return nullptr;
        std::string glyph(sv.substr(kEmojiPrefix.size()));
        SDL_Surface* s = TTF_RenderUTF8_Blended(emojiFont_, glyph.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) {
            Log::Warn("emoji %s: %s", glyph.c_str(), TTF_GetError());
            missing_[name] = true;
            return nullptr;
        }
        PixelImage full = PixelsFromSurface(s);
        SDL_FreeSurface(s);
        // Fit the glyph into the box, keeping its shape; never tinted.
        float scale = std::min(static_cast<float>(bw) / full.width, static_cast<float>(bh) / full.height);
        img = full.Downscale(std::max(1, static_cast<int>(std::lround(full.width * scale))),
                             std::max(1, static_cast<int>(std::lround(full.height * scale))));
    } else if (const ArtPicture* art = ArtCatalogue::Find(name)) {
        const ArtSource* src = Art(name, *art);
        if (!src || !ArtImage(*art, *src, bw, bh, img)) return nullptr;
    } else if (!Pictures::Generate(name, bw, bh, img)) {
        Log::Warn("no picture named %s", name.c_str());
        missing_[name] = true;
        return nullptr;
    }
    SDL_Surface* s = SurfaceFromPixels(img);
    if (!s) return nullptr;
    CachedTexture ct{Upload(s), img.width, img.height, frame_};
    SDL_FreeSurface(s);
    if (!ct.texture) return nullptr;
    // One pixel with less than full alpha makes this false. Only opaque textures may skip blending
    // or be held as a cover.
    ct.opaque = std::all_of(img.pixels.begin(), img.pixels.end(), [](uint32_t p) { return (p >> 24) == 0xff; });
    return &(textures_[key] = ct);
}

// Works out how a picture would be drawn without drawing it to the frame: the texture, the part of
// it used, the pixel rectangle, and whether a plain copy will do. DrawPicture and ExactUnderClip
// both rely on it, so their answers agree. False means there is nothing to draw, because the box
// is under half a pixel or there is no texture.
bool SdlBackend::Place(const std::string& name, const Rect& dst, float angle, bool flipX, bool flipY, float fill,
                       Placed& out) {
    SDL_FRect d = ToPixels(dst);
    if (d.w < 0.5f || d.h < 0.5f) return false;
    // A picture of the catalogue whose file is not there draws its emoji.
    const std::string* drawn = &name;
    const ArtPicture* art = ArtCatalogue::Find(name);
    const ArtSource* source = art ? Art(name, *art) : nullptr;
    // From here the picture counts as its fallback: art is null, so the scale figure below uses
    // the emoji size.
    if (art && !source) {
        drawn = &art->fallback;
        art = nullptr;
    }
    CachedTexture* t = PictureTexture(*drawn, static_cast<int>(std::ceil(d.w)), static_cast<int>(std::ceil(d.h)));
    if (!t) return false;
    out.t = t;
    out.fixedColour = drawn->compare(0, kEmojiPrefix.size(), kEmojiPrefix) == 0 || art;
    out.sourcePx = 0;
    if (out.fixedColour) {
        // Keep the glyph's aspect inside the box.
        float s = std::min(d.w / t->w, d.h / t->h);
        float w = t->w * s, h = t->h * s;
        d = {d.x + (d.w - w) * 0.5f, d.y + (d.h - h) * 0.5f, w, h};
        // How much larger than its source the picture is drawn: a bitmap's own pixels, the
        // emoji font's one strike; vectors are rendered at their size.
        out.sourcePx = static_cast<float>(kEmojiGlyph);
        if (art) out.sourcePx = art->kind == ArtPicture::Kind::Bitmap ? static_cast<float>(source->bitmap.width) : 0.0f;
    }
    out.src = {0, 0, t->w, t->h};
    // Shows the left part of a picture by cutting source and target alike, so it is not squeezed:
    // a texture 80 wide with fill 0.25 gives 20 source pixels. At least one source pixel is kept.
    if (fill < 1) {
        out.src.w = std::max(1, static_cast<int>(std::lround(t->w * fill)));
        d.w *= fill;
    }
    out.d = d;
    out.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    out.angle = angle;
    const float quarters = angle / 90.0f;
    // The remainder of a negative number is negative in C++, hence the added 4: an angle of -90
    // gives quarter -1 and turn 3, and 450 gives quarter 5 and turn 1.
    const int quarter = static_cast<int>(std::lround(quarters)), turn = ((quarter % 4) + 4) % 4;
    if (putOff_ && fill >= 1 && (out.flip != 0 || turn != 0) && std::fabs(quarters - quarter) * 90.0f < 0.01f) {
        // A flipped or quarter-turned picture comes from a copy cached in that form.
        if (CachedTexture* k = Turned(t, out.flip, turn)) {
            out.t = k;
            out.src = {0, 0, k->w, k->h};
            // An odd turn swaps the sides about the same centre: 40 x 20 at (0, 0) becomes 20 x 40
            // at (10, -10).
            if (turn % 2 != 0) d = {d.x + (d.w - d.h) * 0.5f, d.y + (d.h - d.w) * 0.5f, d.h, d.w};
            out.d = d;
            out.flip = 0;
            out.angle = 0;
            // The copy test below reads this local angle; left as it was, a picture already turned
            // would still count as turned.
            angle = 0;
        }
    }
    // Same size: a plain copy on whole pixels takes the renderer's fast unscaled path, and
    // cut by a clip it gives exactly the pixels it gives whole.
    out.copy = out.flip == 0 && std::fabs(angle) < 0.01f && std::fabs(d.w - out.src.w) < 1.0f &&
               std::fabs(d.h - out.src.h) < 1.0f;
    return true;
}

// True when cutting the drawing with a clip cannot change the pixels that remain: the picture is a
// plain copy, or nothing would be drawn at all.
bool SdlBackend::ExactUnderClip(const std::string& name, const Rect& dst, float angle, bool flipX, bool flipY,
                                float fill) {
    Placed p;
    return !Place(name, dst, angle, flipX, flipY, fill, p) || p.copy;
}

void SdlBackend::DrawPicture(const std::string& name, const Rect& dst, Color tint, float angle, bool flipX, bool flipY,
                             float fill) {
    Placed p;
    if (!Place(name, dst, angle, flipX, flipY, fill, p)) return;
    CachedTexture* t = p.t;
    bool white = p.fixedColour || (Byte(tint.r) == 255 && Byte(tint.g) == 255 && Byte(tint.b) == 255);
    // If no tinted copy can be had, white stays false and the colour is applied by modulation
    // below.
    if (!white)
        if (CachedTexture* k = Tinted(t, {Byte(tint.r), Byte(tint.g), Byte(tint.b), 255})) {
            t = k;
            white = true;
        }
    // Held instead of drawn only if it hides everything under it: an opaque texture at full alpha,
    // copied pixel for pixel, in its final colours and over the whole clip. A translucent FillRect
    // that follows can then still be merged into it.
    if (putOff_ && p.copy && t->opaque && Byte(tint.a) == 255 && white) {
        const SDL_Rect di{static_cast<int>(std::lround(p.d.x)), static_cast<int>(std::lround(p.d.y)), p.src.w, p.src.h};
        if (Covers(di, clipPx_)) {
            // Over all the clip lets through: what lay below, the clear too, is hidden anyway.
            if (clearPending_ && Covers(clipPx_, clearPx_)) clearPending_ = false;
            // Draws a clear that reaches beyond this clip, and an earlier held picture, before
            // cover_ is overwritten.
            Settle();
            ++drawCalls_;
            pixelsCovered_ += p.d.w * p.d.h;
            cover_ = {true, t, p.src, di};
            return;
        }
    }
    Settle();
    // The longer drawn side against the source size: an emoji drawn 272 wide gives 272 / 136 = 2.
    // Vectors have sourcePx 0 and are left out.
    if (p.fixedColour && p.sourcePx > 0) maxUpscale_ = std::max(maxUpscale_, std::max(p.d.w, p.d.h) / p.sourcePx);
    if (white) {
        // Pictures of emoji and of the art are never tinted; a tinted copy is in its colour.
        SDL_SetTextureColorMod(t->texture, 255, 255, 255);
    } else {
        SDL_SetTextureColorMod(t->texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    }
    // Colour and alpha modulation stay on a texture after a draw, and cached textures are shared
    // between draws, so both are set each time.
    SDL_SetTextureAlphaMod(t->texture, Byte(tint.a));
    ++drawCalls_;
    pixelsCovered_ += p.d.w * p.d.h;
    if (p.copy) {
        // A wholly opaque picture at full alpha covers what lies below: copied without blending.
        const SDL_BlendMode mode = t->opaque && Byte(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (mode != t->mode) SDL_SetTextureBlendMode(t->texture, t->mode = mode);
        // Only the position is rounded; the size is the source's own. A picture at x 10.6 and 31.4
        // wide from 32 source pixels is copied to x 11 at width 32, so SDL does not scale it.
        SDL_Rect di{static_cast<int>(std::lround(p.d.x)), static_cast<int>(std::lround(p.d.y)), p.src.w, p.src.h};
        SDL_RenderCopy(renderer_, t->texture, &p.src, &di);
    } else {
        if (t->mode != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(t->texture, t->mode = SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(renderer_, t->texture, &p.src, &p.d, p.angle, nullptr, static_cast<SDL_RendererFlip>(p.flip));
    }
}

// A font that cannot be opened is stored as null, so the error is logged once per size and style.
// Callers have to test for null.
TTF_Font* SdlBackend::Font(int px, bool bold, int outline) {
    auto key = std::make_tuple(px, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? options_.boldFont : options_.textFont).c_str(), px);
    if (!f) {
        Log::Error("font %s: %s", (bold ? options_.boldFont : options_.textFont).c_str(), TTF_GetError());
        return fonts_[key] = nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    return fonts_[key] = f;
}

// Measures with the same whole-pixel font size as DrawText, then converts back to canvas units.
// With ppu_ 1.5, size 20 uses a font of 30 pixels, and a text 90 pixels wide measures 60. Without
// a font the result is zero.
Vec2 SdlBackend::MeasureText(std::string_view utf8, float size, bool bold) {
    int px = std::max(1, static_cast<int>(std::lround(size * ppu_)));
    std::string key = std::to_string(px) + (bold ? "b" : "r") + std::string(utf8);
    if (auto it = measures_.find(key); it != measures_.end()) return it->second;
    TTF_Font* f = Font(px, bold, 0);
    int w = 0, h = 0;
    // A string_view need not end in a null character, which SDL_ttf needs. The text is the tail of
    // key, so a pointer to where it begins serves as the terminated copy.
    if (f) TTF_SizeUTF8(f, key.c_str() + key.size() - utf8.size(), &w, &h);
    Vec2 m{w / ppu_, h / ppu_};
    // Keeps changing texts, such as counters, from growing the cache without end; dropped measures
    // are simply taken again.
    if (measures_.size() > 20000) measures_.clear();
    return measures_[key] = m;
}

// Text is rendered in white and coloured when drawn, so one texture serves each colour and the key
// holds none. The outline width is in the key, because it changes the glyphs' shape.
SdlBackend::CachedTexture* SdlBackend::TextTexture(std::string_view utf8, int px, bool bold, int outline) {
    std::string text(utf8);
    std::string key = "text:" + std::to_string(px) + (bold ? "b" : "r") + std::to_string(outline) + ':' + text;
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = Font(px, bold, outline);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    CachedTexture ct{Upload(s), s->w, s->h, frame_};
    SDL_FreeSurface(s);
    if (!ct.texture) return nullptr;
    return &(textures_[key] = ct);
}

// A tinted copy already has the colour, so its modulation goes back to white; alpha is applied
// here in both cases.
void SdlBackend::CopyInColour(CachedTexture* t, SDL_Color c, const SDL_FRect& d) {
    if (CachedTexture* k = Tinted(t, c)) {
        t = k;
        c.r = c.g = c.b = 255;
    }
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &d);
}

// Draws from back to front: shadow, rim, then the text itself. topLeft is where the plain text
// starts; the rim and the shadow reach beyond it.
void SdlBackend::DrawText(std::string_view utf8, float size, bool bold, Vec2 topLeft, Color c, bool outline) {
    if (utf8.empty()) return;
    Settle();
    int px = std::max(1, static_cast<int>(std::lround(size * ppu_)));
    float x = offX_ + topLeft.x * ppu_, y = offY_ + topLeft.y * ppu_;
    if (outline) {
        // A dark rim, and under it a soft drop shadow from the same cached texture: numbers stay
        // readable over the darkest tile and the brightest picture alike.
        const int ow = std::max(1, (px + 4) / 8);
        if (CachedTexture* t = TextTexture(utf8, px, bold, ow)) {
            // At 30 pixels the rim is (30 + 4) / 8 = 4 wide and the shadow 3.2, rounded to 3: it
            // lies 1.5 pixels right of the rim and 3 below it.
            const float shadow = std::max(1.0f, std::round(ow * 0.8f));
            SDL_FRect sd{std::round(x) - ow + shadow * 0.5f, std::round(y) - ow + shadow, static_cast<float>(t->w),
                         static_cast<float>(t->h)};
            CopyInColour(t, {0, 0, 0, Byte(c.a * 0.45f)}, sd);
            // The outlined texture is larger by ow on each side, so it starts ow earlier to keep
            // its glyphs under the plain ones.
            SDL_FRect d{std::round(x) - ow, std::round(y) - ow, static_cast<float>(t->w), static_cast<float>(t->h)};
            CopyInColour(t, {20, 12, 10, Byte(c.a * 0.92f)}, d);
        }
    }
    CachedTexture* t = TextTexture(utf8, px, bold, 0);
    if (!t) return;
    // Whole pixels keep glyphs crisp.
    SDL_FRect d{std::round(x), std::round(y), static_cast<float>(t->w), static_cast<float>(t->h)};
    CopyInColour(t, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, d);
}

void SdlBackend::Evict() {
    // A decoded picture not drawn for a while goes too (its sizes stay cached while in use); a
    // failed one stays, so its warning is not repeated.
    for (auto it = art_.begin(); it != art_.end();) {
        // Place asks Art for the source on each draw, so a picture in use stays fresh. One that
        // was dropped is read from its file again when next drawn.
        if (it->second.ok && frame_ - it->second.lastUsed > 600)
            it = art_.erase(it);
        else
            ++it;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A copy keyed by its base's address is used no later than the base, so it leaves in the
        // same pass or before. A new texture that gets the old address therefore cannot find a
        // stale copy.
        if (frame_ - it->second.lastUsed > 600) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::sdl

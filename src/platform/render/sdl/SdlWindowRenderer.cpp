/*
 * Opens an SDL window with an accelerated or software renderer and shows the painted frames in it.
 * Where render targets are supported, frames are painted into a texture that outlives each
 * present, so parts can be repainted and exposed windows shown again; otherwise painting goes
 * straight to the back buffer, which counts as lost after a present. An event watch only raises
 * flags, and BeginPaint and Present consume them on their next call. BeginPaint selects the target
 * for a Draw, and Present then copies the frame texture, if there is one, to the window.
 */
#include "platform/render/sdl/SdlWindowRenderer.h"

#include <SDL.h>

#include <cctype>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace {
// The OpenGL renderer string of an SDL renderer that draws through OpenGL; empty for any
// other (Direct3D, Metal, software) or when it cannot be read.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
    if (std::string_view(info.name).find("opengl") == std::string_view::npos) return "";
    // glGetString answers only while a context is current on the calling thread.
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time through SDL, so this code needs no direct link to an OpenGL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool IsHeadlessDriver(std::string_view name) { return name == "offscreen" || name == "dummy" || name == "evdev"; }
}  // namespace

// Looks for known CPU rasterizer names anywhere in the string, ignoring case: "llvmpipe (LLVM, 256
// bits)" gives true. An empty string gives false, so a renderer whose name could not be read is
// kept.
bool IsSoftwareGlRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The cast matters because std::tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

SdlWindowRenderer::SdlWindowRenderer(const RendererOptions& options) : SdlRendererBase(options) {}

// Tears down in reverse order of dependence: the watch first, as it holds this pointer, then
// textures before their renderer, the renderer before its window, and video last. Each step is
// guarded because Open also drops half-built objects here.
SdlWindowRenderer::~SdlWindowRenderer() {
    if (watching_) SDL_DelEventWatch(&SdlWindowRenderer::WatchEvents, this);
    DropPainter();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Builds the object step by step in a unique_ptr, so every early return releases what exists so
// far. The flag in the result is true only when there is no display to use, and false for other
// failures.
WindowOpenResult SdlWindowRenderer::Open(const WindowOptions& window, const RendererOptions& options) {
    const auto noDisplay = [](std::string why) { return WindowOpenResult{Failure(std::move(why)), true}; };
    const auto failed = [](std::string why) { return WindowOpenResult{Failure(std::move(why)), false}; };
    std::unique_ptr<SdlWindowRenderer> r(new SdlWindowRenderer(options));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return noDisplay(std::string("no display to open a window on (") + SDL_GetError() + ")");
    }
    r->videoStarted_ = true;
    // With no display SDL settles for a video driver that shows nothing; a window there
    // would be a game nobody sees. Those drivers count only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The hint may hold a list, hence the substring search: "x11,dummy" accepts the dummy driver,
    // while an unset hint refuses it.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (IsHeadlessDriver(driver) && !(asked && std::string_view(asked).find(driver) != std::string_view::npos)) {
        return noDisplay("no display to open a window on (SDL found only its \"" + driver + "\" video driver)");
    }
    // The raw pointer stays valid when the unique_ptr is moved out at the end, since the object
    // itself does not move.
    SDL_AddEventWatch(&SdlWindowRenderer::WatchEvents, r.get());
    r->watching_ = true;

    // Drawing on the CPU: the window's framebuffer must not go through a GL texture
    // either, or a virtual display still pays for a GL context.
    using Choice = WindowOptions::Choice;
    if (window.renderer == Choice::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Opened hidden and shown once its renderer stands: a GL renderer makes SDL remake
    // the window, which hides and shows a window already shown (the game would take that
    // for being sent to the background and back).
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | (window.resizable ? SDL_WINDOW_RESIZABLE : 0);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = window.width, height = window.height;
    if (window.position) {
        // A saved position may lie on a display that is gone, so both place and size are taken
        // from the fitted result.
        const FittedPlacement fitted =
            FitToDisplays({{window.position->x, window.position->y, width, height}, false}, Displays(), kMinSide);
        const DesktopRect& f = fitted.placement.windowed;
        if (fitted.moved)
            Log::Info("Render: the window's place (" + std::to_string(window.position->x) + ", " +
                      std::to_string(window.position->y) + ") is on no display now; it opens on the primary one");
        x = f.x, y = f.y, width = f.width, height = f.height;
    }
    r->window_ = SDL_CreateWindow(window.title.c_str(), x, y, width, height, flags);
    if (!r->window_) { return failed(std::string("the window cannot be opened (") + SDL_GetError() + ")"); }
    r->windowId_ = SDL_GetWindowID(r->window_);
    // Gives Placement a windowed frame to report before any switch to fullscreen has recorded one.
    r->lastWindowed_ = r->WindowedFrame();
    std::string why = window.renderer == Choice::Software ? "asked for (--renderer software)" : "";
    if (window.renderer != Choice::Software) {
        const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (window.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, accelerated);
        if (!r->renderer_) {
            why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
        } else if (window.renderer == Choice::Auto) {
            // Only the automatic choice is judged by its OpenGL name; an explicit request for
            // acceleration keeps even a CPU-backed one.
            const std::string gl = GlRendererName(r->renderer_);
            if (IsSoftwareGlRenderer(gl)) {
                why = "the OpenGL renderer \"" + gl + "\" draws on the CPU (--renderer gl keeps it)";
                // SDL allows one renderer per window, so this one has to go before the software
                // renderer can be made.
                SDL_DestroyRenderer(r->renderer_);
                r->renderer_ = nullptr;
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            }
        }
    }
    // Reached with no renderer in three cases: software was asked for, acceleration failed, or its
    // OpenGL turned out to run on the CPU. The reason in why is logged below.
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) { return failed(std::string("the window has no renderer (") + SDL_GetError() + ")"); }
    SDL_ShowWindow(r->window_);
    // A refused switch only logs a warning; the window then opens windowed.
    if (window.fullscreen) r->SetFullscreen(true);
    {
        SDL_RendererInfo chosen{};
        SDL_GetRendererInfo(r->renderer_, &chosen);
        if ((chosen.flags & SDL_RENDERER_SOFTWARE) != 0)
            Log::Info("Render: drawing with SDL's software renderer: " + why);
        else
            Log::Info(std::string("Render: drawing with the accelerated ") + (chosen.name ? chosen.name : "?") +
                      " renderer" + (window.renderer == Choice::Accelerated ? " (asked for: --renderer gl)" : ""));
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r->renderer_, &info);
    // Present relies on this flag to choose between updating parts of the window surface and a
    // full present.
    r->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    r->backendName_ = std::string("window/") + (info.name ? info.name : "?");
    Log::Info("Render: window " + std::to_string(r->OutputSize().x) + "x" + std::to_string(r->OutputSize().y) +
              " pixels on the " + (info.name ? info.name : "?") + " renderer" +
              ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : ""));
    r->UsePainter(r->renderer_);
    // A failure here is not fatal, as drawing then goes to the back buffer. BeginPaint remakes the
    // texture if the output size has changed by then.
    if (SDL_RenderTargetSupported(r->renderer_)) r->MakeFrameTexture(r->OutputSize());
    return WindowOpenResult{std::unique_ptr<Renderer>(std::move(r)), false};
}

// These are desktop coordinates, which on a high-DPI display can differ from the pixels OutputSize
// gives.
DesktopRect SdlWindowRenderer::WindowedFrame() const {
    DesktopRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    return r;
}

bool SdlWindowRenderer::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// In fullscreen the window's own frame is that of the display, so the remembered windowed one is
// returned instead.
WindowPlacement SdlWindowRenderer::Placement() const {
    const bool full = Fullscreen();
    return {full ? lastWindowed_ : WindowedFrame(), full};
}

void SdlWindowRenderer::SetFullscreen(bool on) {
    if (on == Fullscreen()) return;
    // Has to be read before the switch, after which the windowed place and size can no longer be
    // queried.
    if (on) lastWindowed_ = WindowedFrame();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Render: the window cannot ") + (on ? "go fullscreen" : "leave fullscreen") + " (" +
                     SDL_GetError() + ")");
        return;
    }
    if (!on) {
        SDL_SetWindowSize(window_, lastWindowed_.width, lastWindowed_.height);
        SDL_SetWindowPosition(window_, lastWindowed_.x, lastWindowed_.y);
    }
    Invalidate();
}

// Prefers the area free of taskbars and docks, falls back to the full bounds, and leaves out a
// display that gives neither. If SDL reports an error as a negative count, the list stays empty.
std::vector<DesktopRect> SdlWindowRenderer::Displays() {
    std::vector<DesktopRect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayUsableBounds(i, &b) == 0 || SDL_GetDisplayBounds(i, &b) == 0)
            out.push_back({b.x, b.y, b.w, b.h});
    }
    return out;
}

// SDL may call a watch from whichever thread adds the event, so this touches no SDL objects and
// just sets flags, which are later taken with exchange.
int SdlWindowRenderer::WatchEvents(void* self, SDL_Event* event) {
    auto* r = static_cast<SdlWindowRenderer*>(self);
    switch (event->type) {
        case SDL_WINDOWEVENT:
            // The watch sees the events of all windows in the process, so others are told apart by
            // id.
            if (event->window.windowID == r->windowId_ &&
                (event->window.event == SDL_WINDOWEVENT_EXPOSED || event->window.event == SDL_WINDOWEVENT_SHOWN ||
                 event->window.event == SDL_WINDOWEVENT_RESTORED))
                r->exposed_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET: r->targetsLost_ = true; break;
        case SDL_RENDER_DEVICE_RESET: r->deviceLost_ = true; break;
        default: break;
    }
    return 1;
}

// Replaces the frame texture and leaves it selected as render target on success. Clearing painted_
// makes the next frame a whole one, because the new texture holds nothing yet.
bool SdlWindowRenderer::MakeFrameTexture(Vector2Int size) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frameSize_ = {};
    painted_ = false;
    // A window without any pixels gets no texture, and no warning either.
    if (size.x <= 0 || size.y <= 0) return false;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!frame_ || SDL_SetRenderTarget(renderer_, frame_) != 0) {
        // Painting straight into the back buffer still works; capture paints once more.
        Log::Warning(std::string("Render: no frame texture (") + SDL_GetError() + "); drawing to the screen directly");
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        SDL_SetRenderTarget(renderer_, nullptr);
        return false;
    }
    // A plain copy to the window: the frame is what shows, whatever its alpha.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameSize_ = size;
    return true;
}

bool SdlWindowRenderer::BeginPaint(const DrawList&) {
    // Setting targetsLost_ here makes the check further down build a new frame texture as well.
    if (deviceLost_.exchange(false)) {
        // Every texture went with the device.
        UsePainter(renderer_);
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        targetsLost_ = true;
    }
    const Vector2Int size = OutputSize();
    const bool wantFrame = SDL_RenderTargetSupported(renderer_);
    // The loss flag is consumed only where a frame texture is possible. The texture is also remade
    // when missing or when the output size differs, so it matches the window pixel for pixel.
    if (wantFrame && (targetsLost_.exchange(false) || !frame_ || size != frameSize_)) MakeFrameTexture(size);
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    backBufferHoldsFrame_ = !frame_;
    return true;
}

// Shows what was painted since the last present, or the kept frame again after an exposure;
// returns false when there is nothing to show.
bool SdlWindowRenderer::Present() {
    bool exposed = false;
    if (exposed_.exchange(false) && painted_) {
        presentPending_ = exposed = true;
        // Makes the next Draw repaint even an unchanged list; this call then returns false below.
        if (!frame_ && !backBufferHoldsFrame_) invalid_ = true;  // nothing kept to show again
    }
    if (!presentPending_ || !painted_ || (!frame_ && !backBufferHoldsFrame_)) return false;
    FrameDamage& damage = PresentDamage();
    // Partial updates need the kept frame, a software renderer whose window surface persists, no
    // exposure that may have spoilt that surface, and damage short of the whole frame.
    if (frame_ && !accelerated_ && !exposed && !damage.whole && !damage.rects.empty()) {
        // The window's surface still shows the last frame: copy and send only what changed.
        SDL_SetRenderTarget(renderer_, nullptr);
        updateRects_.clear();
        // Source and destination are the same rectangle, as frame and window have equal pixel
        // sizes. Two 20x10 areas copy 400 pixels where a full 800x600 frame would take 480000.
        for (const PixelRect& r : damage.rects) {
            const SDL_Rect rect{r.x, r.y, r.width, r.height};
            SDL_RenderCopy(renderer_, frame_, &rect, &rect);
            updateRects_.push_back(rect);
        }
        // SDL may queue the copies; they must reach the window surface before it is sent to the
        // screen.
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, updateRects_.data(), static_cast<int>(updateRects_.size()));
        SDL_SetRenderTarget(renderer_, frame_);
        ++stats_.presentsPartial;
    } else {
        if (frame_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
        // Goes back to the frame texture so that later painting does not land in the window's
        // buffer.
        if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    }
    damage.Clear();
    backBufferHoldsFrame_ = false;  // after a present its contents are undefined
    presentPending_ = false;
    ++stats_.presents;
    return true;
}

// Without a frame texture, a presented back buffer can't be read, so the last list is painted
// again first. Capture calls this only after a frame has been painted, so last_ and painter_ are
// set.
SDL_Renderer* SdlWindowRenderer::ReadTarget() {
    if (frame_) {
        SDL_SetRenderTarget(renderer_, frame_);
    } else if (!backBufferHoldsFrame_) {
        painter_->Paint(last_);
        backBufferHoldsFrame_ = true;
    }
    return renderer_;
}

// Real pixels, not desktop units: an 800x600 window at double scale gives 1600x1200. Without a
// window the size is 0x0.
Vector2Int SdlWindowRenderer::OutputSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h};
}

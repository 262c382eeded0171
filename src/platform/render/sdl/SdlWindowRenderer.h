// A desktop window drawn with SDL's renderer: the accelerated one with vsync when there
// is one, else the software one. Frames are painted into a texture the size of the
// window and copied to the screen on Present, so an unchanged frame can be shown again
// (the window was uncovered) and read back without painting it again. On SDL's software
// renderer a frame that repainted only some areas shows only those: they are copied to
// the window's surface and only they are sent to the display; the whole frame is shown
// after a full repaint or when the window was uncovered.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sdl/RendererFactory.h"
#include "platform/render/sdl/SdlRendererBase.h"

struct SDL_Window;
struct SDL_Texture;
struct SDL_Rect;
union SDL_Event;

class SdlWindowRenderer : public SdlRendererBase {
public:
    // The window, or why none opens (with noDisplay set when there is no display at all).
    // RendererFactory::OpenWindow hands this on.
    static WindowOpenResult Open(const WindowOptions& window, const RendererOptions& options);
    static constexpr int kMinSide = 120;  // screen units: a frame is never placed smaller
    ~SdlWindowRenderer() override;

    bool Present() override;
    Vector2Int OutputSize() const override;
    const char* BackendName() const override { return backendName_.c_str(); }

    SDL_Window* Window() const { return window_; }
    // Where the window is now (the windowed frame it last had while it is fullscreen).
    WindowPlacement Placement() const;
    bool Fullscreen() const;
    // Covers its display, or goes back to the windowed frame it had.
    void SetFullscreen(bool on);
    // The usable area of every display, the primary one first; empty when SDL cannot say.
    static std::vector<DesktopRect> Displays();
    uint32_t WindowId() const { return windowId_; }
    bool Accelerated() const { return accelerated_; }

private:
    explicit SdlWindowRenderer(const RendererOptions& options);
    bool BeginPaint(const DrawList& list) override;
    SDL_Renderer* ReadTarget() override;
    bool KeepsFrame() const override { return frame_ != nullptr; }
    bool MakeFrameTexture(Vector2Int size);
    static int WatchEvents(void* self, SDL_Event* event);

    DesktopRect WindowedFrame() const;

    bool videoStarted_ = false;
    DesktopRect lastWindowed_;  // the frame before going fullscreen
    bool watching_ = false;
    SDL_Window* window_ = nullptr;
    uint32_t windowId_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // null where target textures are not supported
    Vector2Int frameSize_;
    bool accelerated_ = false;
    bool backBufferHoldsFrame_ = false;  // only matters without a frame texture
    std::string backendName_;
    std::vector<SDL_Rect> updateRects_;  // Present's areas, kept from frame to frame
    // Set from SDL's event watch, read on the next Draw or Present.
    std::atomic<bool> exposed_{false};
    std::atomic<bool> targetsLost_{false};
    std::atomic<bool> deviceLost_{false};
};

// Makes an SDL renderer: a window on the desktop, or an offscreen frame for tests and the
// headless mode. Part of the sdl backend: the program's composition point (app/Backends)
// and tests use it; game code sees only Renderer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Expected.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/WindowPlacement.h"

struct WindowOptions {
    std::string title = "Mirabloc Puzzle";
    int width = 540;  // screen units; portrait like the phone
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Auto: the accelerated renderer, unless its OpenGL turns out to be a software
    // rasteriser (virtual displays, remote desktops, virtual machines: llvmpipe, softpipe,
    // swrast), where SDL's own software renderer is much quicker. Accelerated and Software
    // decide without looking. The choice and its reason go to the log.
    enum class Choice { Auto, Accelerated, Software };
    Choice renderer = Choice::Auto;
    // Where the window's top left corner goes, in desktop coordinates; none: centred. A
    // frame placed on no display that is there comes back centred on the primary one
    // (FitToDisplays), and one larger than its display is shrunk to it.
    std::optional<Vector2Int> position;
    bool fullscreen = false;  // covering its display (F11 toggles it)
};

// True when an OpenGL renderer string names a rasteriser that draws on the CPU.
bool IsSoftwareGlRenderer(std::string_view glRenderer);

struct WindowOpenResult {
    // The window, or why none opened (for the log).
    Expected<std::unique_ptr<Renderer>> renderer = Failure("no window was opened");
    // When it failed: because there is no display to open it on (the app then suggests
    // the headless mode), not because of the window itself.
    bool noDisplay = false;
};

class RendererFactory {
public:
    // Null, with an error line, when the frame cannot be made.
    static std::unique_ptr<Renderer> CreateOffscreen(Vector2Int size, const RendererOptions& options = {});
    // A window with the accelerated renderer and vsync when there is one, else SDL's
    // software renderer. Without a display it fails with noDisplay set; the app then
    // suggests the headless mode.
    static WindowOpenResult OpenWindow(const WindowOptions& window, const RendererOptions& options = {});
};

// The window backend: no display is a clear failure; on SDL's dummy video driver (a
// window with no screen behind it) it paints, presents and reads back like a window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/sdl/RendererFactory.h"
#include "platform/render/sdl/SdlWindowRenderer.h"
#include "platform/render/sdl/WindowPlacement.h"
#include "support/ScopedEnv.h"

namespace {
using namespace rendertest;

TEST(WindowRendererTest, WithoutADisplayItFailsSayingSo) {
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
    const auto result = RendererFactory::OpenWindow({});
    EXPECT_FALSE(result.renderer);
    EXPECT_TRUE(result.noDisplay);
    EXPECT_NE(result.renderer.Why().find("no display"), std::string::npos) << result.renderer.Why();
}

// Paints, presents, and reads the frame back after it was presented (the end-of-frame
// capture comes after the frame was shown).
void PaintPresentCapture(const WindowOptions& window) {
    auto result = RendererFactory::OpenWindow(window);
    ASSERT_TRUE(result.renderer) << result.renderer.Why();
    auto& r = **result.renderer;
    const Vector2Int size = r.OutputSize();
    ASSERT_GE(size.x, 100);
    ASSERT_GE(size.y, 100);

    auto list = Frame(size.x, size.y, Color(0, 0, 1));
    list.items.push_back(Solid({10, 10, 50, 50}, Color(1, 0, 0)));
    list.items.push_back(Picture({10, 70, 50, 20}, Plain(5, 2, kWhite), Color(0, 1, 0)));  // tinted, stretched
    list.items.push_back(Solid({10, 90, 50, 10}, Color(1, 1, 1, 0.5f)));                   // over the blue
    r.Draw(list);
    EXPECT_TRUE(r.Present());
    EXPECT_FALSE(r.Present());  // nothing new to show

    r.Draw(list);
    EXPECT_FALSE(r.LastFrameChanged());
    const auto shot = r.Capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, size.x);
    EXPECT_TRUE(Near(shot->At(30, 30), kRed));
    EXPECT_TRUE(Near(shot->At(30, 80), kGreen));
    EXPECT_TRUE(Near(shot->At(30, 95), {128, 128, 255, 255}));
    EXPECT_TRUE(Near(shot->At(size.x - 5, size.y - 5), kBlue));
}

TEST(WindowRendererTest, OnTheDummyDriverItPaintsPresentsAndCaptures) {
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    WindowOptions window;
    window.width = 120;
    window.height = 200;
    PaintPresentCapture(window);
}

// On the software path a frame that changed in a few places is shown by copying only those
// areas to the window's surface: what the window holds afterwards is the whole new frame.
TEST(WindowRendererTest, OnTheSoftwarePathOnlyTheRepaintedAreasAreShownAndTheWindowHoldsTheFrame) {
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    WindowOptions window;
    window.width = 120;
    window.height = 200;
    window.renderer = WindowOptions::Choice::Software;
    auto result = RendererFactory::OpenWindow(window);
    ASSERT_TRUE(result.renderer) << result.renderer.Why();
    auto& r = static_cast<SdlWindowRenderer&>(**result.renderer);
    auto list = Frame(120, 200, Color(0, 0, 1));
    for (int i = 0; i < 6; ++i) list.items.push_back(Solid({10.0f + i * 16, 20, 12, 12}, Color(1, 0, 0)));
    r.Draw(list);
    ASSERT_TRUE(r.Present());
    const uint64_t partial = r.Stats().presentsPartial;

    std::get<ImageDraw>(list.items[2]).color = Color(0, 1, 0);
    list.items.push_back(Solid({40, 150, 30, 30}, Color(1, 1, 1, 0.5f)));
    r.Draw(list);
    ASSERT_TRUE(r.Present());
    EXPECT_EQ(r.Stats().presentsPartial, partial + 1);

    const auto frame = r.Capture(std::nullopt);
    ASSERT_TRUE(frame);
    SDL_Surface* shown = SDL_GetWindowSurface(r.Window());
    ASSERT_TRUE(shown);
    RgbaImage onScreen(shown->w, shown->h);
    SDL_LockSurface(shown);
    ASSERT_EQ(SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch,
                                SDL_PIXELFORMAT_RGBA32, onScreen.pixels.data(), shown->w * 4),
              0);
    SDL_UnlockSurface(shown);
    // The window's surface has no alpha of its own: compare colours.
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x) {
            const Rgba8 want = frame->At(x, y), got = onScreen.At(x, y);
            ASSERT_TRUE(want.r == got.r && want.g == got.g && want.b == got.b) << "at " << x << ", " << y;
        }
    EXPECT_TRUE(Near(onScreen.At(2 * 16 + 15, 25), kGreen));
}

// Runs where a display is there (the CI's virtual one, a desktop): the accelerated path.
TEST(WindowRendererTest, OnARealDisplayItPaintsPresentsAndCaptures) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    WindowOptions window;
    window.width = 160;
    window.height = 240;
    window.vsync = false;
    PaintPresentCapture(window);
}

// The renderer strings of OpenGL drivers that draw on the CPU, and some that do not.
TEST(WindowRendererTest, TellsASoftwareOpenGlRasteriserFromAGpu) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"GDI Generic Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& [name, software] : cases) EXPECT_EQ(IsSoftwareGlRenderer(name), software) << name;
}

// Where a display is there, each choice opens a window that draws: auto (which looks at
// the OpenGL renderer first) and the two forced ones.
TEST(WindowRendererTest, EveryRendererChoiceOpensAWindowThatDraws) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    for (const auto choice :
         {WindowOptions::Choice::Auto, WindowOptions::Choice::Accelerated, WindowOptions::Choice::Software}) {
        SCOPED_TRACE(static_cast<int>(choice));
        WindowOptions window;
        window.width = 160;
        window.height = 240;
        window.vsync = false;
        window.renderer = choice;
        PaintPresentCapture(window);
    }
}

}  // namespace

namespace {
// Where a remembered frame opens on the displays there are: where it was while its top edge
// is on one of them, else centred on the primary display; never larger than its display.
TEST(WindowPlacementTest, ARememberedFrameOpensOnADisplayThatIsThere) {
    const DesktopRect primary{0, 0, 1920, 1080}, right{1920, 0, 1280, 1024};
    struct Case {
        const char* name;
        DesktopRect wanted;
        std::vector<DesktopRect> displays;
        DesktopRect opens;
        bool moved;
    };
    const std::vector<Case> cases = {
        {"on the primary display", {100, 50, 540, 960}, {primary}, {100, 50, 540, 960}, false},
        {"on the second display", {2000, 10, 540, 960}, {primary, right}, {2000, 10, 540, 960}, false},
        {"the second display is gone", {2000, 10, 540, 960}, {primary}, {690, 60, 540, 960}, true},
        {"only its bottom is on a display", {100, -900, 540, 960}, {primary}, {690, 60, 540, 960}, true},
        {"taller than its display", {100, 50, 540, 1400}, {primary}, {100, 0, 540, 1080}, false},
        {"taller than the primary it comes back to", {5000, 0, 600, 2000}, {primary}, {660, 0, 600, 1080}, true},
        {"smaller than a window may be", {100, 50, 20, 30}, {primary}, {100, 50, 120, 120}, false},
        {"no display known", {-3000, -3000, 540, 960}, {}, {-3000, -3000, 540, 960}, false},
    };
    for (const Case& c : cases) {
        const FittedPlacement f = FitToDisplays({c.wanted, true}, c.displays, 120);
        EXPECT_EQ(f.placement.windowed, c.opens) << c.name;
        EXPECT_EQ(f.moved, c.moved) << c.name;
        EXPECT_TRUE(f.placement.fullscreen) << c.name << ": fullscreen is kept";
    }
}

// On SDL's offscreen video driver: F11's fullscreen and back keeps the windowed frame.
TEST(WindowPlacementTest, FullscreenAndBackKeepsTheWindowedFrame) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    WindowOptions w;
    w.width = 400;
    w.height = 600;
    w.position = Vector2Int{30, 40};
    w.renderer =
        WindowOptions::Choice::Software;  // the offscreen driver's GL draws on the CPU; the placement is tested
    auto result = RendererFactory::OpenWindow(w);
    ASSERT_TRUE(result.renderer) << result.renderer.Why();
    auto* window = dynamic_cast<SdlWindowRenderer*>(result.renderer->get());
    ASSERT_NE(window, nullptr);
    const WindowPlacement before = window->Placement();
    EXPECT_EQ(before.windowed.width, 400);
    EXPECT_EQ(before.windowed.height, 600);
    EXPECT_FALSE(before.fullscreen);

    window->SetFullscreen(true);
    EXPECT_TRUE(window->Fullscreen());
    EXPECT_EQ(window->Placement().windowed, before.windowed) << "remembered while fullscreen";
    EXPECT_TRUE(window->Placement().fullscreen);
    window->SetFullscreen(false);
    EXPECT_FALSE(window->Fullscreen());
    EXPECT_EQ(window->Placement().windowed.width, 400);
    EXPECT_EQ(window->Placement().windowed.height, 600);
}
}  // namespace

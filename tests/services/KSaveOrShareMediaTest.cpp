// The share service on a small scene drawn offscreen: a board, a HUD that must not be in
// the picture (with the share button on it) and a caption that is only in the picture.
// The share is started by tapping the button through the real pointer path; the device's
// capture hook is the renderer's, wired as the program wires it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/fake/FakeDevice.h"
#include "platform/device/sdl/SdlDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/render/sdl/Png.h"
#include "platform/render/sdl/RendererFactory.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/KSaveOrShareMedia.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "uikit/KButton.h"

namespace fs = std::filesystem;

namespace {
const Color kBoard = Color::Rgb(0x2E7D32);    // green
const Color kHud = Color::Rgb(0xC62828);      // red
const Color kCaption = Color::Rgb(0x1565C0);  // blue
const Color kSky = Color::Rgb(0xFBC02D);      // yellow: the upper half behind the board

bool Near(Rgba8 got, Color want) {
    auto v = [](float x) { return static_cast<int>(std::lround(x * 255)); };
    return std::abs(got.r - v(want.r)) < 8 && std::abs(got.g - v(want.g)) < 8 && std::abs(got.b - v(want.b)) < 8;
}

std::string Show(Rgba8 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// One engine run of the small scene on a window of `screen` pixels.
class ShareScene {
public:
    explicit ShareScene(Device& device, Vector2Int screen = {540, 960}, Color board = kBoard) {
        engine.screenSize = {static_cast<float>(screen.x), static_cast<float>(screen.y)};
        engine.SetEventSource(&input);
        Host::Get().device = &device;
        renderer = RendererFactory::CreateOffscreen(screen);
        device.SetScreenCapture([r = renderer.get()](const std::optional<ScreenArea>& area) -> Device::Png {
            std::optional<PixelRect> pixels;
            if (area) pixels = PixelRect{area->x, area->y, area->width, area->height};
            auto image = r->Capture(pixels);
            if (!image) return {};
            return Png::Encode(*image).value_or(Device::Png{});
        });
        drawHook = engine.AddFrameHook(FramePhase::Draw, [this] { renderer->Draw(BuildDrawList(engine)); });

        canvas = RectTransform::Create("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        // The lower half of the reference canvas is the board, the upper half the sky.
        Filled("Sky", {0, 960}, {1080, 960}, kSky);
        Filled("Board", {0, 0}, {1080, 960}, board);
        // The HUD: a bar over the board with the share button on it.
        hud = RectTransform::Create("Hud", canvas);
        RectTransform::Stretch(*hud);
        hudGroup = hud->AddComponent<CanvasGroup>();
        Filled("HudBar", {0, 300}, {1080, 200}, kHud, hud);
        GameObject* button = Filled("BtnShare", {800, 1500}, {200, 120}, kHud, hud);
        shareButton = button->AddComponent<KButton>();
        shareButton->actionName = "share";
        shareButton->soundName = "-";
        // The caption: only in the picture. Its parent group is invisible.
        GameObject* hidden = RectTransform::Create("HiddenParent", canvas);
        RectTransform::Stretch(*hidden);
        hidden->AddComponent<CanvasGroup>()->alpha = 0;
        GameObject* caption = RectTransform::Create("Caption", hidden);
        RectTransform::Stretch(*caption);
        captionGroup = caption->AddComponent<CanvasGroup>();
        captionGroup->alpha = 0;
        Filled("CaptionBar", {0, 700}, {1080, 100}, kCaption, caption);

        GameObject* service = GameObject::Create("Share", canvas);
        share = service->AddComponent<KSaveOrShareMedia>();
        share->hideCanvasGroupList = {hudGroup};
        share->showCanvasGroupList = {captionGroup};
        share->canvasRect = canvas;
        clicks = KButton::onClick().Subscribe([](const KButton::Click& c) {
            if (c.first == "share") KSaveOrShareMedia::Inst()->BtnShare();
        });
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
    }
    // Down in the coming frame, up in the next: the click is published in that second
    // frame, the last one stepped here.
    void TapShare() {
        const Vector2 at = RectTransform::ScreenCenter(*shareButton->gameObject());
        input.PointerDown(at);
        input.PointerUp(at, 0, 1);
        Step(2);
    }
    // A point of the reference canvas (origin lower left) on the screen (origin top left).
    static Vector2 Screen(Vector2 canvasPoint) { return CanvasScaler::CanvasToScreen(canvasPoint); }

    GameObject* Filled(const std::string& name, Vector2 lowerLeft, Vector2 size, Color color,
                       GameObject* parent = nullptr) {
        GameObject* o = RectTransform::Create(name, parent ? parent : canvas);
        RectTransform::Place(*o, {0, 0}, {0, 0}, lowerLeft, size);
        o->AddComponent<Image>()->color = color;
        return o;
    }

    Engine engine{EngineOptions{3}};
    ScriptedEventSource input;
    std::unique_ptr<Renderer> renderer;
    Subscription drawHook;
    Subscription clicks;
    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;
    CanvasGroup* hudGroup = nullptr;
    CanvasGroup* captionGroup = nullptr;
    KButton* shareButton = nullptr;
    KSaveOrShareMedia* share = nullptr;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under the folder, by path relative to it, with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[fs::relative(e.path(), folder).generic_string()] = ReadFile(e.path());
    return out;
}
}  // namespace

TEST(KSaveOrShareMediaTest, TheSharedPictureIsTheScreenWithTheHudHiddenAndTheCaptionShown) {
    FakeDevice device;
    ShareScene s(device);
    ASSERT_TRUE(s.renderer);
    const Vector2 onHudBar = ShareScene::Screen({540, 400});
    const Vector2 onCaption = ShareScene::Screen({540, 750});
    const Vector2 onBoard = ShareScene::Screen({540, 100});
    const Vector2 onSky = ShareScene::Screen({100, 1800});

    s.TapShare();  // frame 1: hidden, drawn, captured at its end
    EXPECT_EQ(s.hudGroup->alpha, 0);
    EXPECT_EQ(s.captionGroup->alpha, 1);
    EXPECT_TRUE(s.captionGroup->ignoreParentGroups);
    EXPECT_FALSE(s.share->outputTex2D.empty());
    EXPECT_TRUE(device.shares.empty());
    s.Step();  // frame 2: the text is composed at its end; nothing handed over yet
    EXPECT_TRUE(device.shares.empty());
    EXPECT_EQ(s.hudGroup->alpha, 0);
    s.Step();  // frame 3: the interface is back, and the share sheet gets the picture
    EXPECT_EQ(s.hudGroup->alpha, 1);
    EXPECT_EQ(s.captionGroup->alpha, 0);
    EXPECT_FALSE(s.captionGroup->ignoreParentGroups);
    ASSERT_EQ(device.shares.size(), 1u);
    EXPECT_EQ(device.shares[0].text,
              "Beat my record! in the app Mirabloc Puzzle #Brennick "
              "https://store.example/apps/details?id=com.brennick.mirablocpuzzle");

    const auto picture = Png::Decode(device.shares[0].png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
    auto at = [&](Vector2 p) { return picture->At(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_TRUE(Near(at(onHudBar), kBoard)) << "the HUD is in the picture: " << Show(at(onHudBar));
    EXPECT_TRUE(Near(at(onCaption), kCaption)) << "the caption is missing: " << Show(at(onCaption));
    EXPECT_TRUE(Near(at(onBoard), kBoard)) << Show(at(onBoard));
    EXPECT_TRUE(Near(at(onSky), kSky)) << Show(at(onSky));

    // The frames after show the HUD again and the caption no more.
    s.Step();
    const auto after = s.renderer->Capture();
    ASSERT_TRUE(after);
    EXPECT_TRUE(Near(after->At(static_cast<int>(onHudBar.x), static_cast<int>(onHudBar.y)), kHud));
    EXPECT_TRUE(Near(after->At(static_cast<int>(onCaption.x), static_cast<int>(onCaption.y)), kBoard));
    s.Step(5);
    EXPECT_EQ(device.shares.size(), 1u);
}

// Whatever the groups' alphas were before, two frames after the tap the hidden ones are
// opaque and the shown ones transparent and following their parents again.
TEST(KSaveOrShareMediaTest, TheGroupsAreResetToFixedValuesTwoFramesAfterTheTap) {
    FakeDevice device;
    ShareScene s(device);
    s.hudGroup->alpha = 0.4f;
    s.captionGroup->alpha = 0.7f;
    s.captionGroup->ignoreParentGroups = true;
    s.TapShare();
    s.Step(2);
    EXPECT_EQ(s.hudGroup->alpha, 1);
    EXPECT_EQ(s.captionGroup->alpha, 0);
    EXPECT_FALSE(s.captionGroup->ignoreParentGroups);
}

// The service switched off while a share is under way: its routines stop, but the HUD
// must not stay hidden.
TEST(KSaveOrShareMediaTest, SwitchingTheServiceOffMidShareBringsTheInterfaceBack) {
    FakeDevice device;
    ShareScene s(device);
    s.TapShare();
    ASSERT_EQ(s.hudGroup->alpha, 0);
    s.share->gameObject()->SetActive(false);
    EXPECT_EQ(s.hudGroup->alpha, 1);
    EXPECT_EQ(s.captionGroup->alpha, 0);
    EXPECT_FALSE(s.captionGroup->ignoreParentGroups);
    s.Step(4);
    EXPECT_TRUE(device.shares.empty());
    // Switched off, a tap hides nothing and shares nothing.
    LogCapture log;
    s.TapShare();
    s.Step(3);
    EXPECT_EQ(s.hudGroup->alpha, 1);
    EXPECT_TRUE(device.shares.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not active"));
}

// Two shares started in consecutive frames each hand over a picture of their own.
TEST(KSaveOrShareMediaTest, TwoSharesInConsecutiveFramesEachShareTheirOwnPicture) {
    FakeDevice device;
    ShareScene s(device);
    int calls = 0;
    Subscription twice = s.engine.AddFrameHook(FramePhase::PointerEvents, [&] {
        if (calls++ < 2) s.share->BtnShare();
    });
    LogCapture log;
    s.Step(6);
    ASSERT_EQ(device.shares.size(), 2u);
    for (const auto& share : device.shares) {
        const auto picture = Png::Decode(share.png);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(Near(picture->At(270, 960 - 200), kBoard)) << "the HUD bar is hidden in both";
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(s.hudGroup->alpha, 1);
}

TEST(KSaveOrShareMediaTest, TheShareTextFollowsTheDeviceLanguage) {
    struct Case {
        std::vector<std::string> locales;
        std::string override;
        std::string begins;
    };
    const std::vector<Case> cases = {
        {{"ru_RU"}, "", "Побей мой рекорд! в приложении Mirabloc Головоломка #Brennick https://"},
        {{"de_DE", "ru_RU"}, "", "Beat my record! in the app Mirabloc Puzzle #Brennick https://"},
        {{"en_US"}, "", "Beat my record! in the app Mirabloc Puzzle #Brennick https://"},
        {{"en_US"}, "ru", "Побей мой рекорд! в приложении Mirabloc Головоломка"},
        {{"C"}, "", "Beat my record!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locales.front() + " " + c.override);
        FakeDevice device;
        device.systemLocales = c.locales;
        ASSERT_TRUE(device.SetLanguageOverride(c.override));
        ShareScene s(device);
        EXPECT_EQ(s.share->ShareText().rfind(c.begins, 0), 0u) << s.share->ShareText();
        s.TapShare();
        s.Step(2);
        ASSERT_EQ(device.shares.size(), 1u);
        EXPECT_EQ(device.shares[0].text, s.share->ShareText());
    }
    Engine engine;
    FakeDevice device;
    Host::Get().device = &device;
    EXPECT_EQ(KSaveOrShareMedia::ShareString("no_such_code"), "no_such_code");
}

// The area under `rect`: its size and its position from the canvas centre, scaled to the
// screen, with the origin at the bottom left; then the renderer's rows from the top.
TEST(KSaveOrShareMediaTest, TheCapturedAreaIsTheRectangleScaledAroundTheScreenCentre) {
    using Region = KSaveOrShareMedia::CaptureRegion;
    struct Case {
        const char* what;
        Vector2Int screen;
        Vector2 canvas, size, local;
        Region region;
        ScreenArea area;
    };
    const std::vector<Case> cases = {
        {"half the canvas, centred",
         {1080, 1920},
         {1080, 1920},
         {540, 960},
         {0, 0},
         {270, 480, 540, 960},
         {270, 480, 540, 960}},
        {"the whole canvas", {1080, 1920}, {1080, 1920}, {1080, 1920}, {0, 0}, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}},
        {"odd screen: the centre rounds up",
         {1081, 1921},
         {1081, 1921},
         {541, 961},
         {0, 0},
         {271, 481, 541, 961},
         {271, 479, 541, 961}},
        {"half-size screen, off centre (floors go down)",
         {540, 960},
         {1080, 1920},
         {300, 200},
         {101, -51},
         {245, 404, 150, 100},
         {245, 456, 150, 100}},
        {"lower-left quarter",
         {1080, 1920},
         {1080, 1920},
         {540, 960},
         {-270, -480},
         {0, 0, 540, 960},
         {0, 960, 540, 960}},
        {"a canvas without a size: nothing",
         {1080, 1920},
         {0, 1920},
         {540, 960},
         {0, 0},
         {0, 0, 0, 0},
         {0, 1920, 0, 0}},
        {"a rectangle no screen could hold: nothing",
         {1080, 1920},
         {1080, 1920},
         {3e9f, 3e9f},
         {0, 0},
         {540, 960, 0, 0},
         {540, 960, 0, 0}},
        {"fractional size floors", {1000, 1000}, {3, 3}, {1, 1}, {0, 0}, {334, 334, 333, 333}, {334, 333, 333, 333}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Region r = KSaveOrShareMedia::RegionOf(c.screen, c.canvas, c.size, c.local);
        EXPECT_EQ(r, c.region) << r.left << " " << r.bottom << " " << r.width << " " << r.height;
        const ScreenArea a = KSaveOrShareMedia::ToScreenArea(r, c.screen.y);
        EXPECT_EQ(a, c.area) << a.x << " " << a.y << " " << a.width << " " << a.height;
    }
}

// A rectangle over the lower left quarter of the screen captures exactly that quarter of
// the drawn frame: the board, none of the sky above it.
TEST(KSaveOrShareMediaTest, ARectangleCapturesItsPartOfTheFrame) {
    FakeDevice device;
    ShareScene s(device, {1080, 1920});
    GameObject* area = RectTransform::Create("Area", s.canvas);
    RectTransform::Place(*area, {0.5f, 0.5f}, {0.5f, 0.5f}, {-270, -480}, {540, 960});
    s.share->rect = area;
    s.Step();
    s.TapShare();
    s.Step(2);
    ASSERT_EQ(device.shares.size(), 1u);
    const auto picture = Png::Decode(device.shares[0].png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
    EXPECT_TRUE(Near(picture->At(270, 5), kBoard)) << Show(picture->At(270, 5));
    EXPECT_TRUE(Near(picture->At(270, 950), kBoard));
    // Row 960 - 400 = 560 of the quarter is the HUD bar's height (canvas y 400), hidden.
    EXPECT_TRUE(Near(picture->At(270, 560), kBoard)) << Show(picture->At(270, 560));
}

// Game time starts at 0 in every run: two runs that share at the same moment must still
// keep both pictures, and never touch a file an earlier run left.
TEST(KSaveOrShareMediaTest, SharesOfTwoRunsAtTheSameGameTimeKeepBothPictures) {
    TempFolder data;
    std::vector<std::string> opened;
    auto openDevice = [&] {
        SdlDeviceOptions options;
        options.dataDir = data.Path();
        options.language = "en";
        options.useHaptics = false;
        options.openUrl = [&](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        auto device = SdlDevice::Open(options);
        EXPECT_TRUE(device) << device.Why();
        return std::move(device).Value();
    };
    std::map<std::string, std::string> afterFirst;
    {
        auto device = openDevice();
        ShareScene s(*device, {540, 960}, kBoard);
        s.TapShare();
        s.Step(2);
        afterFirst = FilesUnder(data.Path());
        EXPECT_EQ(device->SharedFiles(), (std::vector<std::string>{"share-1.png", "share-1.txt"}));
    }
    {
        auto device = openDevice();
        ShareScene s(*device, {540, 960}, kCaption);  // another board: another picture
        s.TapShare();
        s.Step(2);
        EXPECT_EQ(device->SharedFiles(), (std::vector<std::string>{"share-2.png", "share-2.txt"}));
    }
    const auto afterSecond = FilesUnder(data.Path());
    for (const auto& [name, bytes] : afterFirst) {
        if (name.find(".png") == std::string::npos) continue;
        ASSERT_TRUE(afterSecond.count(name)) << name;
        EXPECT_TRUE(afterSecond.at(name) == bytes) << name << " was overwritten by the second run";
    }
    int pictures = 0;
    for (const auto& [name, bytes] : afterSecond) pictures += name.find(".png") != std::string::npos;
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(opened.size(), 2u);
}

// --- the pictures folder

TEST(KSaveOrShareMediaTest, ThePicturesFolderComesFromTheEnvironmentTheUserDirsFileOrTheDataFolder) {
    TempFolder temp;
    const fs::path home = temp.Path() / "home";
    fs::create_directories(home / ".config");
    struct Case {
        const char* what;
        const char* env;       // XDG_PICTURES_DIR, null: unset
        const char* userDirs;  // the line in ~/.config/user-dirs.dirs, null: no file
        std::string expected;  // "" : the data folder's pictures/
    };
    const std::string h = home.string();
    const std::vector<Case> cases = {
        {"the environment", "/srv/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/pics"},
        {"a relative environment value is ignored", "pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", h + "/Bilder"},
        {"the user-dirs file under $HOME", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", h + "/Bilder"},
        {"an absolute path in the file", nullptr, "XDG_PICTURES_DIR=\"/data/photos\"", "/data/photos"},
        {"a relative path in the file is ignored", nullptr, "XDG_PICTURES_DIR=\"photos\"", ""},
        {"no file", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(home / ".config" / "user-dirs.dirs");
        if (c.userDirs)
            std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by a test\nXDG_DESKTOP_DIR=\"$HOME/D\"\n"
                                                               << c.userDirs << "\n";
        ScopedEnv env("XDG_PICTURES_DIR", c.env);
        ScopedEnv homeEnv("HOME", h.c_str());
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        Engine engine;
        FakeDevice device(temp.Path() / "data");
        Host::Get().device = &device;
        const fs::path expected = c.expected.empty() ? temp.Path() / "data" / "pictures" : fs::path(c.expected);
        EXPECT_EQ(KSaveOrShareMedia::PicturesFolder(), expected);
    }
}

class PicturesFolderTest : public ::testing::Test {
protected:
    PicturesFolderTest() : env("XDG_PICTURES_DIR", (temp.Path() / "Pictures").c_str()) {
        fs::create_directories(pictures / "Shots");
        Host::Get().device = &device;
    }
    void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

    TempFolder temp;
    ScopedEnv env;
    fs::path pictures = temp.Path() / "Pictures";
    Engine engine;
    FakeDevice device{"fake-data"};
};

TEST_F(PicturesFolderTest, ASavePathTakesTheFirstFreeNumber) {
    Touch(pictures / "Shots" / "shot1.png");
    Touch(pictures / "Shots" / "shot2.png");
    auto path = KSaveOrShareMedia::GetSavePath("Shots", "shot{0}.png");
    ASSERT_TRUE(path) << path.Why();
    EXPECT_EQ(*path, pictures / "Shots" / "shot3.png");
    auto plain = KSaveOrShareMedia::GetSavePath("Shots", "shot1.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, pictures / "Shots" / "shot1.png");
    auto twice = KSaveOrShareMedia::GetSavePath("", "a{0}-{0}.png");
    ASSERT_TRUE(twice);
    EXPECT_EQ(*twice, pictures / "a1-1.png");
}

TEST_F(PicturesFolderTest, NamesThatWouldLeaveTheFolderAreRefused) {
    struct Case {
        std::string folder, file;
    };
    const std::vector<Case> cases = {
        {"..", "x.png"},  {"Shots", "../x.png"},  {"Shots/..", "x.png"}, {"/tmp", "x{0}.png"}, {"Shots", "/etc/x"},
        {"a/b", "x.png"}, {"Shots", "sub/x.png"}, {"Shots", ""},         {"Shots", "x..{0}"},  {"Shots", "a\\b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " | " + c.file);
        const auto path = KSaveOrShareMedia::GetSavePath(c.folder, c.file);
        EXPECT_FALSE(path);
        EXPECT_NE(path.Why().find("GetSavePath"), std::string::npos);
    }
}

TEST_F(PicturesFolderTest, OnlyFilesOfThePicturesFolderAreDeleted) {
    const fs::path inside = pictures / "Shots" / "shot1.png";
    const fs::path outside = temp.Path() / "keep.png";
    Touch(inside);
    Touch(outside);
    fs::create_symlink(outside, pictures / "Shots" / "link.png");
    {
        LogCapture log;
        ASSERT_TRUE(KSaveOrShareMedia::DeleteFromGallery(inside, true));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Deleted from gallery: " + inside.string()));
    }
    EXPECT_FALSE(fs::exists(inside));

    const auto missing = KSaveOrShareMedia::DeleteFromGallery(inside, true);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Why(), "File not found at " + inside.string());

    for (const fs::path& p : {outside, pictures / ".." / "keep.png", fs::path("../keep.png"),
                              pictures / "Shots" / "link.png", pictures, fs::path("/etc/passwd")}) {
        SCOPED_TRACE(p.string());
        const auto refused = KSaveOrShareMedia::DeleteFromGallery(p, true);
        EXPECT_FALSE(refused);
    }
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::is_symlink(pictures / "Shots" / "link.png"));
}

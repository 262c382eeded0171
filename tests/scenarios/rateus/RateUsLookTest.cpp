// The rate-us dialog drawn offscreen as a player sees it — choosing, rated with four
// stars, and the feedback form with a typed text — in English and Russian at 540 × 960 and
// 1080 × 1920. The pictures go to rateus-screens/ under the build folder, or to the folder
// MB_RATEUS_SCREENS names (docs/scripts/render-screens.sh sets it to docs/screens/). The
// test checks what must read apart: chosen stars in the warm colour, the others grey, the
// send button once there is text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RateUsGame.h"
#include "platform/render/sdl/Png.h"
#include "platform/render/sdl/RendererFactory.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"

namespace {
using rateustest::RateUsGame;

std::filesystem::path OutFolder() {
    const char* env = std::getenv("MB_RATEUS_SCREENS");
    std::filesystem::path dir =
        env && *env ? std::filesystem::path(env) : std::filesystem::path(MB_BINARY_DIR) / "rateus-screens";
    std::filesystem::create_directories(dir);
    return dir;
}

float Distance(Rgba8 a, Color c) {
    const float dr = a.r - c.r * 255, dg = a.g - c.g * 255, db = a.b - c.b * 255;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// `down` canvas units below the centre of the object (beside a button's word).
Rgba8 PixelAt(const RgbaImage& f, const GameObject& o, float down = 0) {
    const float scale = static_cast<float>(f.height) / CanvasScaler::kReference.y;
    const Vector2 at = RectTransform::ScreenCenter(o) + Vector2{0, down * scale};
    return f.At(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
}

TEST(RateUsLook, TheDialogChoosingRatedAndTheFeedbackFormInBothLanguagesAndSizes) {
    const std::filesystem::path out = OutFolder();
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 1920}}) {
        for (const char* lang : {"en", "ru"}) {
            const std::string tag = std::string(lang) + "-" + std::to_string(size.w) + "x" + std::to_string(size.h);
            SCOPED_TRACE(tag);
            MemoryStore store;
            store.SetInt(KOpener::kCountKey, KOpener::kFirstAskingStart - 1);
            RateUsGame g(store);
            g.device.systemLocales = {std::string(lang) == "ru" ? "ru_RU" : "en_US"};
            g.engine.screenSize = {static_cast<float>(size.w), static_cast<float>(size.h)};
            auto renderer = RendererFactory::CreateOffscreen({size.w, size.h});
            ASSERT_TRUE(renderer);
            // The frame as drawn now; kept as a picture when `keep`.
            auto shot = [&](const std::string& state, bool keep = true) {
                renderer->Draw(BuildDrawList(g.engine));
                auto frame = renderer->Capture();
                EXPECT_TRUE(frame);
                if (frame && keep) { EXPECT_TRUE(Png::Save(*frame, out / ("rateus-" + state + "-" + tag + ".png"))); }
                return frame;
            };
            g.Start();
            ASSERT_NE(g.Dialog(), nullptr);
            const Color warm = g.D().mainColor;
            auto choosing = shot("choosing");
            ASSERT_TRUE(choosing);
            EXPECT_LT(Distance(PixelAt(*choosing, *g.Object("Star1")), KRateUs::kGrey), 30);

            g.Tap("Star4");
            auto rated = shot("rated");
            ASSERT_TRUE(rated);
            EXPECT_LT(Distance(PixelAt(*rated, *g.Object("Star4")), warm), 30);
            EXPECT_LT(Distance(PixelAt(*rated, *g.Object("Star5")), KRateUs::kGrey), 30);

            g.Tap("Star2");
            g.Tap("Confirm");
            g.Tap("FeedbackInput");
            g.Type(std::string(lang) == "ru" ? "Хочется больше фигур и тёмную тему"
                                             : "More figures please, and a dark theme");
            g.Step(30);  // the caret and the button tints settle
            auto feedback = shot("feedback");
            ASSERT_TRUE(feedback);
            ASSERT_TRUE(g.Shows("Send"));
            EXPECT_LT(Distance(PixelAt(*feedback, *g.Object("Send"), 55), warm), 30);

            // A long text stays inside its field: shrunk, and cut by the field's mask.
            std::string longText;
            for (int i = 0; i < 12; ++i)
                longText += std::string(lang) == "ru" ? "очень длинный отзыв " : "a very long review ";
            g.Type(longText);
            g.Step(30);
            auto full = shot("feedback-long", false);
            ASSERT_TRUE(full);
            EXPECT_LT(Distance(PixelAt(*full, *g.Object("Send"), 55), warm), 30) << "the text does not run over";
        }
    }
}

}  // namespace

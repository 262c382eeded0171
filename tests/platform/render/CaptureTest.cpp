// Reading the last frame back, and PNG files of it.
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/render/sdl/Png.h"
#include "platform/render/sdl/RendererFactory.h"

namespace {
using namespace rendertest;

// Four 40 x 30 quarters that meet at (40, 30): red, green, blue, and white at half alpha, so that
// blending shows in a capture too.
DrawList Quarters() {
    auto list = Frame(80, 60);
    list.items.push_back(Solid({0, 0, 40, 30}, Color(1, 0, 0)));
    list.items.push_back(Solid({40, 0, 40, 30}, Color(0, 1, 0)));
    list.items.push_back(Solid({0, 30, 40, 30}, Color(0, 0, 1)));
    list.items.push_back(Solid({40, 30, 40, 30}, Color(1, 1, 1, 0.5f)));
    return list;
}

TEST(CaptureTest, ARectangleOfTheFrameSurvivesAPngRoundTrip) {
    auto renderer = RendererFactory::CreateOffscreen({80, 60});
    ASSERT_TRUE(renderer);
    renderer->Draw(Quarters());

    const auto whole = renderer->Capture();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 80);
    EXPECT_EQ(whole->height, 60);
    // Spans x 30 to 49 and y 20 to 39, across the meeting point, so each corner of the part lies
    // in a different quarter: its (19, 19) is (49, 39) in the frame.
    const auto part = renderer->Capture(PixelRect{30, 20, 20, 20});
    ASSERT_TRUE(part);
    ASSERT_EQ(part->width, 20);
    ASSERT_EQ(part->height, 20);
    EXPECT_EQ(*part, whole->Crop({30, 20, 20, 20}));
    EXPECT_TRUE(Near(part->At(0, 0), kRed));
    EXPECT_TRUE(Near(part->At(19, 0), kGreen));
    EXPECT_TRUE(Near(part->At(0, 19), kBlue));
    // Half of 255 is about 128, and the alpha is 255: the captured pixel is the blended result,
    // not the item's own half alpha.
    EXPECT_TRUE(Near(part->At(19, 19), {128, 128, 128, 255}));

    TempFolder dir;
    const auto file = dir.Path() / "shot.png";
    ASSERT_TRUE(Png::Save(*part, file));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.png.part"));
    const auto back = Png::Load(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *part);  // lossless, alpha included

    const auto bytes = Png::Encode(*whole);
    ASSERT_TRUE(bytes);
    // Has to stop the test on failure, since the next line indexes into the bytes. A PNG signature
    // is 8 bytes long and has 'P' second.
    ASSERT_GT(bytes->size(), 8u);
    EXPECT_EQ((*bytes)[1], 'P');
    EXPECT_EQ(Png::Decode(*bytes), whole);
}

TEST(CaptureTest, AnAreaPartlyOutsideIsClampedAndOneFullyOutsideIsRefused) {
    auto renderer = RendererFactory::CreateOffscreen({80, 60});
    ASSERT_TRUE(renderer);
    LogCapture log;
    EXPECT_FALSE(renderer->Capture());  // nothing drawn yet
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nothing has been drawn"));

    renderer->Draw(Quarters());
    // 70 + 30 passes the width of 80 and 50 + 30 the height of 60, which leaves 10 x 10.
    const auto edge = renderer->Capture(PixelRect{70, 50, 30, 30});
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->width, 10);
    EXPECT_EQ(edge->height, 10);
    EXPECT_FALSE(renderer->Capture(PixelRect{100, 0, 10, 10}));
    // Starts inside the frame but has no width, so it is refused like an area outside.
    EXPECT_FALSE(renderer->Capture(PixelRect{10, 10, 0, 5}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "capture area"));
}

TEST(CaptureTest, BadPicturesAndPathsAreLoggedNotFatal) {
    LogCapture log;
    TempFolder dir;
    EXPECT_FALSE(Png::Encode(RgbaImage{}));
    EXPECT_FALSE(Png::Load(dir.Path() / "missing.png"));
    const auto junk = dir.Path() / "junk.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens it.
    std::ofstream(junk) << "not a picture";
    EXPECT_FALSE(Png::Load(junk));
    EXPECT_FALSE(Png::Save(RgbaImage(2, 2), dir.Path() / "no" / "such" / "folder.png"));
    // One error at least for each of the four failures above.
    EXPECT_GE(log.Count(LogLevel::Error), 4u);
}

TEST(CaptureTest, AFailedSaveSaysTheRealReasonAndLeavesNothingBehind) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path() / "taken" / "inside");  // a folder, and not an empty one
    const struct {
        std::filesystem::path path;
        std::errc reason;
    } cases[] = {
        {dir.Path() / "taken", std::errc::is_a_directory},
        {dir.Path() / "no" / "such" / "folder.png", std::errc::no_such_file_or_directory},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the count of exactly one below belongs to this save
        // alone.
        LogCapture log;
        EXPECT_FALSE(Png::Save(RgbaImage(2, 2), c.path)) << c.path;
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.path;
        const std::string line = log.Entries().back().text;
        // The expected text comes from the standard library, so the check does not depend on the
        // platform's wording.
        EXPECT_NE(line.find(std::make_error_code(c.reason).message()), std::string::npos) << line;
        EXPECT_EQ(line.find("Success"), std::string::npos) << line;
        auto part = c.path;
        // += extends the file name itself, giving "taken.part"; / would name a child of the
        // folder.
        part += ".part";
        EXPECT_FALSE(std::filesystem::exists(part)) << part;
    }
}

}  // namespace

// The icon: drawn in the game's colours with the board's layout at every installed size,
// the same picture at each size, and written by the tool in the hicolor layout.
#include "icon/IconArt.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/sdl/Png.h"
#include "scenes/BoardPalette.h"
#include "scenes/Palette.h"
#include "support/TempFolder.h"

namespace {
// Scales each channel by 255 and rounds to nearest, so 0.5 (127.5) becomes 128. Channels have to
// lie in 0 to 1: the cast to uint8_t wraps, and 1.01 would come out as 2.
Rgba8 Byte(Color c) {
    const auto b = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Equal to within `tolerance` in every channel.
::testing::AssertionResult Near(Rgba8 got, Rgba8 want, int tolerance = 2) {
    const auto d = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)); };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance &&
        d(got.a, want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    // The channels are cast to int because a uint8_t is streamed as a character, not as a number.
    return ::testing::AssertionFailure() << "got rgba(" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << "), want rgba(" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

// The pixel under a point in icon units.
Rgba8 At(const RgbaImage& image, double x, double y) {
    // Truncation picks the pixel that contains the point: 0.5 in a 32-pixel image is pixel 16.
    // Both coordinates must stay below 1, since 1.0 would give an index one past the last pixel.
    return image.At(static_cast<int>(x * image.width), static_cast<int>(y * image.height));
}

// Two tests loop over this list, one drawing each size and one loading each from MB_ICON_DIR, so a
// size added here must also be among the icons the build makes.
const int kInstalledSizes[] = {32, 48, 64, 128, 256, 512};
}  // namespace

TEST(IconTest, EverySizeIsTheBoardInTheGamesColours) {
    const Rgba8 transparent{0, 0, 0, 0};
    for (int size : kInstalledSizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const RgbaImage image = icon::Draw(size);
        ASSERT_EQ(image.width, size);
        ASSERT_EQ(image.height, size);
        // Rounded corners and a margin: the four corners are see-through, the tile is not.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_TRUE(Near(image.At(x, y), transparent, 0)) << "corner " << x << "," << y;
        // Halfway between the top edges of the tile and of the frame only the tile's own
        // background should show, well away from the blended pixels at either edge.
        const icon::Box tile = icon::TileBox(), frame = icon::FrameBox();
        EXPECT_TRUE(Near(At(image, 0.5, (tile.y0 + frame.y0) / 2), Byte(Palette::background)));
        // Each cell shows what the board says, in the colour the game draws it with.
        const auto& board = icon::Board();
        for (int row = 0; row < static_cast<int>(board.size()); ++row) {
            for (int column = 0; column < static_cast<int>(board[row].size()); ++column) {
                const icon::Box c = icon::CellBox(column, row);
                const char what = board[row][column];
                // Any character other than '.' and 'b' stands for a traced cell. The glow colour's
                // own alpha is replaced by 1 because Near compares alpha too, and a cell in the
                // icon has to be opaque.
                const Color want = what == '.' ? BoardPalette::emptyCell
                    : what == 'b'
                    ? BoardPalette::block
                    : Color{BoardPalette::traceGlow.r, BoardPalette::traceGlow.g, BoardPalette::traceGlow.b, 1};
                EXPECT_TRUE(Near(At(image, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2), Byte(want)))
                    << "cell " << column << "," << row << " ('" << what << "')";
            }
        }
        // Between two cells the board frame shows through.
        const icon::Box a = icon::CellBox(0, 0), b = icon::CellBox(1, 0);
        // The gap shrinks with the icon, and in a small one the sampled pixel can be a blend of
        // the gap and the cell edges, so the frame colour is only checked from 128 pixels up.
        if (size >= 128) {
            EXPECT_TRUE(Near(At(image, (a.x1 + b.x0) / 2, (a.y0 + a.y1) / 2), Byte(BoardPalette::frame)));
        }
    }
}

TEST(IconTest, ASmallSizeIsTheLargeOneScaledDown) {
    // Each size is drawn from the shapes, so 512 pixels averaged 8 by 8 must give 64 pixels
    // that differ only in the anti-aliasing of the edges.
    const RgbaImage big = icon::Draw(512), small = icon::Draw(64);
    double diff = 0;
    int worst = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 8; ++dy) {
                for (int dx = 0; dx < 8; ++dx) {
                    const Rgba8 p = big.At(x * 8 + dx, y * 8 + dy);
                    // Colours are weighted by alpha before they are summed, so whatever colour a
                    // see-through pixel holds counts for nothing. With half of the 64 pixels
                    // opaque at red 200 and half clear, the sum is 6400 and the mean 100; a small
                    // pixel of red 200 and alpha 128 gives 200 * 128 / 255, about 100.4, which
                    // agrees. Comparing plain colours would report false differences along the
                    // rounded corners.
                    const double a = p.a / 255.0;
                    sum[0] += p.r * a, sum[1] += p.g * a, sum[2] += p.b * a, sum[3] += p.a;
                }
            }
            const Rgba8 q = small.At(x, y);
            const double qa = q.a / 255.0;
            const double got[4] = {q.r * qa, q.g * qa, q.b * qa, double(q.a)};
            for (int k = 0; k < 4; ++k) {
                const double d = std::abs(sum[k] / 64 - got[k]);
                diff += d;
                // The cast drops the fraction, so the limit of 64 below still means that each
                // single difference is under 64.
                worst = std::max(worst, static_cast<int>(d));
            }
        }
    }
    // The two limits catch different faults: the mean over 16384 channel values shows a shift of
    // the whole picture, while the largest difference shows a small misplaced detail that the mean
    // would hide.
    EXPECT_LT(diff / (64 * 64 * 4), 1.5) << "mean difference per channel";
    EXPECT_LT(worst, 64) << "largest difference of one channel";
}

namespace {
// The arguments go through a shell unquoted, so they are split at spaces and a path among them
// must hold no space or shell character. The result of system is a wait status, not the exit code
// (exit code 2 arrives as 512), hence the unpacking. A failed start or an abnormal end gives -1,
// which no test expects.
int RunTool(const std::string& args) {
    const int status = std::system((std::string(MB_ICON_TOOL) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(IconTest, TheToolWritesTheHicolorLayout) {
    TempFolder out;
    ASSERT_EQ(RunTool("--out " + out.Path().string() + " 48 256"), 0);
    for (int size : {48, 256}) {
        const std::string side = std::to_string(size);
        // The file name is written out here, while the loop below builds it from icon::kIconName,
        // so renaming the icon means changing this literal too.
        const auto file = out.Path() / (side + "x" + side) / "apps" / "io.mirabloc.Puzzle.png";
        const auto image = Png::Load(file);
        ASSERT_TRUE(image) << file;
        // No tolerance is needed: PNG is lossless, and drawing the same size twice has to give
        // identical pixels.
        EXPECT_EQ(*image, icon::Draw(size)) << file;
    }
    // The build's own copies are the same pictures.
    for (int size : kInstalledSizes) {
        const std::string side = std::to_string(size);
        const auto image = Png::Load(std::filesystem::path(MB_ICON_DIR) / (side + "x" + side) / "apps" /
                                     (std::string(icon::kIconName) + ".png"));
        ASSERT_TRUE(image) << side;
        // Copies built before a change to the drawing fail here until the build makes them again.
        EXPECT_EQ(*image, icon::Draw(size)) << side;
    }
}

TEST(IconTest, TheToolRefusesABadCommandLine) {
    TempFolder out;
    const std::string dir = out.Path().string();
    struct Case {
        std::string args;
        int exit;
    };
    // Exit code 2 marks a refused command line: no arguments, no size, a size too small, trailing
    // letters after the number, a size too large. The last case is well formed but names a folder
    // that cannot be created under /proc, so it gets past the arguments and fails with 1 when
    // writing.
    for (const Case& c :
         {Case{"", 2}, Case{"--out " + dir, 2}, Case{"--out " + dir + " 8", 2}, Case{"--out " + dir + " 48px", 2},
          Case{"--out " + dir + " 2048", 2}, Case{"--out /proc/no-such/folder 48", 1}}) {
        EXPECT_EQ(RunTool(c.args), c.exit) << c.args;
    }
    // One look after the loop covers all the cases that name this folder. TempFolder has already
    // created it, so is_empty has a folder to read and does not throw.
    EXPECT_TRUE(std::filesystem::is_empty(out.Path())) << "nothing is written for a refused command line";
}

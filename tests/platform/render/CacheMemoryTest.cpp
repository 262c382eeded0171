// The renderer's caches hold to their caps in the bytes the process really spends (heap
// measured around a long run of distinct entries), not only in their own counting: a cache
// of many small pieces costs more in bookkeeping than in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/sdl/RendererFactory.h"
#include "platform/render/sdl/TtfFonts.h"
#include "support/LiveHeap.h"

namespace {
using namespace rendertest;

constexpr std::size_t kKiB = 1024;
const char* const kFontsDir = "/usr/share/fonts/truetype/dejavu";

// What the heap grew by over `run`, or nothing where the allocator does not say.
template <class Run> std::optional<long long> HeapGrowth(Run run) {
    const auto before = LiveHeapBytes();
    run();
    const auto after = LiveHeapBytes();
    if (!before || !after) return std::nullopt;
    return static_cast<long long>(*after) - static_cast<long long>(*before);
}

TEST(CacheMemoryTest, TintedCopiesOfManySizesAndColoursStayWithinTheirCap) {
    RendererOptions options;
    options.tintCacheBytes = 1024 * kKiB;
    auto renderer = RendererFactory::CreateOffscreen({64, 64}, options);
    ASSERT_TRUE(renderer);
    auto sprite = Plain(8, 8, kWhite);
    int piece = 0;
    auto frames = [&](int count) {
        for (int f = 0; f < count; ++f) {
            auto list = Frame(64, 64);
            for (int i = 0; i < 50; ++i, ++piece) {
                // Every piece its own colour; sides from 1 to 24 pixels, most of them small.
                const float side = static_cast<float>(1 + piece % 24);
                const Color c(static_cast<float>(piece % 256) / 255, static_cast<float>(piece / 256 % 256) / 255, 0.3f);
                list.items.push_back(
                    Picture({static_cast<float>(i % 8 * 5), static_cast<float>(i / 8 * 5), side, side}, sprite, c));
            }
            renderer->Draw(list);
        }
    };
    frames(1);  // the frame's own buffers reach their size
    const uint64_t uploads = renderer->Stats().spriteUploads;
    const auto growth = HeapGrowth([&] { frames(400); });
    const uint64_t baked = renderer->Stats().spriteUploads - uploads;
    EXPECT_GE(baked, 15000u) << "the run bakes many more copies than the cap holds";
    if (!growth) GTEST_SKIP() << "the allocator does not say what it holds";
    // The cache filled from nearly empty to its cap; its index's table a little besides.
    EXPECT_LE(*growth, static_cast<long long>(options.tintCacheBytes + options.tintCacheBytes / 8))
        << "over " << baked << " copies";
}

TEST(CacheMemoryTest, TextRunsStayWithinTheirCapInBytes) {
    RendererOptions options;
    options.textCacheBytes = 512 * kKiB;
    options.tintCacheBytes = 256 * kKiB;
    auto renderer = RendererFactory::CreateOffscreen({400, 60}, options);
    ASSERT_TRUE(renderer);
    if (!renderer->Fonts().Available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    int n = 0;
    auto texts = [&](int count) {
        for (int i = 0; i < count; ++i, ++n) {
            TextDraw text;
            text.rect = {0, 0, 400, 60};
            text.fontSize = 40;
            char s[48];
            std::snprintf(s, sizeof s, "line %05d of the long run", n);
            text.text = s;
            text.rotation = n % 2 ? 30.0f : 0.0f;  // a turned run also gets a texture of its own
            text.pivot = {200, 30};
            auto list = Frame(400, 60);
            list.items.push_back(text);
            renderer->Draw(list);
        }
    };
    texts(1);  // the face at that size opens
    const uint64_t rasters = renderer->Stats().textRasters;
    const auto growth = HeapGrowth([&] { texts(600); });
    EXPECT_EQ(renderer->Stats().textRasters - rasters, 600u);
    if (!growth) GTEST_SKIP() << "the allocator does not say what it holds";
    // Both caches filling from where they were, the laid-out texts (256 of some hundred
    // bytes), and a little besides.
    const auto bound = static_cast<long long>(options.textCacheBytes + options.tintCacheBytes + 256 * kKiB);
    EXPECT_LE(*growth, bound);
}

TEST(CacheMemoryTest, FacesAtManySizesStayWithinTheirCap) {
    TtfFonts fonts(kFontsDir);
    if (!fonts.Available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const int first = fonts.Width("Mirabloc Puzzle", 20, false);
    const int firstBold = fonts.Width("Mirabloc Puzzle", 20, true);
    ASSERT_GT(first, 0);
    std::size_t mostOpen = 0;
    const auto growth = HeapGrowth([&] {
        // A best-fit text tries sizes up and down; over a long run every size comes up.
        for (int size = 6; size <= 160; ++size) {
            EXPECT_GT(fonts.Width("Mirabloc Puzzle", size, size % 2 == 0), 0) << size;
            EXPECT_GT(fonts.LineSkip(size), 0) << size;
            mostOpen = std::max(mostOpen, fonts.OpenFaces());
        }
    });
    EXPECT_LE(mostOpen, TtfFonts::kMaxOpenFaces);
    // A face closed and opened again measures as before.
    EXPECT_EQ(fonts.Width("Mirabloc Puzzle", 20, false), first);
    EXPECT_EQ(fonts.Width("Mirabloc Puzzle", 20, true), firstBold);
    if (!growth) GTEST_SKIP() << "the allocator does not say what it holds";
    // Some 130 KiB a face open at a size (all of 155 sizes in both faces open: 33 MiB).
    EXPECT_LE(*growth, static_cast<long long>(TtfFonts::kMaxOpenFaces * 256 * kKiB));
}

}  // namespace

// Offscreen frames at the reference size (1080 x 1920) on the software renderer:
//   - a changed frame laid out like the game screen: a background, the 10 x 10 board of
//     tinted rounded cells, 99 blocks, buttons and icons (sliced, plain and solid, a
//     third of them translucent) and 20 labels whose text runs are cached;
//   - the same with 200 solid rectangles instead of the images;
//   - a frame in which nothing changed.
// One image moves each frame so that every frame is painted in full.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render/sdl/RendererFactory.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Sprite.h"

namespace {

// White with a transparent rounded corner cut, like the code-drawn cell sprites.
std::shared_ptr<Sprite> Rounded(int size, int radius) {
    auto s = std::make_shared<Sprite>("rounded", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = std::max({radius - x, x - (size - 1 - radius), 0});
            const int dy = std::max({radius - y, y - (size - 1 - radius), 0});
            if (dx * dx + dy * dy <= radius * radius) s->SetPixel(x, y, {255, 255, 255, 255});
        }
    s->border = {static_cast<float>(radius), static_cast<float>(radius), static_cast<float>(radius),
                 static_cast<float>(radius)};
    return s;
}

ImageDraw At(float x, float y, float w, float h, Color c) {
    ImageDraw d;
    d.rect = {x, y, w, h};
    d.pivot = {x + w / 2, y + h / 2};
    d.color = c;
    return d;
}

DrawList Frame(bool solidRects) {
    DrawList list;
    list.screenSize = {1080, 1920};
    auto cell = Rounded(92, 12);
    auto button = Rounded(40, 16);
    auto icon = Rounded(64, 30);
    list.items.push_back(At(0, 0, 1080, 1920, {0.12f, 0.14f, 0.22f, 1}));  // background
    for (int i = 0; i < 199; ++i) {
        ImageDraw d;
        if (i < 100) {  // the board
            d = At(40.0f + (i % 10) * 100, 500.0f + (i / 10) * 100, 92, 92, {0.3f + 0.05f * (i % 7), 0.4f, 0.7f, 1});
            d.sprite = cell;
        } else {  // blocks, buttons, icons
            const int k = i - 100;
            d = At(40.0f + (k % 11) * 92, 1540.0f + (k / 11) * 40, 64, 64,
                   {0.9f, 0.6f, 0.2f, k % 3 == 0 ? 0.6f : 1.0f});
            if (k % 3 == 1) {
                d.sprite = button;
                d.type = ImageType::Sliced;
                d.sliceBorder = button->border;
            } else if (k % 3 == 2) {
                d.sprite = icon;
            }
        }
        if (solidRects) d.sprite.reset(), d.type = ImageType::Simple;
        if (d.sprite) d.spriteVersion = d.sprite->Version();
        list.items.push_back(d);
    }
    for (int i = 0; i < 20; ++i) {
        TextDraw t;
        t.rect = {40.0f + (i % 2) * 520, 60.0f + (i / 2) * 40, 500, 38};
        t.text = i % 2 ? "Лучший счёт: <b>" + std::to_string(1000 + i) + "</b>" : "Score " + std::to_string(i * 7);
        t.fontSize = 30;
        t.color = {1, 1, 1, 1};
        list.items.push_back(t);
    }
    return list;
}

void ChangedFrame(benchmark::State& state, bool solidRects) {
    auto renderer = RendererFactory::CreateOffscreen({1080, 1920});
    if (!renderer) return state.SkipWithError("no offscreen renderer");
    DrawList list = Frame(solidRects);
    auto& moving = std::get<ImageDraw>(list.items[150]);
    // Warm the caches with both places of the moving image.
    for (int i = 0; i < 2; ++i) {
        moving.rect.x += i ? -4 : 4;
        renderer->Draw(list);
    }
    const RenderStats warm = renderer->Stats();
    for (auto _ : state) {
        moving.rect.x += (state.iterations() & 1) ? 4 : -4;
        renderer->Draw(list);
        if (!renderer->LastFrameChanged()) state.SkipWithError("the frame was not painted");
    }
    if (renderer->Stats().textRasters != warm.textRasters || renderer->Stats().spriteUploads != warm.spriteUploads)
        state.SkipWithError("a cached text or sprite was made again");
}

void BM_ChangedFrame(benchmark::State& state) { ChangedFrame(state, false); }
void BM_ChangedFrameSolidRects(benchmark::State& state) { ChangedFrame(state, true); }

void BM_UnchangedFrame(benchmark::State& state) {
    auto renderer = RendererFactory::CreateOffscreen({1080, 1920});
    if (!renderer) return state.SkipWithError("no offscreen renderer");
    const DrawList list = Frame(false);
    renderer->Draw(list);
    for (auto _ : state) {
        renderer->Draw(list);
        benchmark::DoNotOptimize(renderer->Present());
    }
    if (renderer->Stats().framesDrawn != 1) state.SkipWithError("an unchanged frame was painted");
}

}  // namespace

BENCHMARK(BM_ChangedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangedFrameSolidRects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

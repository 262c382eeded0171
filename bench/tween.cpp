// One frame of the tween system with 1,000 running tweens (target: 0.2 ms or less).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr int kTweens = 1000;

// A plausible mix: positions of blocks, scales of panels, plain numbers, colours; all
// endless so the count stays at 1,000 however long the benchmark runs.
void BM_TweenFrame(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kTweens / 4; ++i) objects.push_back(GameObject::Create("block"));
    std::vector<float> numbers(kTweens / 4);
    std::vector<Color> colours(kTweens / 4);
    for (int i = 0; i < kTweens / 4; ++i) {
        Tween::WorldPosition(objects[i], {float(i), 100, 0}, 0.25f).Loops(-1, LoopType::Yoyo);
        Tween::LocalScale(objects[i], {2, 2, 1}, 0.3f).Ease(Ease::OutBack).Loops(-1).Id("scale");
        float* n = &numbers[i];
        Tween::To<float>([n] { return *n; }, [n](float v) { *n = v; }, 1, 0.5f).Loops(-1).Unscaled();
        Color* c = &colours[i];
        Tween::To<Color>([c] { return *c; }, [c](Color v) { *c = v; }, Color{1, 0, 0, 1}, 0.7f)
            .Ease(Ease::InOutSine)
            .Loops(-1, LoopType::Yoyo)
            .Target(objects[i]);
    }
    TweenSystem& tweens = TweenSystem::Current();
    tweens.Update(0, 0);  // let them all join
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(numbers.data());
    }
    if (tweens.ActiveCount() != kTweens) state.SkipWithError("tweens ended during the run");
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// One engine frame with many live components, each with an Update and subscriptions:
// the per-frame cost of the component loop and the reactive layer together.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/rx/Frame.h"
#include "platform/rx/Property.h"

namespace {

// Touches its own observable value every Update (its subscriber hears each change) and
// listens to the per-frame tick, both links tied to its lifetime.
class Ticker : public Component {
public:
    rx::Property<int> value{0};
    int heard = 0;
    int ticks = 0;

protected:
    void Awake() override {
        value.Subscribe([this](int v) { heard += v & 1; }).AddTo(this);
        rx::EveryUpdate().Subscribe([this](rx::Unit) { ++ticks; }).AddTo(this);
    }
    void Update() override { value.SetValue(value.Value() + 1); }
};

void BM_FrameWithLiveComponents(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    Ticker* first = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* t = GameObject::Create("ticker")->AddComponent<Ticker>();
        if (!first) first = t;
    }
    engine.Step(1.0 / 60);  // the first frame runs the Start calls
    for (auto _ : state) engine.Step(1.0 / 60);
    // A frame that skipped the work would measure nothing.
    if (first->ticks != static_cast<int>(state.iterations()) + 1 || first->value.Value() != first->ticks)
        state.SkipWithError("the components did not run every frame");
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_FrameWithLiveComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

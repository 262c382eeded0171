// The dump's windows.rateUs: true while the rate-us dialog shows, false before and after
// it, and false in a scene that has no opener at all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameDump.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/RateUsDialog.h"
#include "services/KOpener.h"
#include "services/KRateUs.h"

namespace {
constexpr double kDt = 1.0 / 60;

TEST(GameDumpRateUs, TheDialogIsListedUnderWindowsWhileItShows) {
    Engine engine(EngineOptions{1});
    engine.RegisterScene("Bare", [] {});
    engine.RegisterScene("WithDialog", [] { scenes::AddRateUs(nullptr); });
    GameDump dump(nullptr);

    engine.LoadScene("Bare");
    engine.Step(kDt);
    EXPECT_EQ(dump.Build(engine)["windows"]["rateUs"], false) << "present without an opener";

    Host::Store().SetInt(KOpener::kCountKey, KOpener::kFirstAskingStart - 2);
    engine.LoadScene("WithDialog");
    engine.Step(kDt);
    EXPECT_EQ(dump.Build(engine)["windows"]["rateUs"], false) << "the fifth start only counts";

    engine.LoadScene("WithDialog");
    engine.Step(kDt);
    EXPECT_EQ(dump.Build(engine)["windows"]["rateUs"], true);

    engine.FindFirstActive<KRateUs>()->DestroyPanel();
    engine.Step(kDt);
    EXPECT_EQ(dump.Build(engine)["windows"]["rateUs"], false);
}

}  // namespace

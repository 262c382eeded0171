// The dump's "toast" (the message on screen, or null) and "language" (the one the game
// speaks), from the dump builder and from the program as a script runs it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/GameDump.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "support/TempFolder.h"
#include "uikit/KToast.h"

namespace {
constexpr double kDt = 1.0 / 60;

// The language follows the device's locale at the time of each Build: the last check changes the
// locale and builds again without a step in between. The device is declared before the engine so
// that it outlives it.
TEST(GameDumpLanguage, TheToastOnScreenAndTheLanguageSpoken) {
    FakeDevice device;
    Engine engine(EngineOptions{1});
    Host::Get().device = &device;
    GameDump dump(nullptr);
    engine.Step(kDt);
    nlohmann::ordered_json j = dump.Build(engine);
    EXPECT_TRUE(j["toast"].is_null());
    EXPECT_EQ(j["language"], "en");

    // Set before the toast is shown, so that the Russian one of its two texts is the one expected
    // on screen.
    device.systemLocales = {"ru_RU"};
    KToast::Show("Saved", "Сохранено");
    engine.Step(kDt);
    j = dump.Build(engine);
    EXPECT_EQ(j["toast"], "Сохранено");
    EXPECT_EQ(j["language"], "ru");

    // 130 steps of 1/60 s are about 2.17 s, a few frames more than the toast's time.
    for (int f = 0; f < 130; ++f) engine.Step(kDt);  // past its 2 s
    EXPECT_TRUE(dump.Build(engine)["toast"].is_null());
    device.systemLocales = {"de_DE"};
    EXPECT_EQ(dump.Build(engine)["language"], "en") << "every language but Russian is spoken in English";
}

TEST(GameDumpLanguage, TheProgramSpeaksTheSystemsLanguageOrTheOneGivenWithLang) {
    struct Case {
        const char* env;
        const char* args;
        const char* language;
    };
    // The first two rows leave the choice to the system's locale; the last two give --lang the
    // opposite of what that locale would lead to, so they pass only if the option wins.
    const std::vector<Case> cases{
        {"LANGUAGE=ru LC_ALL=ru_RU.UTF-8", "", "ru"},
        {"LANGUAGE=de LC_ALL=de_DE.UTF-8", "", "en"},
        {"LANGUAGE=ru LC_ALL=ru_RU.UTF-8", "--lang en", "en"},
        {"LANGUAGE=de LC_ALL=de_DE.UTF-8", "--lang ru", "ru"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so nothing stored by one run can reach the next.
        TempFolder folder;
        const auto script = folder.Path() / "run.txt";
        const auto out = folder.Path() / "dump.json";
        std::ofstream(script) << "frames 2\ndump " << out.string() << "\nquit\n";
        // The second argument sets environment variables for the started program. SDL's dummy
        // audio driver lets it run on a machine without a sound device.
        const programtest::ProgramRun r =
            programtest::Mirabloc(std::string("--headless --seed 5 ") + c.args + " --data-dir " +
                                      (folder.Path() / "data").string() + " --script " + script.string(),
                                  std::string("SDL_AUDIODRIVER=dummy ") + c.env);
        // Checked before the dump is read, because parse throws on a missing or empty file and
        // would hide the program's output.
        ASSERT_EQ(r.exitCode, 0) << c.env << " " << c.args << "\n" << r.output;
        std::ifstream in(out);
        const nlohmann::json j = nlohmann::json::parse(in);
        EXPECT_EQ(j["language"], c.language) << c.env << " " << c.args;
        // Only the key is required: with no message on screen its value is null.
        EXPECT_TRUE(j.contains("toast"));
    }
}

}  // namespace

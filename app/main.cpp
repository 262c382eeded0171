// mirabloc: the game.
#include <cstdio>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    AppOptions options;
    OptionsResult parsed = ParseOptions(argc, argv, options);
    if (parsed.action == OptionsResult::Action::Exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        std::fputs("\n", parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return RunApp(options);
}

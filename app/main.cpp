// mirabloc: the game.
#include <cstdio>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    auto parsed = ParseOptions(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "%s\n", parsed.Why().c_str());
        return kUsageExitCode;
    }
    // Help that was asked for is no error: it goes to stdout with exit code 0, and the game never
    // starts.
    if (parsed->help) {
        std::fprintf(stdout, "%s\n", parsed->help->c_str());
        return 0;
    }
    return RunApp(parsed->options);
}

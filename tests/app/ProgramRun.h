// Runs the built game program as a player's shell would, for the program tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace programtest {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// `env` is put before the command (e.g. "SDL_AUDIODRIVER=dummy"). The program as
// installed: it opens on its first scene, the Start scene (the splash, on a fresh data
// folder the consent panel, the menu).
inline ProgramRun MirablocFromStart(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " " MB_BINARY_DIR "/app/mirabloc " + args + " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The program started onto the board, as a returning player reaches it: "--scene Game"
// before the caller's options, unless they name a scene themselves.
inline ProgramRun Mirabloc(const std::string& args, const std::string& env = "") {
    return MirablocFromStart(args.find("--scene") == std::string::npos ? "--scene Game " + args : args, env);
}

}  // namespace programtest

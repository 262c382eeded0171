// Runs the built game program as a player's shell would, for the program tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace programtest {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Who plays. A returning player has seen the tutorial: a run on a data folder that does not
// exist yet or is empty first has "tutorial_show" set in it with the save inspector, as if
// an earlier run had shown the tutorial (every test plays so unless it says otherwise). A
// first-time player's folder is left as it is.
enum class Player { Returning, FirstTime };

// The value of `--data-dir` in args (plain or in single quotes), empty when there is none.
inline std::string DataDirOf(const std::string& args) {
    std::istringstream in(args);
    std::string word;
    while (in >> word)
        if (word == "--data-dir" && in >> word) {
            if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'') word = word.substr(1, word.size() - 2);
            return word;
        }
    return {};
}

// Marks the tutorial as seen in a data folder; false when the save inspector failed.
inline bool MarkTutorialSeen(const std::string& dataDir) {
    const std::string cmd = MB_BINARY_DIR "/tools/save/mirabloc-save --data-dir '" + dataDir +
        "' prefs set tutorial_show --int 1 >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Before a run with these args: a returning player's fresh data folder gets the tutorial
// marked as seen. A folder the inspector cannot write (a test of that very fault) is left.
inline void PreparePlayer(const std::string& args, Player player) {
    if (player != Player::Returning) return;
    const std::string dir = DataDirOf(args);
    std::error_code ec;
    const bool fresh = !dir.empty() && (!std::filesystem::exists(dir, ec) || std::filesystem::is_empty(dir, ec));
    if (!fresh) return;
    std::filesystem::create_directories(dir, ec);  // the inspector opens folders that exist
    if (!ec) MarkTutorialSeen(dir);
}

// Runs a shell command, its standard output and error together.
inline ProgramRun RunCommand(const std::string& cmd) {
    ProgramRun r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `env` is put before the command (e.g. "SDL_AUDIODRIVER=dummy"). The program as
// installed: it opens on its first scene, the Start scene (the splash, on a fresh data
// folder the consent panel, the menu), by default as a first-time player.
inline ProgramRun MirablocFromStart(const std::string& args, const std::string& env = "",
                                    Player player = Player::FirstTime) {
    PreparePlayer(args, player);
    return RunCommand(env + " " MB_BINARY_DIR "/app/mirabloc " + args);
}

// The program started onto the board, as a returning player reaches it: "--scene Game"
// before the caller's options, unless they name a scene themselves.
inline ProgramRun Mirabloc(const std::string& args, const std::string& env = "", Player player = Player::Returning) {
    return MirablocFromStart(args.find("--scene") == std::string::npos ? "--scene Game " + args : args, env, player);
}

// Mirabloc() run from the folder `cwd` (where its screenshots and dumps land), its output
// appended to `output`; the exit code.
inline int MirablocIn(const std::filesystem::path& cwd, const std::string& args, std::string& output) {
    const ProgramRun r = Mirabloc(args, "cd '" + cwd.string() + "' &&");
    output += r.output;
    return r.exitCode;
}

// Runs a copy of the game elsewhere (an install tree), with `env` put before the command.
inline ProgramRun ProgramAt(const std::string& program, const std::string& args, const std::string& env = "") {
    return RunCommand(env + " '" + program + "' " + args);
}

}  // namespace programtest

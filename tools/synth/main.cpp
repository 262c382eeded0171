// synth --out FOLDER NAME...: writes FOLDER/<NAME>.wav for every clip the game plays.
// The build passes the whole list; a name the recipe book does not know, or a clip of the
// book that the build does not list, is an error, so the two cannot drift apart.
// synth --list prints the book's names.
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "synth/SoundClips.h"
#include "synth/WavFile.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--list") {
        for (const auto& name : SoundClips::Names()) std::cout << name << '\n';
        return 0;
    }
    if (args.size() < 2 || args[0] != "--out") {
        std::cerr << "usage: synth --out FOLDER NAME... | synth --list\n";
        return 2;
    }
    const std::filesystem::path folder = args[1];
    const std::set<std::string> requested(args.begin() + 2, args.end());
    bool ok = true;
    for (const auto& name : requested) {
        if (!SoundClips::Has(name)) {
            std::cerr << "synth: no recipe for the clip \"" << name << "\"\n";
            ok = false;
        }
    }
    for (const auto& name : SoundClips::Names()) {
        if (!requested.contains(name)) {
            std::cerr << "synth: the clip \"" << name << "\" is missing from the build's list\n";
            ok = false;
        }
    }
    if (!ok) return 1;
    for (const auto& name : SoundClips::Names()) {
        if (auto written =
                WavFile::Write(folder / (name + ".wav"), SoundClips::Synthesize(name), SoundClips::SampleRate(name));
            !written) {
            std::cerr << "synth: " << written.Why() << '\n';
            return 1;
        }
    }
    return 0;
}

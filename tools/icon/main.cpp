// icon --out FOLDER SIZE...: writes FOLDER/<N>x<N>/apps/io.mirabloc.Puzzle.png for every
// size given (the hicolor theme's layout), each drawn anew at its size. The build passes
// the sizes it installs.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "icon/IconArt.h"
#include "platform/render/sdl/Png.h"

int main(int argc, char** argv) {
    if (argc < 4 || std::string(argv[1]) != "--out") {
        std::cerr << "usage: icon --out FOLDER SIZE...\n";
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        const std::string text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::cerr << "icon: a size is a whole number of pixels from 16 to 1024, got \"" << text << "\"\n";
            return 2;
        }
        sizes.push_back(size);
    }
    for (int size : sizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path dir = folder / (side + "x" + side) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::cerr << "icon: cannot make " << dir.string() << ": " << ec.message() << '\n';
            return 1;
        }
        if (!Png::Save(icon::Draw(size), dir / (std::string(icon::kIconName) + ".png"))) return 1;  // Png says why
    }
    return 0;
}

/*
 * Measures and renders text with SDL_ttf, using font files held in memory. The constructor starts
 * the library and loads the regular face, then the bold one; if the regular face fails, bold is
 * not tried and the text calls return 0 or null. Otherwise each call on non-empty text, and each
 * line metric, gets its face from Impl::Font, which finds it in a cache or opens it. Even a
 * measurement can thus open and close faces, and no lock guards the cache, so calls must not run
 * concurrently.
 */
#include "platform/render/sdl/TtfFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace {
constexpr int kProbeSize = 16;

std::vector<char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

struct TtfFonts::Impl {
    bool ttfStarted = false;
    // The faces are opened from these bytes, which must outlive every opened font.
    std::vector<char> regular;
    std::vector<char> bold;
    struct Face {
        TTF_Font* font = nullptr;  // null: it could not be opened (remembered, so logged once)
        uint64_t lastUse = 0;
    };
    std::map<std::pair<int, bool>, Face> open;
    uint64_t uses = 0;
    std::size_t opened = 0;  // entries of `open` with a font

    // Every font is closed while SDL_ttf is still running, and the byte vectors are freed only
    // after this body has finished.
    ~Impl() {
        for (auto& [key, face] : open)
            if (face.font) TTF_CloseFont(face.font);
        open.clear();
        if (ttfStarted) TTF_Quit();
    }

    // The face at a size, open until kMaxOpenFaces others are used after it: callers use
    // it at once and keep no pointer.
    TTF_Font* Font(int size, bool wantBold) {
        // The key holds the face really used, not the one asked for: without bold bytes, a bold
        // request at 16 becomes (16, false) and shares the regular entry.
        const bool useBold = wantBold && !bold.empty();
        const auto key = std::make_pair(size, useBold);
        if (auto it = open.find(key); it != open.end()) {
            it->second.lastUse = ++uses;
            return it->second.font;
        }
        const auto& bytes = useBold ? bold : regular;
        if (bytes.empty()) return nullptr;
        // Room is made before opening, so the limit is never exceeded: with 24 fonts open, one is
        // closed to leave 23 and the new one brings it back to 24.
        if (opened >= kMaxOpenFaces) CloseOldest();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 hands the stream to SDL_ttf, which frees it with the font, or at once when opening
        // fails, so it is not freed here.
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!font)
            Log::Error(std::string("Fonts: cannot open a face at size ") + std::to_string(size) + ": " +
                       TTF_GetError());
        // A failure is stored as null, so later requests for this key return early without another
        // try. Such entries are not counted in `opened`, and CloseOldest passes over them, so they
        // stay until destruction.
        open.emplace(key, Face{font, ++uses});
        if (font) ++opened;
        return font;
    }

    void CloseOldest() {
        auto oldest = open.end();
        for (auto it = open.begin(); it != open.end(); ++it)
            if (it->second.font && (oldest == open.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
        if (oldest == open.end()) return;
        TTF_CloseFont(oldest->second.font);
        open.erase(oldest);
        --opened;
    }

    // Reads one face and checks that it opens; empty bytes (and why) when it does not.
    static std::vector<char> Load(const std::filesystem::path& path, std::string& why) {
        auto bytes = ReadFile(path);
        if (bytes.empty()) {
            why = "cannot be read";
            return bytes;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, kProbeSize) : nullptr;
        if (!probe) {
            why = std::string("is not a font SDL_ttf can open (") + TTF_GetError() + ")";
            return {};
        }
        TTF_CloseFont(probe);
        return bytes;
    }
};

TtfFonts::TtfFonts(const std::filesystem::path& fontsDir) : impl_(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Fonts: SDL_ttf does not start (") + TTF_GetError() + "); texts are not drawn");
        return;
    }
    impl_->ttfStarted = true;
    const auto regularPath = fontsDir / kRegularFile;
    const auto boldPath = fontsDir / kBoldFile;
    // The error_code overload keeps a file system error from throwing. A path that is no regular
    // file leaves `why` at "not found"; otherwise Load replaces it with its own reason on failure.
    std::error_code ec;
    std::string why = "not found";
    if (std::filesystem::is_regular_file(regularPath, ec)) impl_->regular = Impl::Load(regularPath, why);
    if (impl_->regular.empty()) {
        Log::Error("Fonts: " + regularPath.string() + " " + why + "; texts are not drawn");
        return;
    }
    why = "not found";
    if (std::filesystem::is_regular_file(boldPath, ec)) impl_->bold = Impl::Load(boldPath, why);
    if (impl_->bold.empty())
        Log::Warning("Fonts: " + boldPath.string() + " " + why + "; bold text uses the regular face");
}

TtfFonts::~TtfFonts() = default;

bool TtfFonts::Available() const { return !impl_->regular.empty(); }
bool TtfFonts::HasBold() const { return !impl_->bold.empty(); }

int TtfFonts::Width(std::string_view utf8, int size, bool bold) {
    if (utf8.empty()) return 0;
    TTF_Font* font = impl_->Font(size, bold);
    if (!font) return 0;
    // SDL_ttf takes a null-terminated string, which a string_view does not promise, hence the
    // copy.
    const std::string s(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TtfFonts::LineSkip(int size) {
    TTF_Font* font = impl_->Font(size, false);
    return font ? TTF_FontLineSkip(font) : 0;
}

int TtfFonts::Height(int size) {
    TTF_Font* font = impl_->Font(size, false);
    return font ? TTF_FontHeight(font) : 0;
}

SDL_Surface* TtfFonts::Render(std::string_view utf8, int size, bool bold) {
    if (utf8.empty()) return nullptr;
    TTF_Font* font = impl_->Font(size, bold);
    if (!font) return nullptr;
    const std::string s(utf8);
    return TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
}

std::size_t TtfFonts::OpenFaces() const { return impl_->opened; }

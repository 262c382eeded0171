// The two DejaVu Sans faces through SDL2_ttf: measured for the text layout and rendered
// for the painter. Each face is read from disk once and opened once per size; at most
// kMaxOpenFaces (face, size) pairs stay open, the least recently used closed first (an
// open face at a size holds some 150 KiB: its tables, its shaper and its glyph cache; a
// best-fit text tries many sizes).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/render/FontMetrics.h"

struct SDL_Surface;

class TtfFonts : public FontMetrics {
public:
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
    static constexpr std::size_t kMaxOpenFaces = 24;

    // Logs an error when the regular face is missing or unreadable (texts then draw
    // nothing) and a warning when only the bold one is (bold runs use the regular face).
    explicit TtfFonts(const std::filesystem::path& fontsDir);
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    bool Available() const override;
    bool HasBold() const override;
    int Width(std::string_view utf8, int size, bool bold) override;
    int LineSkip(int size) override;
    int Height(int size) override;

    // One line of text in white, its coverage in the alpha channel (ARGB8888), for the
    // caller to free. Null when there is nothing to draw or it cannot be drawn.
    SDL_Surface* Render(std::string_view utf8, int size, bool bold);

    std::size_t OpenFaces() const;  // (face, size) pairs open now

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// PNG through SDL2_image: encoding into memory through a growing RWops, decoding from
// memory into RGBA.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/render/sdl/Png.h"

namespace {

// An SDL_RWops that appends everything written to a byte vector.
struct VectorSink {
    // Counts the bytes stored so far, wherever the write position stands.
    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Bytes(rw).size()); }
    // Moves only the position and never resizes; a later Write fills a gap past the end with
    // zeros. With 10 bytes stored, offset -4 from the end gives 6. A target below zero returns
    // SDL_SetError's -1 and leaves the position alone.
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        auto& pos = Pos(rw);
        const auto size = static_cast<Sint64>(Bytes(rw).size());
        Sint64 to = whence == RW_SEEK_SET ? offset
            : whence == RW_SEEK_CUR       ? static_cast<Sint64>(pos) + offset
                                          : size + offset;
        if (to < 0) return SDL_SetError("seek before the start");
        pos = static_cast<size_t>(to);
        return to;
    }
    // The sink is for writing only, so a read reports nothing read.
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    // Overwrites from the position on and grows the vector just by what is lacking. With 10 bytes
    // stored and the position at 6, writing 8 bytes resizes to 14, replaces four bytes, adds four
    // and ends at 14.
    static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        auto& bytes = Bytes(rw);
        auto& pos = Pos(rw);
        const size_t n = size * count;
        if (bytes.size() < pos + n) bytes.resize(pos + n);
        std::copy_n(static_cast<const uint8_t*>(data), n, bytes.begin() + static_cast<std::ptrdiff_t>(pos));
        pos += n;
        // SDL 2 expects the number of objects written here, not of bytes.
        return count;
    }
    // Frees the RWops alone; the vector and the position are locals of Encode, which still reads
    // the bytes afterwards.
    static int Close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
    static std::vector<uint8_t>& Bytes(SDL_RWops* rw) {
        return *static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    }
    static size_t& Pos(SDL_RWops* rw) { return *static_cast<size_t*>(rw->hidden.unknown.data2); }
};

}  // namespace

std::optional<std::vector<uint8_t>> Png::Encode(const RgbaImage& image) {
    // The surface below trusts width and height, so a buffer of another size would be read out of
    // bounds. A 2x3 picture must hold exactly 24 bytes.
    if (image.Empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("Png: an empty picture cannot be encoded");
        return std::nullopt;
    }
    // SDL only reads the pixels; the surface borrows them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Png: ") + SDL_GetError());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        Log::Error(std::string("Png: ") + SDL_GetError());
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = &VectorSink::Size;
    rw->seek = &VectorSink::Seek;
    rw->read = &VectorSink::Read;
    rw->write = &VectorSink::Write;
    rw->close = &VectorSink::Close;
    rw->hidden.unknown.data1 = &bytes;
    rw->hidden.unknown.data2 = &pos;
    // The last argument makes SDL_image close the RWops on success and failure alike, so it must
    // not be freed again here.
    const int rc = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (rc != 0 || bytes.empty()) {
        Log::Error(std::string("Png: the picture cannot be encoded (") + IMG_GetError() + ")");
        return std::nullopt;
    }
    return bytes;
}

std::optional<RgbaImage> Png::Decode(std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        Log::Error("Png: no bytes to decode");
        return std::nullopt;
    }
    // This reads the caller's bytes in place, so they must stay alive until the load is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!loaded) {
        Log::Error(std::string("Png: not a picture (") + IMG_GetError() + ")");
        return std::nullopt;
    }
    // A PNG may load as palette, grey or RGB; converting first lets whole rows be copied as R, G,
    // B, A bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error(std::string("Png: ") + SDL_GetError());
        return std::nullopt;
    }
    RgbaImage image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Goes row by row because the surface's pitch may be larger than width times 4, while the
    // image is packed: at width 3, row 2 starts at byte 24.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// Writes a neighbour file first (shot.png.part for shot.png) and renames it at the end, so a
// failed write leaves an existing picture at the path untouched.
bool Png::Save(const RgbaImage& image, const std::filesystem::path& path) {
    const auto bytes = Encode(image);
    if (!bytes) return false;
    auto temp = path;
    temp += ".part";
    {
        // Cleared so that an older error is not reported as the reason for this one.
        errno = 0;
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        // Closing flushes the buffer, so the single check below covers opening, writing and
        // flushing.
        out.close();
        if (!out) {
            // The reason first: the clean-up below may set errno again.
            const std::string why = errno != 0 ? std::strerror(errno) : "the write failed";
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            Log::Error("Png: " + path.string() + " cannot be written (" + why + ")");
            return false;
        }
    }
    std::error_code renameError;
    std::filesystem::rename(temp, path, renameError);
    if (renameError) {
        std::error_code ignored;  // the rename's reason is the one to tell
        std::filesystem::remove(temp, ignored);
        Log::Error("Png: " + path.string() + " cannot be put in place (" + renameError.message() + ")");
        return false;
    }
    return true;
}

std::optional<RgbaImage> Png::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Png: " + path.string() + " cannot be opened");
        return std::nullopt;
    }
    // An empty file gives an empty vector, which Decode refuses; Decode logs the cause and the
    // line below adds the path.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto image = Decode(bytes);
    if (!image) Log::Error("Png: " + path.string() + " is not a readable picture");
    return image;
}

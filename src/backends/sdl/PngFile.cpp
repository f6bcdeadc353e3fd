/*
 * Encodes a surface as PNG into a string and passes the finished bytes to WriteWholeFile.
 * StringStream makes the string look like an SDL stream whose write callback appends to it.
 */
#include "backends/sdl/PngFile.h"

#include <SDL_image.h>

#include <memory>

#include "base/WholeFile.h"

namespace vp::sdl {

namespace {

// An SDL stream that collects what is written into a string, for the encoder to write to.
struct StreamDeleter {
    // Frees just the stream's struct; the string belongs to the caller and must outlive the
    // stream.
    void operator()(SDL_RWops* rw) const { SDL_FreeRW(rw); }
};

std::unique_ptr<SDL_RWops, StreamDeleter> StringStream(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    // Only ever appended to; the encoder does not seek.
    rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not bytes; returning count reports full
        // success.
        return count;
    };
    rw->close = [](SDL_RWops*) { return 0; };
    return std::unique_ptr<SDL_RWops, StreamDeleter>(rw);
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (surface == nullptr) {
        error = "nothing to write";
        return false;
    }
    std::string bytes;
    // Declared after bytes, so it is destroyed before the string it points to.
    const auto stream = StringStream(bytes);
    // The 0 tells SDL_image not to close the stream, which the unique_ptr owns.
    if (!stream || IMG_SavePNG_RW(surface, stream.get(), 0) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return WriteWholeFile(path, bytes, error);
}

}  // namespace vp::sdl

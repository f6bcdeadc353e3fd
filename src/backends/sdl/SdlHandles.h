/*
 * Ties SDL, SDL_ttf and SDL_mixer objects to unique_ptr, which skips the deleter for null; order
 * still counts, as fonts must close before the last TtfSession ends.
 */
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace vp::sdl {

// Owning handles for SDL resources: each frees its object with the matching SDL call.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
    // SDL_DestroyRenderer also frees the renderer's remaining textures, so a TexturePtr that
    // outlives its renderer would hold a dangling pointer.
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

// Keeps SDL_ttf initialised while alive; nests (SDL_ttf counts its own initialisations).
class TtfSession {
  public:
    TtfSession() : ok_(TTF_Init() == 0) {}
    ~TtfSession() {
        // A failed TTF_Init added nothing to the count, so quitting then would undo another
        // session's.
        if (ok_) TTF_Quit();
    }
    // A copy would call TTF_Quit twice for one TTF_Init.
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
    bool Ok() const { return ok_; }

  private:
    bool ok_;
};

}  // namespace vp::sdl

// SDL surfaces owned by a unique pointer.
#pragma once

#include <memory>

#include <SDL.h>

namespace host {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
/// An SDL surface that frees itself.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace host

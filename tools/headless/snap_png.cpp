/*
 * Converts the screen to RGB bytes, wraps them in an SDL surface and saves that as a PNG.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <iostream>
#include <vector>

#include "host/common/screen_image.h"
#include "snap.h"

namespace runner {

void Snap(const std::string& path) {
  std::vector<uint8_t> rgb(platform::ScreenImageBytes);
  platform::ScreenToRgb(rgb.data());
  // The surface uses the buffer without copying it, so rgb must outlive it; a row is 320 * 3 = 960
  // bytes.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), 320, 200, 24, 320 * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr || IMG_SavePNG(surface, path.c_str()) != 0)
    std::cerr << "plantguard-headless: cannot write " << path << ": " << SDL_GetError() << "\n";
  // SDL accepts null here.
  SDL_FreeSurface(surface);
}

}  // namespace runner

// Made-up sprites for golden pictures: an image drawn by a function of the
// pixel, so a test's art is a line of code whose shape shows where and which
// way round the game drew it.
#pragma once

#include <cstdint>

#include "platform/image_store.h"
#include "platform/kit.h"

namespace testpictures {

// An opaque colour.
inline uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
         static_cast<uint32_t>(b & 255);
}

// An image of the given size filled by fn(x, y) -> 0xAARRGGBB (alpha 0 is
// see-through); 0 when the kit makes no image.
template <typename F>
int MakePicture(int w, int h, F fn) {
  const int handle = KitMakeImage(w, h);
  kit::Image* img = kit::findImage(handle);
  if (img == nullptr) return 0;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = img->row(y);
    for (int x = 0; x < w; ++x) row[x] = fn(x, y);
  }
  return handle;
}

}  // namespace testpictures

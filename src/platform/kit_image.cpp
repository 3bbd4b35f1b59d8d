// Image handles: loading (with the colour key), cutting, blank images, the
// screen capture and release. Pixels live in reference-counted stores so a
// cut keeps drawing after its source is deleted.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/image_store.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/raster.h"

namespace kit {
namespace {

HandleTable<Image> images;

bool keySet = false;
uint32_t keyRgb = 0;

// The largest blank image the kit makes (the game asks for 640x480).
constexpr int64_t kMaxMadePixels = kMaxImagePixels;

int addDecoded(DecodedImage&& d) {
  if (keySet) {
    // Keyed pixels keep their colour but lose all opacity, so an opaque draw
    // (transparency flag 0) still shows them as they were.
    for (uint32_t& p : d.pixels)
      if ((p & 0xFFFFFFu) == keyRgb) p &= 0xFFFFFFu;
  }
  auto store = std::make_shared<PixelStore>();
  store->width = d.width;
  store->height = d.height;
  store->pixels = std::move(d.pixels);
  Image img;
  img.store = std::move(store);
  img.width = d.width;
  img.height = d.height;
  return images.add(std::move(img));
}

}  // namespace

Image* findImage(int handle) { return images.get(handle); }

void imagesShutdown() {
  images.clear();
  keySet = false;
  keyRgb = 0;
  // The blend mode and tint stay as they are: the game's blend cache outlives
  // the kit, and the two must never disagree.
}

}  // namespace kit

using namespace kit;

int KitSetColourKey(int r, int g, int b) {
  keySet = true;
  keyRgb = (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
           (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) | static_cast<uint32_t>(std::clamp(b, 0, 255));
  return 0;
}

int KitLoadImageFromMemory(const void* data, int size) {
  if (!data || size <= 0) return -1;
  DecodedImage d;
  if (!decodeImage(static_cast<const uint8_t*>(data), static_cast<size_t>(size), d)) return -1;
  return addDecoded(std::move(d));
}

int KitLoadImage(const char* fileName) {
  if (!fileName || !*fileName) return -1;
  std::FILE* f = std::fopen(fileName, "rb");
  if (!f) return -1;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + n);
    // An image file bigger than any picture the decoders accept is not one.
    if (bytes.size() > size_t{1} << 28) break;
  }
  const bool failed = std::ferror(f) != 0 || bytes.size() > size_t{1} << 28;
  std::fclose(f);
  if (failed || bytes.empty()) return -1;
  DecodedImage d;
  if (!decodeImage(bytes.data(), bytes.size(), d)) return -1;
  return addDecoded(std::move(d));
}

int KitCutImage(int x, int y, int width, int height, int source) {
  Image* src = findImage(source);
  if (!src) return -1;
  int64_t x0 = x, y0 = y, x1 = x0 + width, y1 = y0 + height;
  if (x0 >= src->width || y0 >= src->height) return -1;
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, src->width);
  y1 = std::min<int64_t>(y1, src->height);
  if (x1 <= x0 || y1 <= y0) return -1;
  Image cut;
  cut.store = src->store;
  cut.x = src->x + static_cast<int>(x0);
  cut.y = src->y + static_cast<int>(y0);
  cut.width = static_cast<int>(x1 - x0);
  cut.height = static_cast<int>(y1 - y0);
  return images.add(std::move(cut));
}

int KitMakeImage(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return -1;
  if (int64_t{width} * height > kMaxMadePixels) return -1;
  DecodedImage d;
  d.width = width;
  d.height = height;
  // Without the make-image-alpha flag a blank image is opaque black.
  const uint32_t blank = startSettings().makeImageAlpha ? 0u : 0xFF000000u;
  d.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), blank);
  auto store = std::make_shared<PixelStore>();
  store->width = width;
  store->height = height;
  store->pixels = std::move(d.pixels);
  Image img;
  img.store = std::move(store);
  img.width = width;
  img.height = height;
  return images.add(std::move(img));
}

int KitDeleteImage(int handle) { return images.remove(handle) ? 0 : -1; }

int KitCaptureScreen(int x1, int y1, int x2, int y2, int handle, int /*flag*/) {
  Image* img = findImage(handle);
  if (!img) return -1;
  int64_t sx0 = std::min<int64_t>(x1, x2), sy0 = std::min<int64_t>(y1, y2);
  int64_t sx1 = std::max<int64_t>(x1, x2), sy1 = std::max<int64_t>(y1, y2);
  // The rectangle lands at the image's (0, 0); whatever lies off the screen
  // or past the image's edge is left out.
  int64_t cx0 = std::max<int64_t>(sx0, 0), cy0 = std::max<int64_t>(sy0, 0);
  int64_t cx1 = std::min<int64_t>({sx1, KIT_SCREEN_W, sx0 + img->width});
  int64_t cy1 = std::min<int64_t>({sy1, KIT_SCREEN_H, sy0 + img->height});
  if (cx1 <= cx0 || cy1 <= cy0) return 0;
  const uint32_t* frame = backBuffer();
  for (int64_t sy = cy0; sy < cy1; ++sy) {
    const uint32_t* s = frame + sy * KIT_SCREEN_W;
    uint32_t* d = img->row(static_cast<int>(sy - sy0));
    for (int64_t sx = cx0; sx < cx1; ++sx) d[sx - sx0] = s[sx] | 0xFF000000u;  // captured pixels are opaque
  }
  return 0;
}

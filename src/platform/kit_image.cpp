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
#include "platform/load_ahead.h"
#include "platform/raster.h"

namespace kit {
namespace {

HandleTable<Image> images;

ColourKey colourKey;  // applied to images as they load

// The largest blank image the kit makes (the game asks for 640x480).
constexpr int64_t kMaxMadePixels = kMaxImagePixels;

// The largest picture file read. The game's largest sheet file is under
// 400 KB, and a 1024x1024 sheet stored without any compression is 4 MB; four
// times that leaves room for any picture the game could use, while a file
// that is not a picture is refused before it is read.
constexpr size_t kMaxImageFileBytes = size_t{16} << 20;

std::shared_ptr<PixelStore> makeStore(int width, int height, RawVector<uint32_t>&& pixels) {
  auto store = std::make_shared<PixelStore>();
  store->width = width;
  store->height = height;
  store->pixels = std::move(pixels);
  store->blocks.assign(static_cast<size_t>(height) * static_cast<size_t>(store->blocksPerRow()), 0);
  store->rowReady.assign(static_cast<size_t>(height), 0);
  return store;
}

// A decoded picture, the colour key already applied.
int addDecoded(DecodedImage&& d) {
  auto store = makeStore(d.width, d.height, std::move(d.pixels));
  Image img;
  img.store = std::move(store);
  img.width = d.width;
  img.height = d.height;
  return images.add(std::move(img));
}

}  // namespace

Image* findImage(int handle) { return images.get(handle); }

void applyColourKey(DecodedImage& d, ColourKey key) {
  if (!key.set) return;
  for (uint32_t& p : d.pixels) p = (p & 0xFFFFFFu) == key.rgb ? p & 0xFFFFFFu : p;
}

const uint8_t* PixelStore::rowBlocks(int y) {
  const int per = blocksPerRow();
  uint8_t* b = blocks.data() + static_cast<size_t>(y) * static_cast<size_t>(per);
  if (!rowReady[static_cast<size_t>(y)]) {
    const uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int k = 0; k < per; ++k) {
      const int x0 = k << kBlockShift;
      b[k] = classifyRun(row + x0, std::min(width - x0, 1 << kBlockShift));
    }
    rowReady[static_cast<size_t>(y)] = 1;
  }
  return b;
}

uint8_t PixelStore::runClass(int y, int x0, int x1) {
  const uint8_t* b = rowBlocks(y);
  uint8_t bits = 0;
  for (int k = x0 >> kBlockShift; k <= (x1 - 1) >> kBlockShift; ++k) bits |= b[k];
  return bits;
}

void PixelStore::findNearTiles() {
  const int per = tilesPerRow(), rows = tileRows();
  std::vector<uint8_t> shows(static_cast<size_t>(per) * static_cast<size_t>(rows), 0);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    uint8_t* t = shows.data() + static_cast<size_t>(y >> kTileShift) * static_cast<size_t>(per);
    for (int x = 0; x < width; ++x) t[x >> kTileShift] |= (row[x] >> 24) != 0;
  }
  nearTiles.assign(shows.size(), 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < per; ++c) {
      uint8_t any = 0;
      for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, rows - 1); ++rr)
        for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, per - 1); ++cc)
          any |= shows[static_cast<size_t>(rr) * static_cast<size_t>(per) + static_cast<size_t>(cc)];
      nearTiles[static_cast<size_t>(r) * static_cast<size_t>(per) + static_cast<size_t>(c)] = any;
    }
  }
  nearTilesVersion = version;
}

void PixelStore::changed(int y0, int y1) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, height);
  for (int y = y0; y < y1; ++y) rowReady[static_cast<size_t>(y)] = 0;
  ++version;
}

Image::Bounds Image::visibleBounds() const {
  if (visibleVersion_ == store->version) return visible_;
  Bounds b{width, height, 0, 0};
  for (int r = 0; r < height; ++r) {
    const uint32_t* p = row(r);
    int first = 0;
    while (first < width && (p[first] >> 24) == 0) ++first;
    if (first == width) continue;
    int last = width - 1;
    while ((p[last] >> 24) == 0) --last;
    b.x0 = std::min(b.x0, first);
    b.x1 = std::max(b.x1, last + 1);
    b.y0 = std::min(b.y0, r);
    b.y1 = r + 1;
  }
  if (b.x1 <= b.x0) b = Bounds{};
  visible_ = b;
  visibleVersion_ = store->version;
  return b;
}

void imagesShutdown() {
  images.clear();
  colourKey = ColourKey{};
  // The blend mode and tint stay as they are: the game's blend cache outlives
  // the kit, and the two must never disagree.
}

}  // namespace kit

using namespace kit;

int KitSetColourKey(int r, int g, int b) {
  colourKey.set = true;
  colourKey.rgb = (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
           (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) | static_cast<uint32_t>(std::clamp(b, 0, 255));
  return 0;
}

namespace {

// A picture from a file image: decoded (and keyed) ahead, or here.
int loadFromBytes(const uint8_t* data, size_t size) {
  DecodedImage d;
  switch (takeImageAhead(data, size, colourKey, &d)) {
    case AheadResult::Decoded: break;
    case AheadResult::Failed: return -1;
    case AheadResult::None:
      if (!decodeImage(data, size, d)) return -1;
      applyColourKey(d, colourKey);
      break;
  }
  return addDecoded(std::move(d));
}

}  // namespace

int KitLoadImageFromMemory(const void* data, int size) {
  if (!data || size <= 0) return -1;
  return loadFromBytes(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
}

int KitLoadImage(const char* fileName) {
  RawVector<uint8_t>& bytes = fileScratch();
  if (!readWholeFile(fileName, kMaxImageFileBytes, &bytes)) return -1;
  return loadFromBytes(bytes.data(), bytes.size());
}

int KitLoadImageAhead(const char* fileName, const void* head, int headSize) {
  if (!fileName || !*fileName) return -1;
  loadImageAhead(fileName, static_cast<const uint8_t*>(head), head && headSize > 0 ? static_cast<size_t>(headSize) : 0,
                 colourKey);
  return 0;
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
  auto store = makeStore(width, height, std::move(d.pixels));
  Image img;
  img.store = std::move(store);
  img.width = width;
  img.height = height;
  return images.add(std::move(img));
}

int KitDeleteImage(int handle) { return images.remove(handle) ? 0 : -1; }

int KitCaptureScreen(int x1, int y1, int x2, int y2, int handle, int /*flag*/) {
  if (!pixelWork()) return 0;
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
  img->store->changed(img->y + static_cast<int>(cy0 - sy0), img->y + static_cast<int>(cy1 - sy0));
  return 0;
}

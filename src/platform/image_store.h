// Images inside the kit: straight-alpha ARGB8888 pixels in reference-counted
// storage, so that a cut shares its source's pixels and outlives it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raw_vector.h"

namespace kit {

// What a run of pixels holds, as bits: the rasterizer picks its plain copy,
// keyed copy or blending path by it, and leaves out runs with nothing to show.
enum : uint8_t {
  RUN_CLEAR = 1,    // some pixel has alpha 0
  RUN_PARTIAL = 2,  // some pixel has alpha 1..254
  RUN_OPAQUE = 4,   // some pixel has alpha 255
};
uint8_t classifyRun(const uint32_t* pixels, int n);

struct PixelStore {
  int width = 0, height = 0;
  RawVector<uint32_t> pixels;  // 0xAARRGGBB, row-major, width per row

  // The RUN_* bits of each block of 16 pixels of a row, worked out when the
  // row is first drawn. Whoever writes pixels calls changed() for their rows.
  static constexpr int kBlockShift = 4;
  std::vector<uint8_t> blocks;    // height * blocksPerRow()
  std::vector<uint8_t> rowReady;  // per row: its blocks are up to date
  uint64_t version = 0;           // counts changes to the pixels

  // Per tile of 8x8 pixels: whether it or one of its eight neighbours holds
  // a pixel with some opacity, worked out for the whole store when first
  // asked after a change. A turned or scaled draw passes over the clear
  // stretches of a picture by it without sampling them.
  static constexpr int kTileShift = 3;
  std::vector<uint8_t> nearTiles;  // tileRows() * tilesPerRow()
  uint64_t nearTilesVersion = ~uint64_t{0};

  int blocksPerRow() const { return (width + (1 << kBlockShift) - 1) >> kBlockShift; }
  int tilesPerRow() const { return (width + (1 << kTileShift) - 1) >> kTileShift; }
  int tileRows() const { return (height + (1 << kTileShift) - 1) >> kTileShift; }
  // False when every pixel within 8 columns and 8 rows of (x, y) is clear.
  bool showsNear(int x, int y) {
    if (nearTilesVersion != version) findNearTiles();
    return nearTiles[static_cast<size_t>(y >> kTileShift) * static_cast<size_t>(tilesPerRow()) +
                     static_cast<size_t>(x >> kTileShift)] != 0;
  }
  void findNearTiles();
  // The blocks of row y (worked out if need be).
  const uint8_t* rowBlocks(int y);
  // The RUN_* bits of the blocks that hold columns [x0, x1) of row y: every
  // pixel of the run is covered, and perhaps a few of its neighbours.
  uint8_t runClass(int y, int x0, int x1);
  void changed(int y0, int y1);
};

// A window onto a PixelStore: a loaded or made image covers it whole, a cut
// covers part of it.
struct Image {
  std::shared_ptr<PixelStore> store;
  int x = 0, y = 0, width = 0, height = 0;

  int stride() const { return store->width; }
  const uint32_t* row(int r) const {
    return store->pixels.data() + static_cast<size_t>(y + r) * static_cast<size_t>(store->width) +
           static_cast<size_t>(x);
  }
  uint32_t* row(int r) {
    return store->pixels.data() + static_cast<size_t>(y + r) * static_cast<size_t>(store->width) +
           static_cast<size_t>(x);
  }

  // The smallest rectangle [x0, x1) x [y0, y1) of the image that holds every
  // pixel with some opacity (empty, x0 == x1, when there is none); cached
  // until the pixels change.
  struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  Bounds visibleBounds() const;

 private:
  mutable Bounds visible_;
  mutable uint64_t visibleVersion_ = ~uint64_t{0};
};

// The image behind a handle, or null.
Image* findImage(int handle);

// A decoded picture before the colour key is applied.
struct DecodedImage {
  int width = 0, height = 0;
  RawVector<uint32_t> pixels;  // 0xAARRGGBB
};

// The colour key: pixels of exactly this colour lose all opacity but keep
// their colour, so an opaque draw (transparency flag 0) still shows them.
struct ColourKey {
  bool set = false;
  uint32_t rgb = 0;  // 0x00RRGGBB
  bool operator==(const ColourKey&) const = default;
};
void applyColourKey(DecodedImage& d, ColourKey key);

// The largest picture the decoders accept: at most this many pixels on a
// side and in all (64 MiB of them), so that a damaged header or a small
// compressed file can never ask for gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr int kMaxImagePixels = 4096 * 4096;

// Decoders from a file image in memory. false for anything damaged, truncated
// or unsupported; they never read outside [data, data + size).
bool decodePng(const uint8_t* data, size_t size, DecodedImage& out);
bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out);
bool decodeBmp(const uint8_t* data, size_t size, DecodedImage& out);
// Picks the decoder by the file's first bytes.
bool decodeImage(const uint8_t* data, size_t size, DecodedImage& out);

}  // namespace kit

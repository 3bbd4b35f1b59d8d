// A sheet being assembled: 8-bit RGB pixels, key green where nothing is
// drawn, written as a PNG whose first four bytes carry the game's filler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace cg {

constexpr uint32_t kKey = 0x00FF00;

struct Sheet {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0x00RRGGBB
  Sheet() = default;
  Sheet(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, kKey) {}
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  void put(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
  }
};

// Turns a colour into a sheet pixel that can never read as the key, even
// after a reduction to 5-6-5 (no R < 8, G >= 252, B < 8).
uint32_t safePixel(Col c);

// Copies a finished canvas into the sheet at (x, y), clipped to w x h:
// opaque pixels become colours, clear ones the key.
void place(Sheet& sheet, const Canvas& art, int x, int y, int w, int h);

// PNG bytes: a palette image when the sheet has at most 256 colours,
// otherwise 8-bit RGB; never alpha or tRNS; fixed settings, no time stamp.
std::vector<uint8_t> encodePng(const Sheet& sheet);
// encodePng with the first four bytes replaced by the filler.
std::vector<uint8_t> encodeSheetFile(const Sheet& sheet, const uint8_t filler[4]);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace cg

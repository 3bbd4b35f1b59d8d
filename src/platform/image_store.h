// Images inside the kit: straight-alpha ARGB8888 pixels in reference-counted
// storage, so that a cut shares its source's pixels and outlives it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

struct PixelStore {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row-major, width per row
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
};

// The image behind a handle, or null.
Image* findImage(int handle);

// A decoded picture before the colour key is applied.
struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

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

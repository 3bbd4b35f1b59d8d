// The software rasterizer's shared pieces: the blend state and tint, and the
// pixel arithmetic every draw goes through (images, primitives and text).
//
// Every channel product uses one rounding rule, round-to-nearest of a*b/255,
// done in exact integer arithmetic so that a picture is the same on every
// machine and every run.
#pragma once

#include <cstdint>

namespace kit {

// round(x / 255) for 0 <= x <= 255 * 255.
inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
// round(a * b / 255) for a, b in 0..255.
inline uint32_t mul255(uint32_t a, uint32_t b) { return div255(a * b); }

struct RasterState {
  int mode = 0;       // BLEND_NONE .. BLEND_SUB
  int parameter = 255;
  uint32_t tintR = 255, tintG = 255, tintB = 255;
  bool tinted() const { return (tintR & tintG & tintB) != 255; }
};
RasterState& rasterState();

// Blends one source colour (0x00RRGGBB, untinted) with extra opacity
// `coverage` (0..255, 255 for a plain pixel) into the back-buffer pixel, through
// the blend mode, parameter and tint in force.
void blendPixel(uint32_t* dst, uint32_t rgb, uint32_t coverage);
// The same colour over a run of n pixels at full coverage.
void blendSpan(uint32_t* dst, int n, uint32_t rgb);
// n straight-alpha pixels (0xAARRGGBB, the alpha as coverage) onto the run at
// dst, each with exactly the result of blendPixel.
void blendRow(uint32_t* dst, const uint32_t* argb, int n);

}  // namespace kit

// The rasterizer's row kernels: runs of pixels as loops the compiler
// vectorises (with a wider build picked at run time where the processor has
// one). Each gives exactly the per-pixel results of the blend arithmetic in
// raster.h. Destination and source never overlap; n is at least 0.
#pragma once

#include <cstdint>

namespace kit {

// d[i] = s[i] without its alpha: every pixel opaque, drawn at its own opacity.
void rowCopy(uint32_t* d, const uint32_t* s, int n);
// The same, reading the source leftward from s: d[i] = s[-i].
void rowCopyReversed(uint32_t* d, const uint32_t* s, int n);
// Opacities 0 and 255 only: the opaque pixels are copied, the others left out.
void rowKey(uint32_t* d, const uint32_t* s, int n);
void rowKeyReversed(uint32_t* d, const uint32_t* s, int n);
// d[i] = s[-i], alpha kept.
void rowReverse(uint32_t* d, const uint32_t* s, int n);
void rowFill(uint32_t* d, int n, uint32_t value);
// out = s with each channel multiplied by the tint, round(c * t / 255); the
// tint is one 0xFFRRGGBB pixel repeated in `pattern` (at least n of them), so
// the alpha comes through unchanged.
void rowTint(uint32_t* out, const uint32_t* s, const uint32_t* pattern, int n);
// The blends of source pixels at their own alpha, or'ed with forceA (255
// for an opaque draw, else 0), weighed by the parameter p except in
// rowBlendNone; with a tint pattern (see rowTint), or null for none. The
// screen's alpha byte is kept.
void rowBlendNone(uint32_t* d, const uint32_t* s, int n, uint32_t p, uint32_t forceA, const uint32_t* tint);
void rowBlendAlpha(uint32_t* d, const uint32_t* s, int n, uint32_t p, uint32_t forceA, const uint32_t* tint);
void rowBlendAdd(uint32_t* d, const uint32_t* s, int n, uint32_t p, uint32_t forceA, const uint32_t* tint);
void rowBlendSub(uint32_t* d, const uint32_t* s, int n, uint32_t p, uint32_t forceA, const uint32_t* tint);
// Nearest samples along a line through a picture: out[i] is the pixel at
// column (u + i*du) >> 16, row (v + i*dv) >> 16, in 16.16 fixed point with
// wrapping 32-bit steps. Every sample must lie inside the picture.
void rowSample(uint32_t* out, const uint32_t* base, uint32_t stride, uint32_t u, uint32_t v, uint32_t du,
               uint32_t dv, int n);

// For each group of kShowingGroup pixels (the last may be shorter): 1 when
// some pixel of it has an opacity above 0, else 0.
constexpr int kShowingGroup = 16;
void rowShowingGroups(const uint32_t* s, int n, uint8_t* out);

}  // namespace kit

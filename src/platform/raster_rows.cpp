#include "platform/raster_rows.h"

#include <cstddef>

#include "platform/image_store.h"

namespace kit {

// On x86-64 each kernel is built three times, for the baseline, for AVX2 and
// for the AVX-512 level (x86-64-v4), and the loader picks the widest the
// processor runs (the results are the same).
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones) && !defined(VELMORA_NO_CLONES)
#define ROW_KERNEL __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
#endif
#ifndef ROW_KERNEL
#define ROW_KERNEL
#endif

namespace {

// round(x / 255) for x <= 255 * 255, in 16 bits.
inline uint8_t div255u16(uint16_t x) {
  x = static_cast<uint16_t>(x + 128);
  return static_cast<uint8_t>((x + (x >> 8)) >> 8);
}

// The blend, channel by channel in 16-bit lanes: each pixel's weight goes
// into its three colour bytes (the alpha byte has weight 0). Tinted, each
// source channel is first multiplied by the tint pattern's.
// The blend, channel by channel in 16-bit lanes: each pixel's weight goes
// into its three colour bytes (the alpha byte has weight 0). Tinted, each
// source channel is first multiplied by the tint pattern's.
template <int Mode, bool Tint>
[[gnu::always_inline]] inline void blend(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t p,
                                         uint32_t forceA, const uint32_t* __restrict pattern) {
  constexpr int kChunk = 256;
  alignas(64) uint32_t weight[kChunk];
  for (int at = 0; at < n; at += kChunk) {
    const int m = n - at < kChunk ? n - at : kChunk;
    const uint32_t* __restrict src = s + at;
    for (int i = 0; i < m; ++i) {
      const uint32_t a = (src[i] >> 24) | forceA;
      uint32_t w = a;
      if constexpr (Mode != 0) {
        w = a * p + 128;
        w = (w + (w >> 8)) >> 8;
      }
      weight[i] = w * 0x010101u;
    }
    const uint8_t* __restrict c = reinterpret_cast<const uint8_t*>(src);
    const uint8_t* __restrict t = reinterpret_cast<const uint8_t*>(pattern);
    const uint8_t* __restrict wb = reinterpret_cast<const uint8_t*>(weight);
    uint8_t* __restrict o = reinterpret_cast<uint8_t*>(d + at);
    for (int j = 0; j < 4 * m; ++j) {
      const uint16_t w = wb[j];
      uint16_t cj = c[j];
      if constexpr (Tint) cj = div255u16(static_cast<uint16_t>(cj * t[j]));
      if constexpr (Mode == 0 || Mode == 1) {
        o[j] = div255u16(static_cast<uint16_t>(o[j] * (255 - w) + cj * w));
      } else if constexpr (Mode == 2) {
        const uint16_t v = static_cast<uint16_t>(o[j] + div255u16(static_cast<uint16_t>(cj * w)));
        o[j] = static_cast<uint8_t>(v > 255 ? 255 : v);
      } else {
        const uint8_t x = div255u16(static_cast<uint16_t>(cj * w));
        o[j] = static_cast<uint8_t>(o[j] > x ? o[j] - x : 0);
      }
    }
  }
}

}  // namespace

ROW_KERNEL void rowCopy(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] & 0xFFFFFFu;
}

ROW_KERNEL void rowCopyReversed(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[-i] & 0xFFFFFFu;
}

// The sign bit tells opacity 255 from 0.
ROW_KERNEL void rowKey(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = s[i];
    const uint32_t m = static_cast<uint32_t>(static_cast<int32_t>(p) >> 31);
    d[i] = (p & m & 0xFFFFFFu) | (d[i] & ~m);
  }
}

ROW_KERNEL void rowKeyReversed(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = s[-i];
    const uint32_t m = static_cast<uint32_t>(static_cast<int32_t>(p) >> 31);
    d[i] = (p & m & 0xFFFFFFu) | (d[i] & ~m);
  }
}

ROW_KERNEL void rowReverse(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[-i];
}

ROW_KERNEL void rowFill(uint32_t* __restrict d, int n, uint32_t value) {
  for (int i = 0; i < n; ++i) d[i] = value;
}

ROW_KERNEL void rowTint(uint32_t* __restrict out, const uint32_t* __restrict s, const uint32_t* __restrict pattern,
                        int n) {
  const uint8_t* __restrict c = reinterpret_cast<const uint8_t*>(s);
  const uint8_t* __restrict t = reinterpret_cast<const uint8_t*>(pattern);
  uint8_t* __restrict o = reinterpret_cast<uint8_t*>(out);
  for (int j = 0; j < 4 * n; ++j) o[j] = div255u16(static_cast<uint16_t>(c[j] * t[j]));
}

#define ROW_BLEND(name, mode)                                                                              \
  ROW_KERNEL void name(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t p, uint32_t forceA,  \
                       const uint32_t* __restrict tint) {                                                        \
    if (tint) blend<mode, true>(d, s, n, p, forceA, tint);                                                       \
    else blend<mode, false>(d, s, n, p, forceA, tint);                                                           \
  }
ROW_BLEND(rowBlendNone, 0)
ROW_BLEND(rowBlendAlpha, 1)
ROW_BLEND(rowBlendAdd, 2)
ROW_BLEND(rowBlendSub, 3)
#undef ROW_BLEND

// A picture holds fewer than 2^31 pixels, so the index fits 32 bits.
ROW_KERNEL void rowSample(uint32_t* __restrict out, const uint32_t* __restrict base, uint32_t stride, uint32_t u,
                          uint32_t v, uint32_t du, uint32_t dv, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t ui = u + static_cast<uint32_t>(i) * du, vi = v + static_cast<uint32_t>(i) * dv;
    out[i] = base[(vi >> 16) * stride + (ui >> 16)];
  }
}

ROW_KERNEL void rowShowingGroups(const uint32_t* __restrict s, int n, uint8_t* __restrict out) {
  const int whole = n / kShowingGroup;
  for (int g = 0; g < whole; ++g) {
    uint32_t any = 0;
    for (int k = 0; k < kShowingGroup; ++k) any |= s[g * kShowingGroup + k];
    out[g] = (any >> 24) != 0;
  }
  if (n % kShowingGroup) {
    uint32_t any = 0;
    for (int i = whole * kShowingGroup; i < n; ++i) any |= s[i];
    out[whole] = (any >> 24) != 0;
  }
}

ROW_KERNEL uint8_t classifyRun(const uint32_t* __restrict pixels, int n) {
  uint32_t clear = 0, partial = 0, opaque = 0;
  for (int i = 0; i < n; ++i) {
    const uint32_t a = pixels[i] >> 24;
    clear |= a == 0;
    partial |= a - 1u < 254u;
    opaque |= a == 255;
  }
  return static_cast<uint8_t>((clear ? RUN_CLEAR : 0) | (partial ? RUN_PARTIAL : 0) | (opaque ? RUN_OPAQUE : 0));
}

}  // namespace kit

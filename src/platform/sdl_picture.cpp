#include "platform/sdl_picture.h"

#include <cmath>

#include "platform/kit.h"

namespace kit {

void Reduce565(const uint32_t* in, uint32_t* out, size_t count) {
  // All three channels at once: the kept top bits, then the top bits of each
  // copied below them (red's 3 and blue's 3 by a shift of 5, green's 2 by 6).
  for (size_t i = 0; i < count; ++i) {
    const uint32_t kept = in[i] & 0x00F8FCF8u;
    out[i] = kept | ((kept >> 5) & 0x00070007u) | ((kept >> 6) & 0x00000300u);
  }
}

SDL_Rect PictureRect(int outW, int outH) {
  constexpr int kW = KIT_SCREEN_W, kH = KIT_SCREEN_H;
  SDL_Rect r{0, 0, outW, outH};
  if (outW <= 0 || outH <= 0) return r;
  // In single precision, as SDL's own logical-size scaling computes it, so
  // that a full screen shows exactly what it did when SDL placed the picture.
  const float wantAspect = static_cast<float>(kW) / static_cast<float>(kH);
  const float realAspect = static_cast<float>(outW) / static_cast<float>(outH);
  if (outW >= 2 * kW && outH >= 2 * kH) {
    const int scale = wantAspect > realAspect ? outW / kW : outH / kH;
    r.w = kW * scale;
    r.h = kH * scale;
  } else if (std::fabs(wantAspect - realAspect) < 0.0001f) {
    return r;
  } else if (wantAspect > realAspect) {
    const float scale = static_cast<float>(outW) / static_cast<float>(kW);
    r.h = static_cast<int>(std::floor(static_cast<float>(kH) * scale));
  } else {
    const float scale = static_cast<float>(outH) / static_cast<float>(kH);
    r.w = static_cast<int>(std::floor(static_cast<float>(kW) * scale));
  }
  r.x = (outW - r.w) / 2;
  r.y = (outH - r.h) / 2;
  return r;
}

namespace {

// floor(a * b / c) for c > 0, exact in 64 bits.
int ScaleDown(int64_t a, int64_t b, int64_t c) {
  const int64_t n = a * b;
  return static_cast<int>(n >= 0 ? n / c : -((-n + c - 1) / c));
}

}  // namespace

SDL_Point PicturePoint(int x, int y, int winW, int winH, int outW, int outH, const SDL_Rect& rect) {
  if (winW <= 0 || winH <= 0 || rect.w <= 0 || rect.h <= 0) return SDL_Point{x, y};
  // The pixel the point falls on, then the picture pixel drawn there.
  const int px = ScaleDown(x, outW, winW), py = ScaleDown(y, outH, winH);
  return SDL_Point{ScaleDown(px - rect.x, KIT_SCREEN_W, rect.w), ScaleDown(py - rect.y, KIT_SCREEN_H, rect.h)};
}

}  // namespace kit

// The software rasterizer: image blits (plain, mirrored, rotated and scaled),
// rectangles, lines and circles into the 640x480 back buffer, through the
// blend mode and tint in force.
//
// Every draw clips against the screen in 64-bit arithmetic first, so that the
// far-off coordinates enemy drawing produces (it does not cull) cost nothing
// and never overflow.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/image_store.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/raster_rows.h"

namespace kit {
namespace {

RasterState state;

constexpr int W = KIT_SCREEN_W;
constexpr int H = KIT_SCREEN_H;

// div255 on two channels at once: lanes in bits 0-7 and 16-23 of the result,
// each lane of x at most 255 * 255 (bits 0-15 and 16-31). The same rounding
// as div255, channel for channel.
inline uint32_t div255x2(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// One pixel operation per blend mode, with or without the tint. `argb` is a
// straight-alpha source pixel; its alpha is the pixel's own opacity (or a
// glyph's coverage).
template <int Mode, bool Tint>
struct PixelOp {
  uint32_t p, tr, tg, tb;

  inline void operator()(uint32_t& d, uint32_t argb) const {
    const uint32_t a = argb >> 24;
    if (a == 0) return;
    uint32_t c = argb & 0xFFFFFFu;
    if constexpr (Tint) {
      c = (mul255((c >> 16) & 255u, tr) << 16) | (mul255((c >> 8) & 255u, tg) << 8) | mul255(c & 255u, tb);
    }
    const uint32_t w = Mode == BLEND_NONE ? a : mul255(a, p);
    if (w == 0) return;
    // Red and blue travel together, green alone.
    const uint32_t crb = c & 0x00FF00FFu, cg = (c >> 8) & 255u;
    if constexpr (Mode == BLEND_NONE || Mode == BLEND_ALPHA) {
      if (w == 255) {
        d = c;
        return;
      }
      const uint32_t iw = 255u - w;
      const uint32_t rb = div255x2((d & 0x00FF00FFu) * iw + crb * w);
      const uint32_t g = div255x2(((d >> 8) & 255u) * iw + cg * w);
      d = rb | (g << 8);
    } else if constexpr (Mode == BLEND_ADD) {
      // Lane sums reach at most 510; bit 8 of a lane marks saturation.
      const uint32_t rb = (d & 0x00FF00FFu) + div255x2(crb * w);
      const uint32_t g = ((d >> 8) & 255u) + div255x2(cg * w);
      const uint32_t orb = rb & 0x01000100u, og = g & 0x100u;
      d = ((rb | (orb - (orb >> 8))) & 0x00FF00FFu) | (((g | (og - (og >> 8))) & 255u) << 8);
    } else {
      // Each lane borrows from its own bit 8; a lane that had to borrow is 0.
      const uint32_t rb = ((d & 0x00FF00FFu) | 0x01000100u) - div255x2(crb * w);
      const uint32_t g = (((d >> 8) & 255u) | 0x100u) - div255x2(cg * w);
      const uint32_t krb = rb & 0x01000100u, kg = g & 0x100u;
      d = (rb & (krb - (krb >> 8)) & 0x00FF00FFu) | ((g & (kg - (kg >> 8)) & 255u) << 8);
    }
  }
};

// Runs f with the pixel operation of the current state, chosen once per draw
// so the inner loops carry no mode tests. For single pixels (lines, outlines,
// text); runs of pixels go through the row paths below, which give the same
// results.
template <class F>
void withOp(F&& f) {
  const uint32_t p = static_cast<uint32_t>(state.parameter);
  const uint32_t tr = state.tintR, tg = state.tintG, tb = state.tintB;
  const bool t = state.tinted();
  switch (state.mode * 2 + (t ? 1 : 0)) {
    case 0: f(PixelOp<BLEND_NONE, false>{p, tr, tg, tb}); break;
    case 1: f(PixelOp<BLEND_NONE, true>{p, tr, tg, tb}); break;
    case 2: f(PixelOp<BLEND_ALPHA, false>{p, tr, tg, tb}); break;
    case 3: f(PixelOp<BLEND_ALPHA, true>{p, tr, tg, tb}); break;
    case 4: f(PixelOp<BLEND_ADD, false>{p, tr, tg, tb}); break;
    case 5: f(PixelOp<BLEND_ADD, true>{p, tr, tg, tb}); break;
    case 6: f(PixelOp<BLEND_SUB, false>{p, tr, tg, tb}); break;
    default: f(PixelOp<BLEND_SUB, true>{p, tr, tg, tb}); break;
  }
}

// ---------------------------------------------------------------------------
// Row paths. A row of straight-alpha source pixels goes onto the back buffer
// through the kernels of raster_rows.h: the tint first (when one is in force)
// into a scratch row that keeps each pixel's alpha, then a plain copy (every
// pixel opaque and drawn at its own opacity), a keyed copy (opacities 0 and
// 255 only) or the blend, chosen per row by what the row holds.
// ---------------------------------------------------------------------------

// Rows are at most a screen wide; longer runs are cut into pieces.
constexpr int kRow = W;

alignas(64) uint32_t sourceRow[kRow];  // samples of a turned draw, a mirrored row
alignas(64) uint32_t tintedRow[kRow];
uint8_t showing[kRow / kShowingGroup + 1];

// The tint as a row of 0xFFRRGGBB pixels, rebuilt when the tint changes.
alignas(64) uint32_t tintPattern[kRow];
uint32_t tintPatternFor = 0;

const uint32_t* currentTintPattern() {
  const uint32_t want = 0xFF000000u | state.tintR << 16 | state.tintG << 8 | state.tintB;
  if (tintPatternFor != want) {
    rowFill(tintPattern, kRow, want);
    tintPatternFor = want;
  }
  return tintPattern;
}

using BlendFn = void (*)(uint32_t*, const uint32_t*, int, uint32_t, uint32_t, const uint32_t*);

// What one draw does with its rows, fixed from the state when it starts.
struct Plan {
  BlendFn blend = nullptr;
  uint32_t p = 255, forceA = 0;
  const uint32_t* tint = nullptr;  // the tint pattern, when tinted
  // Each pixel drawn at its own opacity (no weight from a blending mode):
  // the copy paths may serve.
  bool plain = false;
  // Nothing can show (a blending mode at parameter 0).
  bool nothing = false;
};

Plan makePlan(bool transparent) {
  Plan plan;
  plan.p = static_cast<uint32_t>(state.parameter);
  plan.forceA = transparent ? 0u : 255u;
  if (state.tinted()) plan.tint = currentTintPattern();
  switch (state.mode) {
    case BLEND_ALPHA: plan.blend = &rowBlendAlpha; break;
    case BLEND_ADD: plan.blend = &rowBlendAdd; break;
    case BLEND_SUB: plan.blend = &rowBlendSub; break;
    default: plan.blend = &rowBlendNone; break;
  }
  // round(a * 255 / 255) is a: alpha at full parameter weighs like no blend.
  plan.plain = state.mode == BLEND_NONE || (state.mode == BLEND_ALPHA && plan.p == 255);
  plan.nothing = state.mode != BLEND_NONE && plan.p == 0;
  return plan;
}

// n <= kRow source pixels onto the screen at d, read leftward from s when
// `reversed`; `bits` are the RUN_* bits of the source pixels (a superset is
// fine).
void drawRow(const Plan& plan, uint32_t* d, const uint32_t* s, int n, uint8_t bits, bool reversed) {
  if (plan.forceA) bits = RUN_OPAQUE;
  if (!(bits & (RUN_PARTIAL | RUN_OPAQUE))) return;
  if (plan.plain && !(bits & RUN_PARTIAL)) {
    if (plan.tint) {
      // The tint first, into a row that keeps the alpha.
      if (reversed) {
        rowReverse(sourceRow, s, n);
        s = sourceRow;
        reversed = false;
      }
      rowTint(tintedRow, s, plan.tint, n);
      s = tintedRow;
    }
    if (!(bits & RUN_CLEAR)) {
      reversed ? rowCopyReversed(d, s, n) : rowCopy(d, s, n);
    } else {
      reversed ? rowKeyReversed(d, s, n) : rowKey(d, s, n);
    }
    return;
  }
  if (reversed) {
    rowReverse(sourceRow, s, n);
    s = sourceRow;
  }
  plan.blend(d, s, n, plan.p, plan.forceA, plan.tint);
}

// A horizontal run of one colour, clipped. Coordinates may be anywhere.
void solidSpan(int64_t x0, int64_t x1, int64_t y, uint32_t rgb) {
  if (y < 0 || y >= H) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, W);
  if (x1 <= x0) return;
  blendSpan(backBuffer() + y * W + x0, static_cast<int>(x1 - x0), rgb);
}

void solidPixel(int64_t x, int64_t y, uint32_t rgb) {
  if (x < 0 || x >= W || y < 0 || y >= H) return;
  blendPixel(backBuffer() + y * W + x, rgb, 255u);
}

// Tinted copies of whole pictures, for the plain draws that tint a large
// picture by the same colour frame after frame (the backgrounds' layers).
// Drawn without the tint, a copy gives every pixel exactly what tinting it
// on the way gives, alpha included. A picture and tint get their copy the
// second time they are drawn together, so a tint that changes every frame
// costs only the look-up; small pictures are tinted on the way, as their
// draws are many and cheap.
constexpr int64_t kTintedCopyMinPixels = 128 * 128;
struct TintedCopy {
  std::weak_ptr<PixelStore> store;
  uint64_t version = 0;
  int x = 0, y = 0, width = 0, height = 0;
  uint32_t tint = 0;
  RawVector<uint32_t> pixels;  // width per row; empty until the second draw
  uint64_t lastUse = 0;
};
TintedCopy tintedCopies[8];
uint64_t tintedCopyUses = 0;

// The copy of img's pixels tinted by the tint in force, or null when it is
// not kept (yet).
const uint32_t* tintedCopy(const Image& img) {
  const uint32_t tint = 0xFF000000u | state.tintR << 16 | state.tintG << 8 | state.tintB;
  ++tintedCopyUses;
  TintedCopy* oldest = &tintedCopies[0];
  for (TintedCopy& c : tintedCopies) {
    if (c.tint == tint && c.x == img.x && c.y == img.y && c.width == img.width && c.height == img.height &&
        c.version == img.store->version && c.store.lock() == img.store) {
      c.lastUse = tintedCopyUses;
      if (c.pixels.empty()) {
        c.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
        const uint32_t* pattern = currentTintPattern();
        for (int r = 0; r < img.height; ++r) {
          uint32_t* out = c.pixels.data() + static_cast<size_t>(r) * static_cast<size_t>(img.width);
          for (int at = 0; at < img.width; at += kRow) rowTint(out + at, img.row(r) + at, pattern, std::min(kRow, img.width - at));
        }
      }
      return c.pixels.data();
    }
    if (c.lastUse < oldest->lastUse) oldest = &c;
  }
  *oldest = TintedCopy{img.store, img.store->version, img.x, img.y, img.width, img.height, tint, {}, tintedCopyUses};
  return nullptr;
}

int blit(int x, int y, int handle, bool transparent, bool mirror) {
  Image* img = findImage(handle);
  if (!img) return -1;
  const int64_t x0 = x, y0 = y;
  const int64_t cx0 = std::max<int64_t>(x0, 0), cy0 = std::max<int64_t>(y0, 0);
  const int64_t cx1 = std::min<int64_t>(x0 + img->width, W), cy1 = std::min<int64_t>(y0 + img->height, H);
  if (cx1 <= cx0 || cy1 <= cy0) return 0;
  Plan plan = makePlan(transparent);
  if (plan.nothing) return 0;
  const uint32_t* tinted = nullptr;
  if (plan.plain && plan.tint && int64_t{img->width} * img->height >= kTintedCopyMinPixels) tinted = tintedCopy(*img);
  if (tinted) plan.tint = nullptr;
  const int n = static_cast<int>(cx1 - cx0);
  // The columns of the image drawn: from sx on, leftward when mirrored
  // (screen column x shows source column width-1-(x-x0)).
  const int sx = mirror ? img->width - 1 - static_cast<int>(cx0 - x0) : static_cast<int>(cx0 - x0);
  const int lo = mirror ? sx - (n - 1) : sx;  // the lowest of them
  PixelStore& store = *img->store;
  uint32_t* frame = backBuffer();
  for (int64_t py = cy0; py < cy1; ++py) {
    const int r = static_cast<int>(py - y0);
    const uint8_t bits = transparent ? store.runClass(img->y + r, img->x + lo, img->x + lo + n) : uint8_t{RUN_OPAQUE};
    const uint32_t* row = tinted ? tinted + static_cast<size_t>(r) * static_cast<size_t>(img->width) : img->row(r);
    drawRow(plan, frame + py * W + cx0, row + sx, n, bits, mirror);
  }
  return 0;
}

// floor(a / b) for b > 0.
int64_t floorDiv(__int128 a, __int128 b) {
  __int128 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return static_cast<int64_t>(q);
}

// The largest s with s * s <= n (n >= 0).
int64_t isqrt(int64_t n) {
  if (n <= 0) return 0;
  int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
  while (s > 0 && s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return s;
}

// floor(a / b) and ceil(a / b) for b > 0, in 64 bits.
int64_t floorDiv64(int64_t a, int64_t b) { return a / b - ((a % b) != 0 && a < 0); }
int64_t ceilDiv64(int64_t a, int64_t b) { return a / b + ((a % b) != 0 && a > 0); }

// Narrows [k0, k1) to the k with lo <= start + k * step <= hi. The values are
// far from the 64-bit limits: positions below 2^47, steps below 2^37.
void narrowRun(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& k0, int64_t& k1) {
  if (step == 0) {
    if (start < lo || start > hi) k1 = k0;
    return;
  }
  int64_t first, last;
  if (step > 0) {
    first = ceilDiv64(lo - start, step);
    last = floorDiv64(hi - start, step);
  } else {
    first = ceilDiv64(start - hi, -step);
    last = floorDiv64(start - lo, -step);
  }
  k0 = std::max(k0, first);
  k1 = std::min(k1, last + 1);
  if (k1 < k0) k1 = k0;
}

}  // namespace

RasterState& rasterState() { return state; }

void blendPixel(uint32_t* dst, uint32_t rgb, uint32_t coverage) {
  const uint32_t argb = (std::min(coverage, 255u) << 24) | (rgb & 0xFFFFFFu);
  withOp([&](auto op) { op(*dst, argb); });
}

void blendRow(uint32_t* dst, const uint32_t* argb, int n) {
  const Plan plan = makePlan(true);
  if (plan.nothing) return;
  for (int at = 0; at < n; at += kRow) {
    const int m = std::min(kRow, n - at);
    drawRow(plan, dst + at, argb + at, m, classifyRun(argb + at, m), false);
  }
}

void blendSpan(uint32_t* dst, int n, uint32_t rgb) {
  const Plan plan = makePlan(true);
  if (plan.nothing || n <= 0) return;
  uint32_t c = rgb & 0xFFFFFFu;
  if (plan.tint) {
    c = mul255((c >> 16) & 255u, state.tintR) << 16 | mul255((c >> 8) & 255u, state.tintG) << 8 |
        mul255(c & 255u, state.tintB);
  }
  if (plan.plain) {
    rowFill(dst, n, c);
    return;
  }
  // A source row of the tinted colour, drawn without the tint.
  alignas(64) uint32_t row[kRow];
  rowFill(row, std::min(n, kRow), 0xFF000000u | c);
  for (int at = 0; at < n; at += kRow) plan.blend(dst + at, row, std::min(kRow, n - at), plan.p, 0, nullptr);
}

}  // namespace kit

using namespace kit;

int KitSetBlend(int mode, int parameter) {
  if (mode < BLEND_NONE || mode > BLEND_SUB) return -1;
  state.mode = mode;
  state.parameter = std::clamp(parameter, 0, 255);
  return 0;
}

int KitSetTint(int r, int g, int b) {
  state.tintR = static_cast<uint32_t>(std::clamp(r, 0, 255));
  state.tintG = static_cast<uint32_t>(std::clamp(g, 0, 255));
  state.tintB = static_cast<uint32_t>(std::clamp(b, 0, 255));
  return 0;
}

int KitMakeColour(int r, int g, int b) {
  return static_cast<int>((static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
                          (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) |
                          static_cast<uint32_t>(std::clamp(b, 0, 255)));
}

int KitDrawImage(int x, int y, int handle, int transparent) {
  if (!pixelWork()) return 0;
  return blit(x, y, handle, transparent != 0, false);
}

int KitDrawImageMirrored(int x, int y, int handle, int transparent) {
  if (!pixelWork()) return 0;
  return blit(x, y, handle, transparent != 0, true);
}

int KitDrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror) {
  if (!pixelWork()) return 0;
  Image* img = findImage(handle);
  if (!img) return -1;
  // A picture scaled to nothing (or by a broken value) draws nothing; below a
  // millionth it would be far under a pixel anyway.
  if (!std::isfinite(scale) || !std::isfinite(angle) || !(std::fabs(scale) >= 1e-6)) return 0;
  const double c = std::cos(angle), s = std::sin(angle);
  const int w = img->width, h = img->height;
  // The turn is about the point that a plain draw at (x - w/2, y - h/2) puts
  // on (x, y), so scale 1 and angle 0 land on exactly those pixels.
  const int hw = w / 2, hh = h / 2;

  // Screen bounding box of the turned picture, one pixel wider for rounding.
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (int k = 0; k < 4; ++k) {
    const double u = ((k & 1) ? w - hw : -hw) * scale;
    const double v = ((k & 2) ? h - hh : -hh) * scale;
    const double sx = x + c * u - s * v, sy = y + s * u + c * v;
    minX = std::min(minX, sx);
    maxX = std::max(maxX, sx);
    minY = std::min(minY, sy);
    maxY = std::max(maxY, sy);
  }
  const int bx0 = static_cast<int>(std::clamp(std::floor(minX) - 1, 0.0, double{W}));
  const int bx1 = static_cast<int>(std::clamp(std::ceil(maxX) + 1, 0.0, double{W}));
  const int by0 = static_cast<int>(std::clamp(std::floor(minY) - 1, 0.0, double{H}));
  const int by1 = static_cast<int>(std::clamp(std::ceil(maxY) + 1, 0.0, double{H}));
  if (bx1 <= bx0 || by1 <= by0) return 0;

  // Inverse mapping with nearest sampling: a screen pixel's centre, turned back
  // and unscaled, picks the source pixel it falls in. Steps along a row are in
  // 16.16 fixed point; each row starts afresh from doubles.
  const double inv = 1.0 / scale;
  const double duDx = c * inv, dvDx = -s * inv, duDy = s * inv, dvDy = c * inv;
  constexpr double kOne = 65536.0;
  const int64_t stepU = static_cast<int64_t>(std::llround(duDx * kOne));
  const int64_t stepV = static_cast<int64_t>(std::llround(dvDx * kOne));
  const Plan plan = makePlan(transparent != 0);
  if (plan.nothing) return 0;
  const bool mir = mirror != 0;
  // The source pixels worth visiting: all of them for an opaque draw, else
  // the rectangle that holds every pixel with some opacity. As su (the
  // unmirrored column) and sv ranges, inclusive, in 16.16 fixed point.
  int su0 = 0, su1 = w, sv0 = 0, sv1 = h;
  if (transparent) {
    const Image::Bounds b = img->visibleBounds();
    if (b.x1 <= b.x0) return 0;
    su0 = mir ? w - b.x1 : b.x0;
    su1 = mir ? w - b.x0 : b.x1;
    sv0 = b.y0;
    sv1 = b.y1;
  }
  const int64_t uLo = int64_t{su0} << 16, uHi = (int64_t{su1} << 16) - 1;
  const int64_t vLo = int64_t{sv0} << 16, vHi = (int64_t{sv1} << 16) - 1;
  const uint32_t* base = img->row(0);
  const uint32_t stride = static_cast<uint32_t>(img->stride());
  uint32_t* frame = backBuffer();
  // Rows that can show some of the visible rectangle: a row outside its
  // turned box samples nothing there (the pixel of margin is far more than
  // the steps' rounding moves a sample at these scales). Each row starts afresh, so leaving rows out changes no
  // other row; the columns keep their start at bx0.
  int ry0 = by0, ry1 = by1;
  if (transparent && std::fabs(scale) <= 64) {
    double lo = 1e300, hi = -1e300;
    for (int k = 0; k < 4; ++k) {
      const double u = ((k & 1) ? su1 : su0) - hw;
      const double v = ((k & 2) ? sv1 : sv0) - hh;
      const double sy = y + (s * u + c * v) * scale;
      lo = std::min(lo, sy);
      hi = std::max(hi, sy);
    }
    ry0 = static_cast<int>(std::clamp(std::floor(lo) - 1, static_cast<double>(by0), static_cast<double>(by1)));
    ry1 = static_cast<int>(std::clamp(std::ceil(hi) + 1, static_cast<double>(by0), static_cast<double>(by1)));
  }
  // A transparent draw passes over stretches whose samples all lie where the
  // picture is clear: a stretch of `chunk` pixels stays within 8 columns
  // and 8 rows of its first sample, so a clear neighbourhood of that
  // sample's tile covers it. Steps of more than a pixel leave it to the
  // samples.
  const int64_t reach = std::max(stepU < 0 ? -stepU : stepU, stepV < 0 ? -stepV : stepV);
  int64_t chunk = kRow;
  bool skipClear = false;
  if (transparent && reach > 0) {
    chunk = std::min<int64_t>(kRow, ((int64_t{1} << (PixelStore::kTileShift + 16)) - 1) / reach + 1);
    skipClear = chunk >= 8;
    if (!skipClear) chunk = kRow;
  } else if (transparent) {
    skipClear = true;
  }
  PixelStore& store = *img->store;
  const uint32_t du = static_cast<uint32_t>(mir ? -stepU : stepU);
  for (int py = ry0; py < ry1; ++py) {
    const double dy = py + 0.5 - y;
    const double dx = bx0 + 0.5 - x;
    const int64_t u0 = static_cast<int64_t>(std::floor((dx * duDx + dy * duDy + hw) * kOne));
    const int64_t v0 = static_cast<int64_t>(std::floor((dx * dvDx + dy * dvDy + hh) * kOne));
    // Pixel k of the row samples u0 + k * stepU, v0 + k * stepV: the k that
    // land inside the source form one run.
    int64_t k0 = 0, k1 = bx1 - bx0;
    narrowRun(u0, stepU, uLo, uHi, k0, k1);
    narrowRun(v0, stepV, vLo, vHi, k0, k1);
    // Inside the picture u and v fit 32 bits. Mirrored, column w-1-su is the
    // unmirrored column of (w << 16) - 1 - u.
    const auto sampleU = [&](int64_t k) {
      const int64_t u = u0 + k * stepU;
      return static_cast<uint32_t>(mir ? (int64_t{w} << 16) - 1 - u : u);
    };
    const auto sampleV = [&](int64_t k) { return static_cast<uint32_t>(v0 + k * stepV); };
    const auto nearVisible = [&](int64_t k) {
      return store.showsNear(img->x + static_cast<int>(sampleU(k) >> 16), img->y + static_cast<int>(sampleV(k) >> 16));
    };
    for (int64_t at = k0; at < k1;) {
      // A run of stretches near something visible, sampled and drawn in
      // pieces of at most a row.
      int64_t end = k1;
      if (skipClear) {
        while (at < k1 && !nearVisible(at)) at += chunk;
        if (at >= k1) break;
        end = at + chunk;
        while (end < k1 && nearVisible(end)) end += chunk;
        end = std::min(end, k1);
      }
      for (; at < end; at += std::min<int64_t>(kRow, end - at)) {
        const int m = static_cast<int>(std::min<int64_t>(kRow, end - at));
        rowSample(sourceRow, base, stride, sampleU(at), sampleV(at), du, static_cast<uint32_t>(stepV), m);
        uint32_t* d = frame + py * W + bx0 + at;
        if (plan.plain || plan.forceA) {
          drawRow(plan, d, sourceRow, m, plan.forceA ? uint8_t{RUN_OPAQUE} : classifyRun(sourceRow, m), false);
          continue;
        }
        // Blended: only the stretches with something to show. Turned
        // pictures are mostly clear around their shapes.
        rowShowingGroups(sourceRow, m, showing);
        const int groups = (m + kShowingGroup - 1) / kShowingGroup;
        for (int g = 0; g < groups;) {
          if (!showing[g]) {
            ++g;
            continue;
          }
          const int first = g;
          while (g < groups && showing[g]) ++g;
          const int a = first * kShowingGroup, b = std::min(m, g * kShowingGroup);
          plan.blend(d + a, sourceRow + a, b - a, plan.p, 0, plan.tint);
        }
      }
    }
  }
  return 0;
}

int KitDrawRect(int x1, int y1, int x2, int y2, int colour, int fill) {
  if (!pixelWork()) return 0;
  const uint32_t rgb = static_cast<uint32_t>(colour) & 0xFFFFFFu;
  const int64_t lx = std::min(x1, x2), hx = std::max(x1, x2);
  const int64_t ly = std::min(y1, y2), hy = std::max(y1, y2);
  if (hx <= lx || hy <= ly) return 0;
  if (fill) {
    for (int64_t y = std::max<int64_t>(ly, 0); y < std::min<int64_t>(hy, H); ++y) solidSpan(lx, hx, y, rgb);
    return 0;
  }
  // Outline: top and bottom rows whole, the sides between them, so every
  // pixel (corners included) is blended exactly once.
  solidSpan(lx, hx, ly, rgb);
  if (hy - ly >= 2) solidSpan(lx, hx, hy - 1, rgb);
  const int64_t sy0 = std::max<int64_t>(ly + 1, 0), sy1 = std::min<int64_t>(hy - 1, H);
  for (int64_t y = sy0; y < sy1; ++y) {
    solidPixel(lx, y, rgb);
    if (hx - lx >= 2) solidPixel(hx - 1, y, rgb);
  }
  return 0;
}

int KitDrawLine(int x1, int y1, int x2, int y2, int colour) {
  if (!pixelWork()) return 0;
  // Both end points are drawn. Each pixel is computed directly from the end
  // points, so clipping a far-off line picks exactly the pixels of the whole.
  const uint32_t rgb = static_cast<uint32_t>(colour) & 0xFFFFFFu;
  int64_t ax = x1, ay = y1, bx = x2, by = y2;
  const int64_t adx = bx > ax ? bx - ax : ax - bx, ady = by > ay ? by - ay : ay - by;
  if (adx == 0 && ady == 0) {
    solidPixel(ax, ay, rgb);
    return 0;
  }
  if (adx >= ady) {
    if (bx < ax) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    const int64_t dx = bx - ax, dy = by - ay;
    for (int64_t x = std::max<int64_t>(ax, 0); x <= std::min<int64_t>(bx, W - 1); ++x) {
      const __int128 i = x - ax;
      const int64_t y = ay + floorDiv(2 * i * dy + dx, 2 * static_cast<__int128>(dx));
      solidPixel(x, y, rgb);
    }
  } else {
    if (by < ay) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    const int64_t dx = bx - ax, dy = by - ay;
    for (int64_t y = std::max<int64_t>(ay, 0); y <= std::min<int64_t>(by, H - 1); ++y) {
      const __int128 i = y - ay;
      const int64_t x = ax + floorDiv(2 * i * dx + dy, 2 * static_cast<__int128>(dy));
      solidPixel(x, y, rgb);
    }
  }
  return 0;
}

int KitDrawCircle(int x, int y, int radius, int colour, int fill) {
  if (!pixelWork()) return 0;
  if (radius < 0) return 0;
  // The disc of radius r holds the pixels with dx^2 + dy^2 <= r^2 + r (the
  // pixel centres within r + 1/2); the outline is that disc less the disc of
  // radius r - 1, drawn as row spans so each pixel is blended once.
  const uint32_t rgb = static_cast<uint32_t>(colour) & 0xFFFFFFu;
  const int64_t r = radius, cx = x, cy = y;
  const int64_t outer = r * r + r;
  const int64_t ri = r - 1;
  const int64_t inner = ri * ri + ri;
  const int64_t y0 = std::max<int64_t>(cy - r, 0), y1 = std::min<int64_t>(cy + r, H - 1);
  for (int64_t py = y0; py <= y1; ++py) {
    const int64_t dy = py - cy;
    const int64_t xo = isqrt(outer - dy * dy);
    if (fill || ri < 0 || (dy < 0 ? -dy : dy) > ri) {
      solidSpan(cx - xo, cx + xo + 1, py, rgb);
    } else {
      const int64_t xi = isqrt(inner - dy * dy);
      solidSpan(cx - xo, cx - xi, py, rgb);
      solidSpan(cx + xi + 1, cx + xo + 1, py, rgb);
    }
  }
  return 0;
}

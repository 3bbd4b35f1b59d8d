// The rasterizer's blits and fills, each timed against a reference in the same
// run (see compare.h): opaque draws against a plain copy of a whole frame,
// blended draws against a plain per-pixel blend loop over the same pixels,
// written straight and compiled here with the project's flags. The counter
// says how the kit fares: "vs_copy" 0.5 is half the copy's bandwidth,
// "vs_loop" 1 is as fast as the plain loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "compare.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

constexpr int kPixels = KIT_SCREEN_W * KIT_SCREEN_H;

// A 32-bit top-down BMP with an alpha mask, built in memory.
std::vector<uint32_t> Pixels(int w, int h, bool withHoles) {
  std::vector<uint32_t> p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sprite-like: about one pixel in eight is a colour-keyed hole.
      const bool hole = withHoles && ((x * 7 + y * 3) % 8 == 0);
      p.push_back(hole ? 0u : 0xFF000000u | static_cast<uint32_t>((x * 5) << 16 | (y * 3) << 8 | ((x ^ y) & 255)));
    }
  return p;
}

int MakeImage(int w, int h, bool withHoles) {
  std::vector<uint8_t> v;
  auto put16 = [&](uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
  };
  auto put32 = [&](uint32_t x) {
    put16(x & 0xFFFF);
    put16(x >> 16);
  };
  const uint32_t header = 56, offset = 14 + header, bytes = static_cast<uint32_t>(w * h * 4);
  v.push_back('B');
  v.push_back('M');
  for (uint32_t x : {offset + bytes, 0u, offset, header, static_cast<uint32_t>(w), static_cast<uint32_t>(-h)}) put32(x);
  put16(1);
  put16(32);
  for (uint32_t x : {3u, bytes, 2835u, 2835u, 0u, 0u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) put32(x);
  for (uint32_t p : Pixels(w, h, withHoles)) put32(p);
  return KitLoadImageFromMemory(v.data(), static_cast<int>(v.size()));
}

// The copy a blit is measured against: one whole frame.
void CopyFrame(const std::vector<uint32_t>& src) { std::memcpy(kit::backBuffer(), src.data(), src.size() * 4); }

uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// The plain loop: every pixel through the kit's arithmetic, channel by
// channel, as anyone would first write it.
template <int Mode>
void PlainBlend(uint32_t* dst, const uint32_t* src, int n, uint32_t p, uint32_t tr, uint32_t tg, uint32_t tb) {
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i], d = dst[i];
    const uint32_t w = Div255((s >> 24) * p);
    const uint32_t c[3] = {Div255(((s >> 16) & 255) * tr), Div255(((s >> 8) & 255) * tg), Div255((s & 255) * tb)};
    const uint32_t o[3] = {(d >> 16) & 255, (d >> 8) & 255, d & 255};
    uint32_t r[3];
    for (int k = 0; k < 3; ++k) {
      if constexpr (Mode == BLEND_ALPHA) r[k] = Div255(o[k] * (255 - w) + c[k] * w);
      else if constexpr (Mode == BLEND_ADD) r[k] = std::min(255u, o[k] + Div255(c[k] * w));
      else r[k] = o[k] - std::min(o[k], Div255(c[k] * w));
    }
    dst[i] = r[0] << 16 | r[1] << 8 | r[2];
  }
}

void Plain(int mode, uint32_t* dst, const uint32_t* src, int n, uint32_t p, uint32_t tr, uint32_t tg, uint32_t tb) {
  if (mode == BLEND_ALPHA) PlainBlend<BLEND_ALPHA>(dst, src, n, p, tr, tg, tb);
  if (mode == BLEND_ADD) PlainBlend<BLEND_ADD>(dst, src, n, p, tr, tg, tb);
  if (mode == BLEND_SUB) PlainBlend<BLEND_SUB>(dst, src, n, p, tr, tg, tb);
}

void BM_FrameMemcpy(benchmark::State& state) {
  static std::vector<uint32_t> src(kPixels, 0x123456);
  for (auto _ : state) {
    CopyFrame(src);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
  state.SetBytesProcessed(state.iterations() * kPixels * 4);
}
BENCHMARK(BM_FrameMemcpy);

// A full-screen picture with colour-keyed holes. arg 0: blend mode, arg 1: 1
// for a tinted draw. The opaque draw is timed against the frame copy, the
// others against the plain loop, which must give the same picture.
void BM_BlitFullScreen(benchmark::State& state) {
  static const std::vector<uint32_t> pixels = Pixels(KIT_SCREEN_W, KIT_SCREEN_H, true);
  static const int image = MakeImage(KIT_SCREEN_W, KIT_SCREEN_H, true);
  const int mode = static_cast<int>(state.range(0));
  const bool tinted = state.range(1) != 0;
  const uint32_t p = 160, tr = tinted ? 200 : 255, tg = tinted ? 180 : 255, tb = 255;
  KitSetBlend(mode, static_cast<int>(p));
  KitSetTint(static_cast<int>(tr), static_cast<int>(tg), static_cast<int>(tb));
  std::vector<uint32_t> loop(kPixels, 0x405060);
  if (mode != BLEND_NONE) {
    // Same start, same picture: otherwise the two would not do the same work.
    std::fill(kit::backBuffer(), kit::backBuffer() + kPixels, 0x405060u);
    KitDrawImage(0, 0, image, 1);
    Plain(mode, loop.data(), pixels.data(), kPixels, p, tr, tg, tb);
    if (!std::equal(loop.begin(), loop.end(), kit::backBuffer())) {
      state.SkipWithError("the plain loop and the kit disagree");
      return;
    }
  }
  auto draw = [&] { KitDrawImage(0, 0, image, 1); };
  if (mode == BLEND_NONE && !tinted) {
    bench::TimeAgainst(state, "vs_copy", [&] { CopyFrame(pixels); }, draw);
  } else {
    bench::TimeAgainst(state, "vs_loop", [&] { Plain(mode, loop.data(), pixels.data(), kPixels, p, tr, tg, tb); }, draw);
  }
  KitSetTint(255, 255, 255);
  KitSetBlend(BLEND_NONE, 255);
  state.SetItemsProcessed(state.iterations() * kPixels);
  state.SetBytesProcessed(state.iterations() * kPixels * 4);
}
BENCHMARK(BM_BlitFullScreen)
    ->ArgNames({"mode", "tint"})
    ->Args({BLEND_NONE, 0})
    ->Args({BLEND_ALPHA, 0})
    ->Args({BLEND_ADD, 0})
    ->Args({BLEND_SUB, 0})
    ->Args({BLEND_ALPHA, 1})
    ->Args({BLEND_ADD, 1})
    ->UseManualTime();

// The same picture mirrored and fully opaque (the loading screen's kind of
// picture), against the frame copy.
void BM_BlitOpaqueFullScreen(benchmark::State& state) {
  static const std::vector<uint32_t> pixels = Pixels(KIT_SCREEN_W, KIT_SCREEN_H, false);
  static const int image = MakeImage(KIT_SCREEN_W, KIT_SCREEN_H, false);
  const bool mirrored = state.range(0) != 0;
  KitSetBlend(BLEND_NONE, 255);
  bench::TimeAgainst(state, "vs_copy", [&] { CopyFrame(pixels); }, [&] {
    if (mirrored) KitDrawImageMirrored(0, 0, image, 1);
    else KitDrawImage(0, 0, image, 1);
  });
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_BlitOpaqueFullScreen)->ArgName("mirrored")->Arg(0)->Arg(1)->UseManualTime();

// Many 64x64 sprites, the way a busy game frame draws.
void BM_BlitSprites(benchmark::State& state) {
  static const int image = MakeImage(64, 64, true);
  KitSetBlend(static_cast<int>(state.range(0)), 160);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) KitDrawImage((i * 37) % 600 - 20, (i * 53) % 440 - 20, image, 1);
    benchmark::ClobberMemory();
  }
  KitSetBlend(BLEND_NONE, 255);
  state.SetItemsProcessed(state.iterations() * 100 * 64 * 64);
}
BENCHMARK(BM_BlitSprites)->ArgName("mode")->Arg(BLEND_NONE)->Arg(BLEND_ALPHA)->Arg(BLEND_ADD);

// Rotated and scaled: a 256x256 picture at scale 1.5, turned; counted in the
// pixels of its scaled area, timed against the frame copy.
void BM_BlitRotated(benchmark::State& state) {
  static const std::vector<uint32_t> pixels = Pixels(KIT_SCREEN_W, KIT_SCREEN_H, false);
  static const int image = MakeImage(256, 256, true);
  KitSetBlend(static_cast<int>(state.range(0)), 160);
  double angle = 0.0;
  bench::TimeAgainst(state, "vs_copy", [&] { CopyFrame(pixels); }, [&] {
    KitDrawImageRotated(320, 240, 1.5, angle, image, 1, 0);
    angle += 0.01;
  });
  KitSetBlend(BLEND_NONE, 255);
  state.SetItemsProcessed(state.iterations() * 384 * 384);
}
BENCHMARK(BM_BlitRotated)->ArgName("mode")->Arg(BLEND_NONE)->Arg(BLEND_ADD)->UseManualTime();

// Full-screen rectangles: the opaque fill against the frame copy, the
// translucent one against the plain loop over a picture of that colour.
void BM_FillRect(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const uint32_t colour = 0x00001F;
  static const std::vector<uint32_t> copySource(kPixels, 0xFF000000u | colour);
  KitSetBlend(mode, 128);
  std::vector<uint32_t> loop(kPixels, 0x405060);
  auto fill = [] { KitDrawRect(0, 0, KIT_SCREEN_W, KIT_SCREEN_H, 0x00001F, 1); };
  if (mode == BLEND_NONE) {
    bench::TimeAgainst(state, "vs_copy", [&] { CopyFrame(copySource); }, fill);
  } else {
    bench::TimeAgainst(state, "vs_loop", [&] { Plain(mode, loop.data(), copySource.data(), kPixels, 128, 255, 255, 255); },
                       fill);
  }
  KitSetBlend(BLEND_NONE, 255);
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_FillRect)->ArgName("mode")->Arg(BLEND_NONE)->Arg(BLEND_ALPHA)->UseManualTime();

}  // namespace

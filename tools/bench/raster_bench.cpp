// The rasterizer's blits in pixels per second, beside a plain copy of a whole
// frame, so the distance to the memory-bandwidth limit shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

// A 32-bit top-down BMP with an alpha mask, built in memory.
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
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sprite-like: about one pixel in eight is a colour-keyed hole.
      const bool hole = withHoles && ((x * 7 + y * 3) % 8 == 0);
      put32(hole ? 0u : 0xFF000000u | static_cast<uint32_t>((x * 5) << 16 | (y * 3) << 8 | ((x ^ y) & 255)));
    }
  return KitLoadImageFromMemory(v.data(), static_cast<int>(v.size()));
}

void BM_FrameMemcpy(benchmark::State& state) {
  static std::vector<uint32_t> src(KIT_SCREEN_W * KIT_SCREEN_H, 0x123456);
  uint32_t* dst = kit::backBuffer();
  for (auto _ : state) {
    std::memcpy(dst, src.data(), src.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * KIT_SCREEN_W * KIT_SCREEN_H);
  state.SetBytesProcessed(state.iterations() * KIT_SCREEN_W * KIT_SCREEN_H * 4);
}
BENCHMARK(BM_FrameMemcpy);

// arg 0: blend mode, arg 1: 1 for a tinted draw.
void BM_BlitFullScreen(benchmark::State& state) {
  static const int image = MakeImage(KIT_SCREEN_W, KIT_SCREEN_H, true);
  KitSetBlend(static_cast<int>(state.range(0)), 160);
  if (state.range(1)) KitSetTint(200, 180, 255);
  for (auto _ : state) {
    KitDrawImage(0, 0, image, 1);
    benchmark::ClobberMemory();
  }
  KitSetTint(255, 255, 255);
  KitSetBlend(BLEND_NONE, 255);
  state.SetItemsProcessed(state.iterations() * KIT_SCREEN_W * KIT_SCREEN_H);
  state.SetBytesProcessed(state.iterations() * KIT_SCREEN_W * KIT_SCREEN_H * 4);
}
BENCHMARK(BM_BlitFullScreen)
    ->ArgNames({"mode", "tint"})
    ->Args({BLEND_NONE, 0})
    ->Args({BLEND_ALPHA, 0})
    ->Args({BLEND_ADD, 0})
    ->Args({BLEND_SUB, 0})
    ->Args({BLEND_ALPHA, 1});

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
// pixels of its screen bounding box.
void BM_BlitRotated(benchmark::State& state) {
  static const int image = MakeImage(256, 256, true);
  KitSetBlend(static_cast<int>(state.range(0)), 160);
  double angle = 0.0;
  for (auto _ : state) {
    KitDrawImageRotated(320, 240, 1.5, angle, image, 1, 0);
    angle += 0.01;
    benchmark::ClobberMemory();
  }
  KitSetBlend(BLEND_NONE, 255);
  // About (384 * (|cos| + |sin|))^2 on average; taken as the scaled area.
  state.SetItemsProcessed(state.iterations() * 384 * 384);
}
BENCHMARK(BM_BlitRotated)->ArgName("mode")->Arg(BLEND_NONE)->Arg(BLEND_ADD);

void BM_FillRectAlpha(benchmark::State& state) {
  KitSetBlend(BLEND_ALPHA, 128);
  for (auto _ : state) {
    KitDrawRect(0, 0, KIT_SCREEN_W, KIT_SCREEN_H, KitMakeColour(0, 0, 31), 1);
    benchmark::ClobberMemory();
  }
  KitSetBlend(BLEND_NONE, 255);
  state.SetItemsProcessed(state.iterations() * KIT_SCREEN_W * KIT_SCREEN_H);
}
BENCHMARK(BM_FillRectAlpha);

}  // namespace

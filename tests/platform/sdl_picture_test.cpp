// The SDL host's picture work: the 16-bit look and where the picture sits.
#include "platform/sdl_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The 5-6-5 look of one pixel, channel by channel.
uint32_t Plain565(uint32_t p) {
  uint32_t r = (p >> 19) & 31, g = (p >> 10) & 63, b = (p >> 3) & 31;
  r = (r << 3) | (r >> 2);
  g = (g << 2) | (g >> 4);
  b = (b << 3) | (b >> 2);
  return (r << 16) | (g << 8) | b;
}

TEST(Reduce565, EveryColourAsThePlainFormula) {
  // All 2^24 colours, each with a different top byte (which is dropped).
  constexpr size_t kCount = 1u << 24;
  std::vector<uint32_t> in(kCount), out(kCount, 0xDEADBEEFu);
  for (uint32_t c = 0; c < kCount; ++c) in[c] = c | (c * 2654435761u & 0xFF000000u);
  kit::Reduce565(in.data(), out.data(), kCount);
  size_t wrong = 0;
  for (uint32_t c = 0; c < kCount; ++c)
    if (out[c] != Plain565(in[c]) && wrong++ < 5) ADD_FAILURE() << std::hex << in[c] << " gave " << out[c];
  EXPECT_EQ(wrong, 0u);
  // In place, and a count that is no multiple of any vector width.
  std::vector<uint32_t> same(in.begin() + 5, in.begin() + 5 + 1003);
  kit::Reduce565(same.data(), same.data(), same.size());
  for (size_t i = 0; i < same.size(); ++i) ASSERT_EQ(same[i], Plain565(in[5 + i])) << i;
}

TEST(PictureRect, LargestFitAspectKeptWholeMultiplesFromTwice) {
  struct Case {
    int outW, outH;
    SDL_Rect rect;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},        // the window as it opens
      {800, 600, {0, 0, 800, 600}},        // same aspect, free scale
      {1024, 600, {112, 0, 800, 600}},     // wide: borders left and right
      {640, 900, {0, 210, 640, 480}},      // tall: borders above and below
      {1000, 700, {33, 0, 933, 700}},      // 933.33 wide, rounded down
      {1279, 960, {0, 0, 1279, 959}},      // just short of twice: free
      {1280, 960, {0, 0, 1280, 960}},      // twice
      {1920, 1080, {320, 60, 1280, 960}},  // a full HD screen: 2x, bordered
      {1366, 768, {171, 0, 1024, 768}},
      {2560, 1440, {320, 0, 1920, 1440}},  // 3x
      {3840, 2160, {640, 120, 2560, 1920}},  // 4x
      {1920, 2000, {0, 280, 1920, 1440}},  // tall and large: 3x by width
      {320, 240, {0, 0, 320, 240}},        // smaller than the picture
  };
  for (const Case& c : cases) {
    const SDL_Rect r = kit::PictureRect(c.outW, c.outH);
    EXPECT_TRUE(r.x == c.rect.x && r.y == c.rect.y && r.w == c.rect.w && r.h == c.rect.h)
        << c.outW << "x" << c.outH << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(PicturePoint, WindowPointsOntoThePicture) {
  struct Case {
    int x, y, winW, winH, outW, outH;
    int px, py;
  };
  const Case cases[] = {
      {0, 0, 640, 480, 640, 480, 0, 0},            // 1:1
      {639, 479, 640, 480, 640, 480, 639, 479},
      {1279, 959, 1280, 960, 1280, 960, 639, 479}, // maximised to 2x
      {1, 1, 1280, 960, 1280, 960, 0, 0},
      {320, 60, 1920, 1080, 1920, 1080, 0, 0},     // 2x with borders
      {319, 59, 1920, 1080, 1920, 1080, -1, -1},   // on the border: outside
      {1599, 1019, 1920, 1080, 1920, 1080, 639, 479},
      {1600, 1020, 1920, 1080, 1920, 1080, 640, 480},
      {33, 0, 1000, 700, 1000, 700, 0, 0},         // free scale
      {965, 699, 1000, 700, 1000, 700, 639, 479},
      {500, 350, 1000, 700, 1000, 700, 320, 240},
      {640, 480, 1280, 960, 2560, 1920, 320, 240}, // a high-density display
  };
  for (const Case& c : cases) {
    const SDL_Point p = kit::PicturePoint(c.x, c.y, c.winW, c.winH, c.outW, c.outH, kit::PictureRect(c.outW, c.outH));
    EXPECT_EQ(p.x, c.px) << c.x << "," << c.y << " in " << c.winW << "x" << c.winH;
    EXPECT_EQ(p.y, c.py) << c.x << "," << c.y << " in " << c.winW << "x" << c.winH;
  }
  // Every pixel of a free-scaled picture maps inside it, in order.
  const SDL_Rect r = kit::PictureRect(1000, 700);
  int last = -1;
  for (int x = r.x; x < r.x + r.w; ++x) {
    const int px = kit::PicturePoint(x, 0, 1000, 700, 1000, 700, r).x;
    ASSERT_TRUE(px == last || px == last + 1) << x;
    last = px;
  }
  EXPECT_EQ(last, 639);
}

}  // namespace

// The rasterizer: blend arithmetic, primitives drawn once per pixel, the
// rotated draw, far-off clipping, shared cuts, colour key and capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/kit_internal.h"
#include "platform/raster.h"
#include "support/headless_fixture.h"
#include "platform/test_images.h"

namespace {

// The fixture initialises the kit and starts each case on a black 640x480 back buffer. Its helpers
// read and write that buffer directly through kit::backBuffer, without going through any draw
// call.
class RasterTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    clear(0);
  }
  void clear(uint32_t rgb) { std::fill(frame(), frame() + 640 * 480, rgb); }
  uint32_t* frame() { return kit::backBuffer(); }
  uint32_t at(int x, int y) { return frame()[y * 640 + x]; }
  std::vector<uint32_t> snapshot() { return std::vector<uint32_t>(frame(), frame() + 640 * 480); }
  // Any set bit counts, the top byte included, so even a faint blend is counted as drawn.
  int countNonZero() { return static_cast<int>(std::count_if(frame(), frame() + 640 * 480, [](uint32_t p) { return p != 0; })); }
};

// Each case is one draw of a 1x1 image: the blend mode and parameter, the tint per channel, and
// the single screen pixel before and after.
struct BlendCase {
  int mode, parameter;
  int tr, tg, tb;
  uint32_t src;  // 0xAARRGGBB image pixel
  uint32_t dst;  // screen pixel before
  uint32_t expected;
};

TEST_F(RasterTest, BlendTableImagesAndPrimitives) {
  // Worked for the first additive row: red is 200*128/255, rounded to 100, plus 100, giving 200
  // (0xC8). Blue is 50*128/255, rounded to 25, plus 250, which saturates at 255. The tinted
  // additive row first scales white to 63, 63, 95, then adds 1, 2, 3, giving 0x404162.
  const BlendCase cases[] = {
      // Plain copy; the parameter does not matter, transparency does.
      {BLEND_NONE, 255, 255, 255, 255, 0xFF102030, 0x405060, 0x102030},
      {BLEND_NONE, 0, 255, 255, 255, 0xFF102030, 0x405060, 0x102030},
      {BLEND_NONE, 255, 255, 255, 255, 0x00102030, 0x405060, 0x405060},
      // Alpha: round(s*w/255 + d*(255-w)/255).
      {BLEND_ALPHA, 128, 255, 255, 255, 0xFFC86400, 0x0064C8, 0x646464},
      {BLEND_ALPHA, 63, 255, 255, 255, 0xFFFFFFFF, 0x000000, 0x3F3F3F},
      {BLEND_ALPHA, 0, 255, 255, 255, 0xFFFFFFFF, 0x123456, 0x123456},
      // The image's own alpha times the parameter: round(128*128/255) = 64.
      {BLEND_ALPHA, 128, 255, 255, 255, 0x80FFFFFF, 0x000000, 0x404040},
      // Additive saturates, subtractive floors.
      {BLEND_ADD, 128, 255, 255, 255, 0xFFC86432, 0x64C8FA, 0xC8FAFF},
      {BLEND_ADD, 255, 255, 255, 255, 0x00FFFFFF, 0x101010, 0x101010},
      {BLEND_SUB, 255, 255, 255, 255, 0xFF3264C8, 0x6432FA, 0x320032},
      {BLEND_SUB, 128, 255, 255, 255, 0xFFFFFFFF, 0x808080, 0x000000},
      // Tint multiplies the source per channel.
      {BLEND_NONE, 255, 128, 255, 0, 0xFFFFFFFF, 0x000000, 0x80FF00},
      {BLEND_ALPHA, 255, 255, 0, 255, 0xFF0A141E, 0x777777, 0x0A001E},
      {BLEND_ADD, 255, 63, 63, 95, 0xFFFFFFFF, 0x010203, 0x404162},
  };
  int handle = 0;
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " param " << c.parameter << " src " << std::hex << c.src
                                    << " dst " << c.dst);
    handle = testimg::loadBmp32(1, 1, {c.src});
    ASSERT_GT(handle, 0);
    KitSetBlend(c.mode, c.parameter);
    KitSetTint(c.tr, c.tg, c.tb);
    // Only pixel (0, 0) is set and checked, so what earlier cases leave elsewhere does not matter.
    frame()[0] = c.dst;
    ASSERT_EQ(KitDrawImage(0, 0, handle, 1), 0);
    EXPECT_EQ(frame()[0], c.expected);
    // An opaque source through a primitive gives the same result.
    if ((c.src >> 24) == 255) {
      frame()[0] = c.dst;
      // The far corner is excluded, so (0, 0) to (1, 1) covers exactly one pixel.
      KitDrawRect(0, 0, 1, 1, static_cast<int>(c.src & 0xFFFFFF), 1);
      EXPECT_EQ(frame()[0], c.expected) << "rectangle";
    }
  }
  KitSetTint(255, 255, 255);
  // The parameter is clamped.
  KitSetBlend(BLEND_ALPHA, 300);
  frame()[0] = 0;
  // A parameter of 300 acts as 255: white fully replaces black instead of overflowing the weight.
  KitDrawRect(0, 0, 1, 1, KitMakeColour(255, 255, 255), 1);
  EXPECT_EQ(frame()[0], 0xFFFFFFu);
  EXPECT_EQ(KitMakeColour(0, 0, 0), 0);
  // Channels pack as 0xRRGGBB, so 63, 0, 127 give 0x3F007F.
  EXPECT_EQ(KitMakeColour(63, 0, 127), 0x3F007F);
}

TEST_F(RasterTest, OutlinesBlendEachPixelOnce) {
  // At alpha 63 over black, white becomes 0x3F3F3F. A second blend of the same pixel would give 63
  // + 63*192/255, about 110 (0x6E), so any pixel drawn twice stands out.
  KitSetBlend(BLEND_ALPHA, 63);
  const int white = KitMakeColour(255, 255, 255);
  struct R {
    int x1, y1, x2, y2;
  };
  for (R r : {R{10, 20, 30, 25}, R{5, 5, 6, 40}, R{50, 7, 90, 8}, R{100, 100, 101, 101}, R{200, 200, 202, 202}}) {
    clear(0);
    KitDrawRect(r.x1, r.y1, r.x2, r.y2, white, 0);
    const int w = r.x2 - r.x1, h = r.y2 - r.y1;
    // A rectangle one pixel thick is all edge, w*h pixels; otherwise the four corners are counted
    // once. For example, 20x5 gives 2*20 + 2*5 - 4 = 46.
    int expectedCount = (w == 1 || h == 1) ? w * h : 2 * w + 2 * h - 4;
    EXPECT_EQ(countNonZero(), expectedCount) << r.x1 << "," << r.y1;
    for (int y = r.y1; y < r.y2; ++y)
      for (int x = r.x1; x < r.x2; ++x) {
        const bool edge = x == r.x1 || x == r.x2 - 1 || y == r.y1 || y == r.y2 - 1;
        EXPECT_EQ(at(x, y), edge ? 0x3F3F3Fu : 0u) << x << "," << y;
      }
  }
  // Reversed corners give the same rectangle; an empty one draws nothing.
  clear(0);
  // The swapped corners (30,25) and (10,20) give the same 20x5 filled rectangle: 100 pixels.
  KitDrawRect(30, 25, 10, 20, white, 1);
  EXPECT_EQ(countNonZero(), 100);
  clear(0);
  // Zero width draws nothing, whatever the height.
  KitDrawRect(10, 10, 10, 50, white, 1);
  EXPECT_EQ(countNonZero(), 0);

  for (int fill : {0, 1}) {
    for (int radius : {0, 1, 5, 17}) {
      clear(0);
      KitDrawCircle(320, 240, radius, white, fill);
      int n = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          if (!at(x, y)) continue;
          ++n;
          ASSERT_EQ(at(x, y), 0x3F3F3Fu) << "radius " << radius << " at " << x << "," << y;
          // Symmetric in both axes and within the radius.
          EXPECT_NE(at(640 - x, y), 0u);
          EXPECT_NE(at(x, 480 - y), 0u);
          const int dx = x - 320, dy = y - 240;
          // The bound r*r + r is (r + 0.5)^2 less a quarter: every lit pixel lies within half a
          // pixel of the radius.
          EXPECT_LE(dx * dx + dy * dy, radius * radius + radius);
          if (!fill && radius > 0) {
            // An outline pixel must also fall outside the same bound for radius - 1, so the ring
            // is a single pixel thick.
            EXPECT_GT(dx * dx + dy * dy, (radius - 1) * (radius - 1) + radius - 1);
          }
        }
      EXPECT_NE(at(320 + radius, 240), 0u);
      EXPECT_NE(at(320, 240 - radius), 0u);
      // Radius 0 lights the centre pixel alone.
      if (radius == 0) {
        EXPECT_EQ(n, 1);
      }
      if (fill && radius > 0) {
        EXPECT_NE(at(320 + radius - 1, 240 + 1), 0u);
      }
      if (!fill && radius > 2) {
        EXPECT_EQ(at(320, 240), 0u);
      }
    }
  }
  clear(0);
  // A negative radius draws nothing, filled or not.
  KitDrawCircle(320, 240, -1, white, 1);
  EXPECT_EQ(countNonZero(), 0);

  // A line blends each pixel once and includes both ends.
  clear(0);
  KitDrawLine(10, 10, 20, 15, white);
  // From (10,10) to (20,15) the longer axis spans 11 columns, so there is one pixel per column,
  // both ends included.
  EXPECT_EQ(countNonZero(), 11);
  EXPECT_EQ(at(10, 10), 0x3F3F3Fu);
  EXPECT_EQ(at(20, 15), 0x3F3F3Fu);
  clear(0);
  KitDrawLine(5, 40, 5, 0, white);
  // A vertical line from y 40 down to y 0 covers 41 rows, drawn in the reverse direction.
  EXPECT_EQ(countNonZero(), 41);
}

// A picture with every pixel different, a transparent corner and odd sizes.
std::vector<uint32_t> Pattern(int w, int h) {
  // Red steps by 7 per column and green by 5 per row; the shifts would spill into the next channel
  // once x*7 reached 256, and the widths used here stay well below that. Pixel (0, 0) is left
  // fully transparent.
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.push_back((x == 0 && y == 0) ? 0u : 0xFF000000u | static_cast<uint32_t>((x * 7) << 16 | (y * 5) << 8 | 0x40));
  return px;
}

TEST_F(RasterTest, RotatedDrawAtScaleOneIsThePlainDraw) {
  struct Case {
    int w, h, cx, cy;
  };
  // Odd sizes check the integer halving of w and h, and the last case sits partly off the screen
  // so that both draws clip the same way.
  for (Case c : {Case{7, 5, 100, 80}, Case{8, 6, 320, 240}, Case{33, 20, 2, 3}, Case{16, 16, 637, 478}}) {
    const int img = testimg::loadBmp32(c.w, c.h, Pattern(c.w, c.h));
    ASSERT_GT(img, 0);
    for (int mirror : {0, 1}) {
      // A non-black background makes a transparent pixel that was wrongly drawn, or an opaque one
      // that was skipped, show up in the comparison.
      clear(0x111111);
      if (mirror)
        KitDrawImageMirrored(c.cx - c.w / 2, c.cy - c.h / 2, img, 1);
      else
        KitDrawImage(c.cx - c.w / 2, c.cy - c.h / 2, img, 1);
      const auto plain = snapshot();
      clear(0x111111);
      KitDrawImageRotated(c.cx, c.cy, 1.0, 0.0, img, 1, mirror);
      EXPECT_TRUE(plain == snapshot()) << c.w << "x" << c.h << " mirror " << mirror;
    }
  }
}

TEST_F(RasterTest, RotatedDrawTurnsClockwiseAndRejectsBadScales) {
  std::vector<uint32_t> px(16, 0xFF202020u);
  px[1 * 4 + 3] = 0xFFFF0000u;  // right of the centre, a little above
  const int img = testimg::loadBmp32(4, 4, px);
  // The 4x4 picture centred on (100, 100) has its top-left at (98, 98).
  KitDrawImageRotated(100, 100, 1.0, std::numbers::pi / 2, img, 1, 0);
  // (1.5, -0.5) from the centre turns to (0.5, 1.5): source pixel (2, 3).
  EXPECT_EQ(at(98 + 2, 98 + 3), 0xFF0000u);
  // The red pixel's unturned spot, source (3, 1), is grey after the quarter turn.
  EXPECT_EQ(at(98 + 3, 98 + 1), 0x202020u);
  // Scale 2 doubles the picture about its centre.
  clear(0);
  KitDrawImageRotated(300, 300, 2.0, 0.0, img, 1, 0);
  // Source pixel (3, 1) spans 1 to 2 across and -1 to 0 down from the centre (2, 2); doubled, that
  // is x 302 to 303 and y 298 to 299. The whole picture covers 296 to 303, so 295 and 304 stay
  // black.
  EXPECT_EQ(at(302, 298), 0xFF0000u);
  EXPECT_EQ(at(303, 299), 0xFF0000u);
  EXPECT_EQ(at(301, 298), 0x202020u);
  EXPECT_EQ(at(296, 296), 0x202020u);
  EXPECT_EQ(at(295, 296), 0u);
  EXPECT_EQ(at(304, 296), 0u);
  const double bad[] = {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e-300};
  // Zero, NaN, infinite and vanishingly small scales are turned down quietly: the call returns 0
  // and draws nothing.
  for (double s : bad) {
    clear(0);
    EXPECT_EQ(KitDrawImageRotated(320, 240, s, 0.3, img, 1, 0), 0);
    EXPECT_EQ(countNonZero(), 0) << s;
  }
  clear(0);
  KitDrawImageRotated(320, 240, 1.0, std::numeric_limits<double>::quiet_NaN(), img, 1, 0);
  EXPECT_EQ(countNonZero(), 0);
  // A handle that names no image gives -1.
  EXPECT_EQ(KitDrawImageRotated(0, 0, 1.0, 0.0, 999999, 1, 0), -1);
}

TEST_F(RasterTest, FarOffDrawsClipWithoutOverflow) {
  const int img = testimg::loadBmp32(8, 8, Pattern(8, 8));
  const int white = KitMakeColour(255, 255, 255);
  const int big = INT_MAX, small = INT_MIN;
  // Nothing visible.
  KitDrawImage(big - 3, big - 3, img, 1);
  KitDrawImage(small, small, img, 1);
  KitDrawImageMirrored(big, 0, img, 1);
  KitDrawImageRotated(small, big, 3.0, 1.0, img, 1, 0);
  KitDrawImageRotated(big, 240, 3.0, 0.5, img, 1, 0);
  KitDrawRect(small, small, small + 10, small + 10, white, 1);
  KitDrawRect(small, small, big, big, white, 0);
  KitDrawCircle(big, big, 100, white, 1);
  KitDrawCircle(small, 240, big, white, 0);
  KitDrawLine(small, small, small + 5, big, white);
  EXPECT_EQ(countNonZero(), 0);
  // Partly visible: only the on-screen part.
  KitDrawImage(-7, -7, img, 1);
  // At (-7, -7) only the 8x8 image's pixel (7, 7) lands on screen: red 7*7 = 49 (0x31), green 7*5
  // = 35 (0x23), blue 0x40.
  EXPECT_EQ(at(0, 0), 0x312340u);
  EXPECT_EQ(countNonZero(), 1);
  clear(0);
  KitDrawRect(small, small, big, big, white, 1);
  // A rectangle spanning the whole int range fills exactly the screen.
  EXPECT_EQ(countNonZero(), 640 * 480);
  clear(0);
  KitDrawLine(small, 240, big, 240, white);
  EXPECT_EQ(countNonZero(), 640);
  clear(0);
  // An INT_MAX radius, filled, covers every pixel.
  KitDrawCircle(320, 240, big, white, 1);
  EXPECT_EQ(countNonZero(), 640 * 480);
}

TEST_F(RasterTest, CutsSharePixelsAndOutliveTheirSource) {
  KitSetMakeImageAlpha(1);
  const int src = KitMakeImage(4, 4);
  ASSERT_GT(src, 0);
  // The arguments are x, y, width, height and the source handle; the cut is a new handle onto the
  // source's 2x2 block at (1, 1).
  const int cut = KitCutImage(1, 1, 2, 2, src);
  ASSERT_GT(cut, 0);
  EXPECT_NE(cut, src);
  // Made with alpha, the blank image is transparent.
  KitDrawImage(0, 0, cut, 1);
  EXPECT_EQ(countNonZero(), 0);
  // Writing the source (through a capture) shows in the cut.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) frame()[y * 640 + x] = static_cast<uint32_t>(0x100000 * (x + 1) + 0x10 * (y + 1));
  // The capture writes into the source's pixels, which the cut shares.
  KitCaptureScreen(0, 0, 4, 4, src, 1);
  clear(0);
  KitDrawImage(10, 10, cut, 1);
  EXPECT_EQ(at(10, 10), 0x200020u);
  EXPECT_EQ(at(11, 11), 0x300030u);
  EXPECT_EQ(at(12, 12), 0u);
  // Deleting the source frees its handle, so a second delete or a draw with it gives -1, while the
  // cut keeps the pixels alive.
  EXPECT_EQ(KitDeleteImage(src), 0);
  EXPECT_EQ(KitDeleteImage(src), -1);
  EXPECT_EQ(KitDrawImage(0, 0, src, 1), -1);
  clear(0);
  EXPECT_EQ(KitDrawImage(10, 10, cut, 1), 0);
  EXPECT_EQ(at(11, 11), 0x300030u);
  // A cut of a cut, clipped at the edge; a start at or past the edge fails.
  const int inner = KitCutImage(1, 1, 50, 50, cut);
  ASSERT_GT(inner, 0);
  clear(0);
  KitDrawImage(0, 0, inner, 1);
  EXPECT_EQ(countNonZero(), 1);
  EXPECT_EQ(at(0, 0), 0x300030u);
  // Starting at x 2 or y 2 lies past the 2x2 cut, zero width is empty, and handle 0 names no
  // image.
  EXPECT_EQ(KitCutImage(2, 0, 1, 1, cut), -1);
  EXPECT_EQ(KitCutImage(0, 2, 1, 1, cut), -1);
  EXPECT_EQ(KitCutImage(0, 0, 0, 1, cut), -1);
  EXPECT_EQ(KitCutImage(0, 0, 1, 1, 0), -1);
  // An INT_MAX start fails, while an INT_MAX size just clips, without overflowing start plus size.
  EXPECT_EQ(KitCutImage(INT_MAX, 0, INT_MAX, 1, cut), -1);
  EXPECT_GT(KitCutImage(1, 1, INT_MAX, INT_MAX, cut), 0);
}

TEST_F(RasterTest, ColourKeyAndOpaqueCapture) {
  const std::vector<uint32_t> px = {0x00FF00, 0xFF0000, 0x00FE00, 0x000000};
  auto png = testimg::makeRgbPng(2, 2, px);
  const int before = KitLoadImageFromMemory(png.data(), static_cast<int>(png.size()));
  // The key affects only images loaded after it is set; the image loaded before keeps its green
  // pixel.
  KitSetColourKey(0, 255, 0);
  const int after = KitLoadImageFromMemory(png.data(), static_cast<int>(png.size()));
  clear(0x0000FF);
  KitDrawImage(0, 0, before, 1);
  EXPECT_EQ(at(0, 0), 0x00FF00u);
  KitDrawImage(10, 0, after, 1);
  EXPECT_EQ(at(10, 0), 0x0000FFu);  // keyed: left out
  EXPECT_EQ(at(11, 0), 0xFF0000u);
  EXPECT_EQ(at(10, 1), 0x00FE00u);  // only the exact key colour
  EXPECT_EQ(at(11, 1), 0x000000u);
  // Drawn without transparency the keyed pixel shows its colour.
  KitDrawImage(20, 0, after, 0);
  EXPECT_EQ(at(20, 0), 0x00FF00u);

  // A captured green screen stays green when drawn: captures are opaque.
  clear(0x00FF00);
  const int cap = KitMakeImage(640, 480);
  KitCaptureScreen(0, 0, 640, 480, cap, 1);
  clear(0);
  KitDrawImage(0, 0, cap, 1);
  EXPECT_EQ(at(5, 5), 0x00FF00u);
  EXPECT_EQ(at(639, 479), 0x00FF00u);
  // A partial capture lands at the image's origin.
  clear(0);
  frame()[100 * 640 + 200] = 0xABCDEF;
  KitCaptureScreen(200, 100, 210, 110, cap, 1);
  clear(0);
  KitDrawImage(0, 0, cap, 1);
  EXPECT_EQ(at(0, 0), 0xABCDEFu);
  // Capturing into an unknown handle gives -1.
  EXPECT_EQ(KitCaptureScreen(0, 0, 640, 480, 777777, 1), -1);
}

// A tinted picture drawn again with the same tint comes from a tinted copy:
// the copy follows the picture when its pixels change.
TEST_F(RasterTest, TintedDrawsFollowAPictureThatChanges) {
  const int cap = KitMakeImage(640, 480);
  KitSetTint(95, 95, 191);
  for (uint32_t colour : {0x204080u, 0x80C040u}) {
    clear(colour);
    KitCaptureScreen(0, 0, 640, 480, cap, 1);
    // The expected pixel is kit::mul255 applied per channel: red and green by 95, blue by 191.
    const uint32_t tinted = kit::mul255(colour >> 16, 95) << 16 | kit::mul255((colour >> 8) & 255, 95) << 8 |
                            kit::mul255(colour & 255, 191);
    // Three draws for each colour make the later draws come from the tinted copy; the second
    // colour then finds a copy built from the first.
    for (int draw = 0; draw < 3; ++draw) {
      clear(0);
      KitDrawImage(0, 0, cap, 1);
      EXPECT_EQ(at(5, 5), tinted) << "draw " << draw << " of " << std::hex << colour;
      EXPECT_EQ(at(639, 479), tinted) << "draw " << draw << " of " << std::hex << colour;
    }
  }
  // Tint is kit state that lasts past this draw, so it is set back to neutral.
  KitSetTint(255, 255, 255);
}

// The drawing of whole rows (plain and keyed copies, the blend, the tint and
// tinted copies, rotated runs) against the same pixels blended one by one:
// every mode, tint, parameter and transparency, over rows of every kind of
// opacity, partly off the screen, plain, mirrored and turned. The picture is
// large enough for a tinted copy.
class RowPathTest : public RasterTest {
 protected:
  // At 700 wide, every row is wider than the screen and gets clipped. The 24 rows give each of the
  // six opacity kinds four times.
  static constexpr int kW = 700, kH = 24;
  void SetUp() override {
    RasterTest::SetUp();
    uint32_t seed = 12345;
    // A fixed linear congruential step gives the same picture and background on every run.
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return seed;
    };
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // The colour takes the top 24 bits of one step; the next step's top byte serves as both a
        // coin flip and an alpha.
        const uint32_t rgb = next() >> 8;
        const uint32_t r = next() >> 24;
        uint32_t a = 255;
        switch (y % 6) {
          case 0: a = 255; break;                              // opaque
          case 1: a = (r & 1) ? 255 : 0; break;                // keyed
          case 2: a = r; break;                                // any opacity
          case 3: a = 0; break;                                // nothing to show
          case 4: a = x == 300 ? 128 : 255; break;             // one partial pixel
          default: a = x < 40 || x > 650 ? 0 : 255; break;     // clear margins
        }
        pixels_.push_back(a << 24 | rgb);
      }
    image_ = testimg::loadBmp32(kW, kH, pixels_);
    ASSERT_GT(image_, 0);
    // The background is pseudo-random too, so every blend works against varied destination pixels.
    uint32_t d = 777;
    for (int i = 0; i < 640 * 480; ++i) {
      d = d * 1664525u + 1013904223u;
      screen_.push_back(d >> 8);
    }
  }
  void reset() { std::copy(screen_.begin(), screen_.end(), frame()); }
  // The source pixel (x, y) blended alone onto screen pixel (sx, sy).
  void one(int x, int y, int64_t sx, int64_t sy, bool transparent) {
    // Targets off the screen are dropped, so this reference clips pixel by pixel.
    if (sx < 0 || sx >= 640 || sy < 0 || sy >= 480) return;
    const uint32_t p = pixels_[static_cast<size_t>(y * kW + x)];
    // With transparency off, the pixel's own alpha is replaced by full weight 255.
    kit::blendPixel(frame() + sy * 640 + sx, p & 0xFFFFFF, transparent ? p >> 24 : 255);
  }
  // The turned draw as the plain definition gives it: every pixel of the
  // bounding box sampled and kept when it lands inside the picture.
  void turnedOneByOne(int x, int y, double scale, double angle, bool transparent, bool mirror) {
    const double c = std::cos(angle), s = std::sin(angle);
    const int hw = kW / 2, hh = kH / 2;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    // The four corners of the scaled picture, at -hw to kW-hw and -hh to kH-hh from the centre,
    // are turned by the angle. Their extremes give the box, which is widened by a pixel and
    // clamped to the screen.
    for (int k = 0; k < 4; ++k) {
      const double u = ((k & 1) ? kW - hw : -hw) * scale, v = ((k & 2) ? kH - hh : -hh) * scale;
      minX = std::min(minX, x + c * u - s * v);
      maxX = std::max(maxX, x + c * u - s * v);
      minY = std::min(minY, y + s * u + c * v);
      maxY = std::max(maxY, y + s * u + c * v);
    }
    const int bx0 = static_cast<int>(std::clamp(std::floor(minX) - 1, 0.0, 640.0));
    const int bx1 = static_cast<int>(std::clamp(std::ceil(maxX) + 1, 0.0, 640.0));
    const int by0 = static_cast<int>(std::clamp(std::floor(minY) - 1, 0.0, 480.0));
    const int by1 = static_cast<int>(std::clamp(std::ceil(maxY) + 1, 0.0, 480.0));
    // Each screen pixel centre is mapped back through the inverse turn and 1/scale into picture
    // coordinates in 16.16 fixed point, with the half-size added so that 0 is the picture's
    // corner.
    const double inv = 1.0 / scale;
    // u and v are computed once per row and then advanced by these rounded steps, so along a row
    // the sample positions are integer sums.
    const int64_t stepU = std::llround(c * inv * 65536.0), stepV = std::llround(-s * inv * 65536.0);
    for (int py = by0; py < by1; ++py) {
      const double dy = py + 0.5 - y, dx = bx0 + 0.5 - x;
      int64_t u = static_cast<int64_t>(std::floor((dx * c * inv + dy * s * inv + hw) * 65536.0));
      int64_t v = static_cast<int64_t>(std::floor((dx * -s * inv + dy * c * inv + hh) * 65536.0));
      for (int px = bx0; px < bx1; ++px, u += stepU, v += stepV) {
        // The top bits pick the source pixel; the shift floors negatives, so a position left of or
        // above the picture tests below zero and is skipped.
        const int64_t su = u >> 16, sv = v >> 16;
        if (su < 0 || su >= kW || sv < 0 || sv >= kH) continue;
        // Mirroring flips only the source column; the placement on screen stays the same.
        one(mirror ? kW - 1 - static_cast<int>(su) : static_cast<int>(su), static_cast<int>(sv), px, py, transparent);
      }
    }
  }
  // drawn_ holds the kit's frame while the same background is redrawn by the reference.
  std::vector<uint32_t> pixels_, screen_, drawn_;
  int image_ = 0;
};

TEST_F(RowPathTest, RowsGiveThePixelByPixelResults) {
  struct Tint {
    int r, g, b;
  };
  // Four modes, four parameters, two tints and both transparencies: 64 settings, each of them run
  // through every draw below.
  for (int mode : {BLEND_NONE, BLEND_ALPHA, BLEND_ADD, BLEND_SUB})
    for (int parameter : {0, 1, 127, 255})
      for (Tint t : {Tint{255, 255, 255}, Tint{95, 95, 191}})
        for (int transparent : {1, 0}) {
          SCOPED_TRACE(testing::Message() << "mode " << mode << " parameter " << parameter << " tint " << t.r << ","
                                          << t.g << "," << t.b << " transparent " << transparent);
          KitSetBlend(mode, parameter);
          KitSetTint(t.r, t.g, t.b);
          struct Draw {
            const char* what;
            std::function<void()> kit, oneByOne;
          };
          // The plain draw at (-30, 470) is clipped on the left, on the right (670 > 640) and at
          // the bottom (494 > 480) at once.
          const Draw draws[] = {
              {"plain", [&] { KitDrawImage(-30, 470, image_, transparent); },
               [&] {
                 for (int y = 0; y < kH; ++y)
                   for (int x = 0; x < kW; ++x) one(x, y, x - 30, 470 + y, transparent);
               }},
              {"mirrored", [&] { KitDrawImageMirrored(-45, 100, image_, transparent); },
               [&] {
                 for (int y = 0; y < kH; ++y)
                   for (int x = 0; x < kW; ++x) one(kW - 1 - x, y, x - 45, 100 + y, transparent);
               }},
              {"turned", [&] { KitDrawImageRotated(300, 250, 1.7, 0.7, image_, transparent, 0); },
               [&] { turnedOneByOne(300, 250, 1.7, 0.7, transparent, false); }},
              {"turned back, mirrored, shrunk", [&] { KitDrawImageRotated(320, 200, 0.6, -2.9, image_, transparent, 1); },
               [&] { turnedOneByOne(320, 200, 0.6, -2.9, transparent, true); }},
              {"upright", [&] { KitDrawImageRotated(330, 60, 3.0, 0.0, image_, transparent, 0); },
               [&] { turnedOneByOne(330, 60, 3.0, 0.0, transparent, false); }},
              {"filled rectangle", [&] { KitDrawRect(-5, 10, 700, 30, 0x8040C0, 1); },
               [&] {
                 // The rectangle from x -5 to 700 is clipped to the full screen width on rows 10
                 // to 29, each pixel blended at full weight.
                 for (int y = 10; y < 30; ++y)
                   for (int x = 0; x < 640; ++x) kit::blendPixel(frame() + y * 640 + x, 0x8040C0, 255);
               }},
          };
          for (const Draw& d : draws) {
            reset();
            // The kit's result is saved, the background restored, and then the reference draws on
            // the same pixels; the whole screen must match exactly.
            d.kit();
            drawn_.assign(frame(), frame() + 640 * 480);
            reset();
            d.oneByOne();
            EXPECT_TRUE(std::equal(drawn_.begin(), drawn_.end(), frame())) << d.what;
          }
        }
}

}  // namespace

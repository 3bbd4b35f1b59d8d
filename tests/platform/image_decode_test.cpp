// Picture decoding: the PNG forms the sheets may come in, BMP and JPEG, and
// damaged files, which must give -1 and never crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/kit_internal.h"
#include "platform/test_images.h"
#include "support/files.h"
#include "support/headless_fixture.h"

namespace {

class DecodeTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
  }
  // Draws the image at (0, 0) over a fill and returns the w x h pixels.
  std::vector<uint32_t> drawn(int handle, int w, int h, uint32_t under = 0x123456) {
    uint32_t* f = kit::backBuffer();
    std::fill(f, f + 640 * 480, under);
    EXPECT_EQ(KitDrawImage(0, 0, handle, 1), 0);
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.push_back(f[y * 640 + x]);
    EXPECT_EQ(f[h * 640], under);  // nothing below the picture
    EXPECT_EQ(f[w], under);        // nor right of it
    return out;
  }
  int load(const std::vector<uint8_t>& bytes) {
    return KitLoadImageFromMemory(bytes.data(), static_cast<int>(bytes.size()));
  }
};

TEST_F(DecodeTest, PngPaletteWithTransparencyAndLowBitDepths) {
  testimg::PngSpec s;
  s.width = 4;
  s.height = 2;
  s.colourType = PNG_COLOR_TYPE_PALETTE;
  s.bitDepth = 2;
  s.palette = {{255, 0, 0}, {0, 0, 255}, {10, 20, 30}, {200, 200, 200}};
  s.trnsAlpha = {255, 0, 128};  // entry 1 transparent, entry 2 half
  s.data = {0b00011011, 0b11100100};  // row 0: 0 1 2 3, row 1: 3 2 1 0
  const int h = load(testimg::makePng(s));
  ASSERT_GT(h, 0);
  KitSetBlend(BLEND_NONE, 255);
  const auto px = drawn(h, 4, 2);
  // Half-transparent entry 2 over the fill: round((10*128 + 0x12*127)/255)...
  const uint32_t half = 0x0E243A;
  EXPECT_EQ(px, (std::vector<uint32_t>{0xFF0000, 0x123456, half, 0xC8C8C8, 0xC8C8C8, half, 0x123456, 0xFF0000}));

  // 1-bit grey, 16-bit RGB (stripped to its high bytes), grey with a tRNS colour.
  testimg::PngSpec g;
  g.width = 3;
  g.height = 1;
  g.colourType = PNG_COLOR_TYPE_GRAY;
  g.bitDepth = 1;
  g.data = {0b10100000};
  EXPECT_EQ(drawn(load(testimg::makePng(g)), 3, 1), (std::vector<uint32_t>{0xFFFFFF, 0x000000, 0xFFFFFF}));

  testimg::PngSpec w;
  w.width = 2;
  w.height = 1;
  w.bitDepth = 16;
  w.data = {0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0xAB, 0x01, 0xCD, 0x02, 0xEF, 0x03};
  EXPECT_EQ(drawn(load(testimg::makePng(w)), 2, 1), (std::vector<uint32_t>{0x123456, 0xABCDEF}));

  testimg::PngSpec t;
  t.width = 2;
  t.height = 1;
  t.colourType = PNG_COLOR_TYPE_GRAY;
  t.data = {0x40, 0x80};
  t.trnsColour = true;
  t.trns.gray = 0x40;
  EXPECT_EQ(drawn(load(testimg::makePng(t)), 2, 1), (std::vector<uint32_t>{0x123456, 0x808080}));

  // RGBA with straight alpha, interlaced.
  testimg::PngSpec a;
  a.width = 2;
  a.height = 2;
  a.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  a.interlaced = true;
  a.data = {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 255, 10, 11, 12, 255};
  EXPECT_EQ(drawn(load(testimg::makePng(a)), 2, 2), (std::vector<uint32_t>{0x010203, 0x123456, 0x070809, 0x0A0B0C}));
}

TEST_F(DecodeTest, BmpAndJpeg) {
  const std::vector<uint32_t> px = {0x010203, 0xFFFFFF, 0x808080, 0x00FF00, 0xA0B0C0, 0x000001};
  EXPECT_EQ(drawn(load(testimg::makeBmp24(3, 2, px)), 3, 2), px);
  EXPECT_EQ(drawn(load(testimg::makeBmp32(2, 1, {0xFF0A0B0C, 0x00FFFFFF})), 2, 1),
            (std::vector<uint32_t>{0x0A0B0C, 0x123456}));

  const int j = load(testimg::makeJpeg(16, 8, 0x3060C0));
  ASSERT_GT(j, 0);
  for (uint32_t p : drawn(j, 16, 8)) {
    EXPECT_NEAR(static_cast<int>(p >> 16), 0x30, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 0x60, 3);
    EXPECT_NEAR(static_cast<int>(p & 255), 0xC0, 3);
  }

  // Loading from a file goes through the same decoders.
  char path[] = "/tmp/velmora_decode_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const auto bmp = testimg::makeBmp24(3, 2, px);
  ASSERT_EQ(write(fd, bmp.data(), bmp.size()), static_cast<ssize_t>(bmp.size()));
  close(fd);
  const int f = KitLoadImage(path);
  unlink(path);
  EXPECT_EQ(drawn(f, 3, 2), px);
  EXPECT_EQ(KitLoadImage("/nonexistent/velmora.png"), -1);
  EXPECT_EQ(KitLoadImage(nullptr), -1);
}

TEST_F(DecodeTest, PicturesLoadedAheadAreThePicturesOfTheBytesLoaded) {
  UseTempWorkingDir();
  auto picture = [](int w, int h, uint32_t salt) {
    std::vector<uint32_t> px;
    for (int i = 0; i < w * h; ++i) px.push_back((static_cast<uint32_t>(i) * 2654435761u ^ salt) & 0xFFFFFF);
    return px;
  };
  const std::vector<uint32_t> one = picture(40, 30, 1), two = picture(40, 30, 2), three = picture(17, 9, 3);
  const Bytes png1 = testimg::makeRgbPng(40, 30, one), png2 = testimg::makeRgbPng(40, 30, two);
  const Bytes png3 = testimg::makeRgbPng(17, 9, three);
  // Stored with a filler in place of the signature, as the sheets are.
  Bytes filled = png1;
  std::fill(filled.begin(), filled.begin() + 4, uint8_t{'#'});
  WriteFile("filled.dat", filled);
  WriteFile("plain.png", png3);
  WriteFile("cut.png", Bytes(png2.begin(), png2.begin() + static_cast<ptrdiff_t>(png2.size() / 2)));
  const uint8_t signature[4] = {0x89, 'P', 'N', 'G'};
  EXPECT_EQ(KitLoadImageAhead("filled.dat", signature, 4), 0);
  EXPECT_EQ(KitLoadImageAhead("missing.png", nullptr, 0), 0);
  EXPECT_EQ(KitLoadImageAhead("cut.png", nullptr, 0), 0);
  EXPECT_EQ(KitLoadImageAhead("plain.png", nullptr, 0), 0);
  EXPECT_EQ(KitLoadImageAhead(nullptr, nullptr, 0), -1);

  // Bytes that no named file holds: the work ahead is waited for and left.
  const int h2 = load(png2);
  // The loads as the game makes them, the signature put back by the caller.
  Bytes patched = ReadFile("filled.dat");
  std::copy(std::begin(signature), std::end(signature), patched.begin());
  const int h1 = load(patched);
  const Bytes cut = ReadFile("cut.png");
  EXPECT_EQ(load(cut), -1);
  const int h3 = KitLoadImage("plain.png");
  ASSERT_GT(h2, 0);
  EXPECT_EQ(h1, h2 + 1);
  EXPECT_EQ(h3, h2 + 2);
  EXPECT_EQ(drawn(h2, 40, 30), two);
  EXPECT_EQ(drawn(h1, 40, 30), one);
  EXPECT_EQ(drawn(h3, 17, 9), three);

  // A picture is keyed with the colour key in force when it is named; a load
  // under another key decodes it anew. Both files hold the same bytes.
  std::vector<uint32_t> green = picture(8, 8, 4);
  green[0] = green[9] = 0x00FF00;
  const Bytes greenPng = testimg::makeRgbPng(8, 8, green);
  WriteFile("unkeyed.png", greenPng);
  WriteFile("keyed.png", greenPng);
  EXPECT_EQ(KitLoadImageAhead("unkeyed.png", nullptr, 0), 0);
  KitSetColourKey(0, 255, 0);
  EXPECT_EQ(KitLoadImageAhead("keyed.png", nullptr, 0), 0);
  std::vector<uint32_t> seeThrough = green;
  seeThrough[0] = seeThrough[9] = 0x123456;  // the fill under the picture
  for (int k = 0; k < 2; ++k) EXPECT_EQ(drawn(load(greenPng), 8, 8), seeThrough) << k;
}

TEST_F(DecodeTest, DamagedFilesGiveMinusOne) {
  std::vector<uint32_t> pattern;
  for (int i = 0; i < 64 * 32; ++i) pattern.push_back(static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF);
  const auto png = testimg::makeRgbPng(64, 32, pattern);
  ASSERT_GT(load(png), 0);

  // Truncated anywhere, or with a broken checksum in the image data.
  for (size_t cut : {size_t{4}, size_t{8}, size_t{20}, size_t{33}, png.size() / 2, png.size() - 13}) {
    std::vector<uint8_t> t(png.begin(), png.begin() + static_cast<ptrdiff_t>(cut));
    EXPECT_EQ(load(t), -1) << cut;
  }
  std::vector<uint8_t> crc = png;
  const auto idat = std::search(crc.begin(), crc.end(), std::begin("IDAT"), std::begin("IDAT") + 4);
  ASSERT_NE(idat, crc.end());
  idat[10] ^= 0x55;
  EXPECT_EQ(load(crc), -1);
  // A header claiming a picture far too large.
  std::vector<uint8_t> huge = png;
  huge[16] = 0x7F;  // width high byte
  EXPECT_EQ(load(huge), -1);
  // A progressive JPEG whose header claims 30000x30000: refused from its
  // header, before the decoder would set aside the whole picture's
  // coefficients. The same file with its own size decodes.
  std::vector<uint8_t> jpeg = testimg::makeJpeg(24, 16, 0x3060C0, true);
  ASSERT_GT(load(jpeg), 0);
  const uint8_t sof2[] = {0xFF, 0xC2};
  const auto sof = std::search(jpeg.begin(), jpeg.end(), std::begin(sof2), std::end(sof2));
  ASSERT_NE(sof, jpeg.end());
  for (int at : {5, 7}) {  // height, then width, big-endian
    sof[at] = 30000 >> 8;
    sof[at + 1] = 30000 & 255;
  }
  EXPECT_EQ(load(jpeg), -1);
  sof[5] = 0;
  sof[6] = 16;  // 16 high but 30000 wide: still too many pixels for the side
  EXPECT_EQ(load(jpeg), -1);
  // Not a picture at all, or empty.
  const std::vector<uint8_t> junk = {'B', 'M', 1, 2, 3, 4, 5};
  EXPECT_EQ(load(junk), -1);
  EXPECT_EQ(KitLoadImageFromMemory(png.data(), 0), -1);
  EXPECT_EQ(KitLoadImageFromMemory(nullptr, 100), -1);

  // Random damage never crashes (the sanitizer build checks for bad reads).
  std::mt19937 rng(12345);
  const std::vector<std::vector<uint8_t>> seeds = {png, testimg::makeBmp24(5, 3, std::vector<uint32_t>(15, 0x112233)),
                                                   testimg::makeJpeg(8, 8, 0x445566)};
  for (const auto& seed : seeds) {
    for (int round = 0; round < 150; ++round) {
      std::vector<uint8_t> m = seed;
      const int flips = 1 + static_cast<int>(rng() % 8);
      for (int k = 0; k < flips; ++k) m[rng() % m.size()] = static_cast<uint8_t>(rng());
      if (rng() % 3 == 0) m.resize(rng() % m.size() + 1);
      const int h = load(m);
      if (h > 0) {
        KitDrawImage(0, 0, h, 1);
        KitDeleteImage(h);
      }
    }
  }
}

}  // namespace

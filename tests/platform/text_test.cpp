// Kit-font text: the edged style the game uses, and a missing font.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/kit_internal.h"
#include "platform/text.h"
#include "support/headless_fixture.h"

namespace {

class TextTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
    KitSetFontSize(12);
    KitSetFontWeight(3);
    KitSetFontName("ＭＳ ゴシック", 1);
    KitSetFontStyle(KIT_FONT_EDGED);
  }
  void TearDown() override {
    kit::overrideFontFiles(nullptr);
    HeadlessTest::TearDown();
  }
  static constexpr uint32_t kBackground = 0x3F007F;
  struct Ink {
    std::set<uint32_t> colours;
    int minX = 640, minY = 480, maxX = -1, maxY = -1, count = 0;
  };
  Ink ink() {
    Ink r;
    const uint32_t* f = kit::backBuffer();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (f[y * 640 + x] != kBackground) {
          r.colours.insert(f[y * 640 + x]);
          r.minX = std::min(r.minX, x);
          r.minY = std::min(r.minY, y);
          r.maxX = std::max(r.maxX, x);
          r.maxY = std::max(r.maxY, y);
          ++r.count;
        }
    return r;
  }
};

TEST_F(TextTest, EdgedTextIsTwoColoursBelowAndRightOfItsCorner) {
  const std::string font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  const std::vector<std::string> files = {font};
  kit::overrideFontFiles(&files);
  ASSERT_EQ(KitDrawText(4, 464, "■■□□ NOW LOADING ■■□□", KitMakeColour(255, 255, 255), 0), 0);
  const Ink a = ink();
  // White glyphs, a black edge, nothing anti-aliased in between.
  EXPECT_EQ(a.colours, (std::set<uint32_t>{0xFFFFFF, 0x000000}));
  EXPECT_GE(a.minX, 4);
  EXPECT_GE(a.minY, 464);
  EXPECT_LE(a.maxY, 479);
  // 21 characters: eight full-width squares of 12 px, 13 half-width cells.
  EXPECT_GT(a.maxX - a.minX, 8 * 12 + 13 * 6 - 8);
  EXPECT_LT(a.maxX - a.minX, 8 * 12 + 13 * 6 + 8);

  // Every white pixel is surrounded by white or black only: the edge closes
  // the glyphs off from the background.
  const uint32_t* f = kit::backBuffer();
  for (int y = a.minY; y <= a.maxY; ++y)
    for (int x = a.minX; x <= a.maxX; ++x) {
      if (f[y * 640 + x] != 0xFFFFFF) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) ASSERT_NE(f[(y + dy) * 640 + x + dx], kBackground) << x << "," << y;
    }

  // Japanese help lines render; the tint and blend apply to text too.
  std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
  KitSetTint(255, 0, 0);
  KitDrawText(100, 100, "プレイヤー初期ストック数を変更します", KitMakeColour(255, 255, 255), 0);
  KitSetTint(255, 255, 255);
  const Ink j = ink();
  EXPECT_EQ(j.colours, (std::set<uint32_t>{0xFF0000, 0x000000}));
  EXPECT_GT(j.maxX - j.minX, 18 * 12 - 6);

  // Plain style: no edge.
  std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
  KitSetFontStyle(KIT_FONT_NORMAL);
  KitDrawText(10, 10, "ABC", KitMakeColour(255, 255, 255), 0);
  EXPECT_EQ(ink().colours, (std::set<uint32_t>{0xFFFFFF}));

  // Far off or empty: nothing, no harm.
  std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
  KitSetFontStyle(KIT_FONT_EDGED);
  KitDrawText(INT_MIN, INT_MAX, "ABC", 0xFFFFFF, 0);
  KitDrawText(-30000, 5, "ABC", 0xFFFFFF, 0);
  KitDrawText(0, 0, "", 0xFFFFFF, 0);
  KitDrawText(0, 0, nullptr, 0xFFFFFF, 0);
  KitDrawText(0, 0, "\xFF\xFE\xE3\x81", 0xFFFFFF, 0);  // broken UTF-8 is skipped
  EXPECT_EQ(ink().count, 0);
}

// The system font with its line metrics (the horizontal header's ascender and
// descender, the OS/2 table's typographic and Windows ones) set to the given
// font units, the way a damaged or hostile font file would have them.
std::vector<uint8_t> FontWithMetrics(const std::string& path, int ascender, int descender) {
  std::vector<uint8_t> f;
  if (FILE* in = std::fopen(path.c_str(), "rb")) {
    uint8_t buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) f.insert(f.end(), buf, buf + n);
    std::fclose(in);
  }
  auto be16 = [&f](size_t at) { return static_cast<size_t>(f[at] << 8 | f[at + 1]); };
  auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
  auto put16 = [&f](size_t at, int v) {
    f[at] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
    f[at + 1] = static_cast<uint8_t>(v);
  };
  if (f.size() < 12) return {};
  for (size_t t = 0, n = be16(4); t < n && 12 + 16 * t + 16 <= f.size(); ++t) {
    const size_t rec = 12 + 16 * t, at = be32(rec + 8);
    if (std::memcmp(&f[rec], "hhea", 4) == 0 && at + 8 <= f.size()) {
      put16(at + 4, ascender);
      put16(at + 6, descender);
    }
    if (std::memcmp(&f[rec], "OS/2", 4) == 0 && at + 78 <= f.size()) {
      put16(at + 68, ascender);
      put16(at + 70, descender);
      put16(at + 74, std::max(0, ascender));
      put16(at + 76, std::max(0, -descender));
    }
  }
  return f;
}

TEST_F(TextTest, AFontWithAbsurdLineMetricsGivesWayToTheNextOne) {
  const std::string good = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  const std::vector<std::string> alone = {good};
  kit::overrideFontFiles(&alone);
  KitDrawText(4, 464, "NOW LOADING 読み込み中", KitMakeColour(255, 255, 255), 0);
  const std::vector<uint32_t> expected(kit::backBuffer(), kit::backBuffer() + 640 * 480);
  ASSERT_GT(ink().count, 100);

  const struct {
    const char* what;
    int ascender, descender;
  } hostile[] = {
      {"descender above the ascender", 100, 900},
      {"no line at all", 700, 700},
      {"a line of sixteen ems", 32767, -32768},
      {"a line of a hundredth of an em", 10, -10},
  };
  char dir[] = "/tmp/velmora_font_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  for (const auto& h : hostile) {
    SCOPED_TRACE(h.what);
    const std::string bad = std::string(dir) + "/bad.ttf";
    const std::vector<uint8_t> bytes = FontWithMetrics(good, h.ascender, h.descender);
    ASSERT_GT(bytes.size(), 1000u);
    FILE* out = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    std::fclose(out);
    // Tried first, it is passed over for the next font: the same picture.
    const std::vector<std::string> both = {bad, good};
    kit::overrideFontFiles(&both);
    std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
    KitDrawText(4, 464, "NOW LOADING 読み込み中", KitMakeColour(255, 255, 255), 0);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), kit::backBuffer()));
    // Alone, it is no font at all: nothing is drawn, and that is said.
    const std::vector<std::string> only = {bad};
    kit::overrideFontFiles(&only);
    std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, kBackground);
    testing::internal::CaptureStderr();
    KitDrawText(4, 464, "NOW LOADING", 0xFFFFFF, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ink().count, 0);
    EXPECT_NE(err.find("bad.ttf"), std::string::npos) << err;
    std::remove(bad.c_str());
  }
  rmdir(dir);
}

TEST_F(TextTest, MissingFontDrawsNothingAndSaysSoOnce) {
  const std::vector<std::string> none = {"/nonexistent/velmora-font.ttf"};
  kit::overrideFontFiles(&none);
  testing::internal::CaptureStderr();
  KitDrawText(4, 464, "NOW LOADING", 0xFFFFFF, 0);
  KitDrawText(4, 100, "NOW LOADING", 0xFFFFFF, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ink().count, 0);
  EXPECT_NE(err.find("/nonexistent/velmora-font.ttf"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "reported more than once: " << err;
}

}  // namespace

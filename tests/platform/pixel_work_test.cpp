// The benchmarks' switch: with pixel work off, drawing and the screen
// capture leave the frame and the capture image as they were.
#include <gtest/gtest.h>

#include "platform/headless_host.h"
#include "platform/image_store.h"
#include "platform/kit.h"
#include "support/headless_fixture.h"

namespace {

// The fixture turns pixel work back on in TearDown, so a test that fails midway cannot leave it
// off for the tests that follow in the same process.
class PixelWorkTest : public HeadlessTest {
 protected:
  void TearDown() override {
    kit::setPixelWork(true);
    HeadlessTest::TearDown();
  }
};

TEST_F(PixelWorkTest, OffLeavesTheFrameUntouchedAndOnDrawsAgain) {
  InitKit();
  const int image = KitMakeImage(8, 8);
  kit::Image* img = kit::findImage(image);
  ASSERT_NE(img, nullptr);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img->row(y)[x] = 0xFF00FF00u;
  const int capture = KitMakeImage(640, 480);
  KitDrawRect(0, 0, 640, 480, KitMakeColour(10, 20, 30), 1);

  // From here every draw and the capture are skipped. The frame keeps the earlier (10, 20, 30)
  // fill, which is 0x0A141E.
  kit::setPixelWork(false);
  KitDrawRect(0, 0, 640, 480, KitMakeColour(200, 0, 0), 1);
  KitDrawRect(10, 10, 100, 100, KitMakeColour(200, 0, 0), 0);
  KitDrawLine(0, 0, 639, 479, KitMakeColour(200, 0, 0));
  KitDrawCircle(320, 240, 50, KitMakeColour(200, 0, 0), 1);
  KitDrawImage(5, 5, image, 1);
  KitDrawImageMirrored(25, 5, image, 1);
  KitDrawImageRotated(100, 100, 2.0, 0.5, image, 1, 0);
  KitDrawText(40, 40, "VELMORA", KitMakeColour(255, 255, 255), 0);
  KitCaptureScreen(0, 0, 640, 480, capture, 1);
  KitPresent();
  // The top byte is masked off, so only the RGB of every pixel is compared.
  for (uint32_t p : host->lastFrame()) ASSERT_EQ(p & 0xFFFFFF, 0x0A141Eu);
  EXPECT_EQ(kit::findImage(capture)->row(0)[0] & 0xFFFFFF, 0u) << "nothing captured";

  kit::setPixelWork(true);
  KitDrawImage(5, 5, image, 1);
  KitPresent();
  // Pixel (6, 6) lies inside the 8x8 green image drawn at (5, 5), which shows that drawing works
  // again.
  EXPECT_EQ(host->lastFrame()[6 * 640 + 6] & 0xFFFFFF, 0x00FF00u);
}

}  // namespace

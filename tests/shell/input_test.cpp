// The input word: the devices' raw bits through the key assignment.
#include "shell/input.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host.h"
#include "shell/save.h"
#include "support/headless_fixture.h"

namespace {

class InputTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::memset(saveRecord, 0, sizeof saveRecord);
    SaveDefaults();
  }
};

TEST_F(InputTest, DefaultAssignment) {
  struct Case {
    uint32_t raw;
    int32_t word;
  };
  const Case cases[] = {
      {0x0000, 0},
      {0x0001, IN_DOWN},
      {0x000F, IN_DOWN | IN_LEFT | IN_RIGHT | IN_UP},
      {0x0010, IN_JUMP},                         // Z
      {0x0020, IN_ATTACK},                       // X
      {0x0040, 0},                               // C: nothing assigned
      {0x0080, IN_AUX1},                         // A
      {0x0100, IN_AUX2},                         // S
      {0x0200, 0},                               // D: the third aux slot is 0
      {0x0400, IN_AUX4},                         // Q
      {0x0800, IN_AUX5},                         // W
      {0x1000, IN_PAUSE | IN_AUX6},              // Esc
      {0x1010, IN_JUMP | IN_PAUSE | IN_AUX6},    // 0x1050
      {0x2000, 0},                               // Space
      {0xFFFFC000u, 0},                          // high pad buttons reach nothing
      {0xFFFFFFFFu, 0x1DFF},                     // every bit but IN_AUX3
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateInput(static_cast<int32_t>(c.raw)), c.word) << std::hex << c.raw;
  EXPECT_EQ(TranslateInput(0x1010), 0x1050);
}

TEST_F(InputTest, SlotsHoldAnyBitsAndZeroNeverFires) {
  saveRecord[SLOT_KEY_JUMP] = 0x30;  // Z or X
  EXPECT_EQ(TranslateInput(0x10), IN_JUMP);
  EXPECT_EQ(TranslateInput(0x20), IN_JUMP | IN_ATTACK);
  EXPECT_EQ(TranslateInput(0x30), IN_JUMP | IN_ATTACK);
  EXPECT_EQ(TranslateInput(0x40), 0);
  // The two aux slots whose order in the record is swapped.
  saveRecord[SLOT_KEY_AUX5] = 0x4000;
  saveRecord[SLOT_KEY_AUX4] = static_cast<int32_t>(0x80000000u);
  EXPECT_EQ(TranslateInput(0x4000), IN_AUX5);
  EXPECT_EQ(TranslateInput(static_cast<int32_t>(0x80000000u)), IN_AUX4);
  EXPECT_EQ(TranslateInput(0x0C00), 0);
  for (int slot = SLOT_KEY_JUMP; slot <= SLOT_KEY_AUX6; ++slot) saveRecord[slot] = 0;
  EXPECT_EQ(TranslateInput(-1), 0x0F);
}

TEST_F(InputTest, RawInputJoinsKeyboardAndAllPadsFromOneSnapshot) {
  InitKit();
  kit::InputState s;
  s.keyboard = 0x10;
  s.pads[0] = 0x01;
  s.pads[1] = 0x20;
  s.pads[2] = 0x400;
  s.pads[3] = 0x8000;
  host->setInput(s);
  ASSERT_EQ(KitProcessMessages(), 0);
  EXPECT_EQ(KitReadInput(KIT_INPUT_KEYBOARD_PAD1), 0x11);
  EXPECT_EQ(KitReadInput(KIT_INPUT_PAD2), 0x20);
  EXPECT_EQ(KitReadInput(KIT_INPUT_PAD3), 0x400);
  EXPECT_EQ(KitReadInput(KIT_INPUT_PAD4), 0x8000);
  EXPECT_EQ(KitReadInput(1), 0);
  EXPECT_EQ(KitReadInput(5), 0);
  EXPECT_EQ(ReadRawInput(), 0x8431);
  EXPECT_EQ(ReadInput(), IN_DOWN | IN_JUMP | IN_ATTACK | IN_AUX4);

  // The keys change, but until the next pump every reading sees the old state.
  host->setInput(kit::InputState{});
  EXPECT_EQ(ReadRawInput(), 0x8431);
  EXPECT_EQ(ReadInput(), IN_DOWN | IN_JUMP | IN_ATTACK | IN_AUX4);
  ASSERT_EQ(KitProcessMessages(), 0);
  EXPECT_EQ(ReadRawInput(), 0);
}

TEST_F(InputTest, MouseFromTheSnapshot) {
  InitKit();
  kit::InputState s;
  s.mouseX = 639;
  s.mouseY = -3;  // outside the screen: passed on as it comes
  s.mouseButtons = 1 | 4;
  host->setInput(s);
  ASSERT_EQ(KitProcessMessages(), 0);
  int x = 0, y = 0;
  EXPECT_EQ(KitMousePosition(&x, &y), 0);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, -3);
  x = 5;
  EXPECT_EQ(KitMousePosition(nullptr, &y), 0);
  EXPECT_EQ(KitMousePosition(&x, nullptr), 0);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(KitMouseButtons(), 5);
}

}  // namespace

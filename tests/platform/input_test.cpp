// Keyboard, joypads and mouse of the SDL host, turned into kit input bits.
#include "platform/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit::KeyboardBits;
using kit::PadBits;

TEST(KeyboardBits, EachKeyByItsPhysicalPosition) {
  struct Case {
    SDL_Scancode key;
    uint32_t bit;
  };
  const Case cases[] = {
      {SDL_SCANCODE_DOWN, 0x01},   {SDL_SCANCODE_KP_2, 0x01},   {SDL_SCANCODE_LEFT, 0x02},
      {SDL_SCANCODE_KP_4, 0x02},   {SDL_SCANCODE_RIGHT, 0x04},  {SDL_SCANCODE_KP_6, 0x04},
      {SDL_SCANCODE_UP, 0x08},     {SDL_SCANCODE_KP_8, 0x08},   {SDL_SCANCODE_Z, 0x10},
      {SDL_SCANCODE_X, 0x20},      {SDL_SCANCODE_C, 0x40},      {SDL_SCANCODE_A, 0x80},
      {SDL_SCANCODE_S, 0x100},     {SDL_SCANCODE_D, 0x200},     {SDL_SCANCODE_Q, 0x400},
      {SDL_SCANCODE_W, 0x800},     {SDL_SCANCODE_ESCAPE, 0x1000}, {SDL_SCANCODE_SPACE, 0x2000},
      // Keys the game does not use.
      {SDL_SCANCODE_Y, 0},         {SDL_SCANCODE_RETURN, 0},    {SDL_SCANCODE_KP_5, 0},
      {SDL_SCANCODE_2, 0},         {SDL_SCANCODE_LSHIFT, 0},    {SDL_SCANCODE_KP_ENTER, 0},
  };
  std::vector<Uint8> keys(SDL_NUM_SCANCODES, 0);
  uint32_t all = 0;
  for (const Case& c : cases) {
    keys.assign(SDL_NUM_SCANCODES, 0);
    keys[c.key] = 1;
    EXPECT_EQ(KeyboardBits(keys.data(), SDL_NUM_SCANCODES), c.bit) << SDL_GetScancodeName(c.key);
    all |= c.bit;
  }
  for (const Case& c : cases) keys[c.key] = 1;
  EXPECT_EQ(KeyboardBits(keys.data(), SDL_NUM_SCANCODES), 0x3FFFu);
  EXPECT_EQ(all, 0x3FFFu);
  // A state array shorter than a key's scancode is not read past its end.
  keys.assign(SDL_NUM_SCANCODES, 1);
  EXPECT_EQ(KeyboardBits(keys.data(), SDL_SCANCODE_Z + 1), 0x90u | 0x100 | 0x200 | 0x40 | 0x400 | 0x800 | 0x20 | 0x10);
  EXPECT_EQ(KeyboardBits(keys.data(), 0), 0u);
}

TEST(PadBits, AxesCountBeyondAQuarterOfTheirRange) {
  struct Case {
    int axis0, axis1;
    uint32_t bits;
  };
  const Case cases[] = {
      {0, 0, 0},           {8191, 0, 0},         {8193, 0, 0x04},      {-8191, 0, 0},
      {-8193, 0, 0x02},    {0, 8191, 0},         {0, 8193, 0x01},      {0, -8191, 0},
      {0, -8193, 0x08},    {32767, 32767, 0x05}, {-32768, -32768, 0x0A}, {-32768, 32767, 0x03},
      {32767, -32768, 0x0C},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PadBits(c.axis0, c.axis1, SDL_HAT_CENTERED, nullptr, 0), c.bits) << c.axis0 << "," << c.axis1;
}

TEST(PadBits, HatGivesTheDirections) {
  struct Case {
    int hat;
    uint32_t bits;
  };
  const Case cases[] = {
      {SDL_HAT_CENTERED, 0},      {SDL_HAT_UP, 0x08},        {SDL_HAT_DOWN, 0x01},
      {SDL_HAT_LEFT, 0x02},       {SDL_HAT_RIGHT, 0x04},     {SDL_HAT_LEFTUP, 0x0A},
      {SDL_HAT_RIGHTDOWN, 0x05},  {SDL_HAT_RIGHTUP, 0x0C},   {SDL_HAT_LEFTDOWN, 0x03},
  };
  for (const Case& c : cases) EXPECT_EQ(PadBits(0, 0, c.hat, nullptr, 0), c.bits) << c.hat;
  // Stick and hat together give the union.
  EXPECT_EQ(PadBits(-20000, 0, SDL_HAT_UP, nullptr, 0), 0x0Au);
}

TEST(PadBits, ButtonNGivesBitNPlusFour) {
  bool buttons[40] = {};
  for (int n = 0; n < 40; ++n) {
    buttons[n] = true;
    const uint32_t expected = n <= 27 ? 1u << (n + 4) : 0u;
    EXPECT_EQ(PadBits(0, 0, SDL_HAT_CENTERED, buttons, 40), expected) << "button " << n;
    buttons[n] = false;
  }
  buttons[0] = buttons[9] = buttons[10] = buttons[11] = true;
  EXPECT_EQ(PadBits(0, 0, SDL_HAT_CENTERED, buttons, 40), 0x10u | 0x2000 | 0x4000 | 0x8000);
  // Only as many buttons as the pad has are looked at.
  EXPECT_EQ(PadBits(0, 0, SDL_HAT_CENTERED, buttons, 10), 0x10u | 0x2000);
}

// Virtual joysticks stand in for real pads: no device is needed.
class VirtualPads : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "real joypads are connected";
  }
  void TearDown() override {
    input.close();
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  // Six axes like a pad with two sticks and two triggers, twelve buttons, a hat.
  SDL_JoystickID Attach() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 12, 1);
    EXPECT_GE(index, 0) << SDL_GetError();
    return SDL_JoystickGetDeviceInstanceID(index);
  }
  void Detach(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  // What the host's pump does: every event through the input, then a snapshot.
  kit::InputState Pump() {
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.handleEvent(e);
    kit::InputState s;
    input.snapshot(s);
    return s;
  }
  static SDL_Joystick* Pad(SDL_JoystickID id) { return SDL_JoystickFromInstanceID(id); }

  kit::SdlInput input;
};

TEST_F(VirtualPads, TriggerAxesAreNotDirections) {
  const SDL_JoystickID id = Attach();
  input.open();
  ASSERT_EQ(input.padCount(), 1);
  ASSERT_NE(Pad(id), nullptr);
  // Triggers rest at full negative; the right stick is pushed hard.
  for (int axis : {2, 3, 4, 5}) SDL_JoystickSetVirtualAxis(Pad(id), axis, axis == 2 || axis == 5 ? -32768 : 32767);
  EXPECT_EQ(Pump().pads[0], 0u);
  SDL_JoystickSetVirtualAxis(Pad(id), 0, -32768);
  SDL_JoystickSetVirtualAxis(Pad(id), 1, 9000);
  EXPECT_EQ(Pump().pads[0], 0x03u);
  SDL_JoystickSetVirtualAxis(Pad(id), 0, 0);
  SDL_JoystickSetVirtualAxis(Pad(id), 1, 0);
  SDL_JoystickSetVirtualHat(Pad(id), 0, SDL_HAT_RIGHTUP);
  SDL_JoystickSetVirtualButton(Pad(id), 11, 1);
  EXPECT_EQ(Pump().pads[0], 0x800Cu);
}

TEST_F(VirtualPads, HotPlugFillsTheFirstFreeSlot) {
  const SDL_JoystickID a = Attach(), b = Attach(), c = Attach();
  input.open();
  kit::InputState s = Pump();  // the added events of the pads already open
  ASSERT_EQ(input.padCount(), 3);
  SDL_JoystickSetVirtualButton(Pad(a), 0, 1);
  SDL_JoystickSetVirtualButton(Pad(b), 1, 1);
  SDL_JoystickSetVirtualButton(Pad(c), 2, 1);
  s = Pump();
  EXPECT_EQ(s.pads[0], 0x10u);
  EXPECT_EQ(s.pads[1], 0x20u);
  EXPECT_EQ(s.pads[2], 0x40u);
  EXPECT_EQ(s.pads[3], 0u);

  Detach(b);
  s = Pump();
  EXPECT_EQ(input.padCount(), 2);
  EXPECT_EQ(s.pads[1], 0u);
  EXPECT_EQ(s.pads[2], 0x40u);  // the others keep their slots

  const SDL_JoystickID d = Attach();
  Pump();
  ASSERT_NE(Pad(d), nullptr);
  SDL_JoystickSetVirtualButton(Pad(d), 3, 1);
  s = Pump();
  EXPECT_EQ(input.padCount(), 3);
  EXPECT_EQ(s.pads[0], 0x10u);
  EXPECT_EQ(s.pads[1], 0x80u);
  EXPECT_EQ(s.pads[2], 0x40u);

  const SDL_JoystickID e = Attach();
  const SDL_JoystickID f = Attach();  // a fifth pad finds no slot
  Pump();
  EXPECT_EQ(input.padCount(), 4);
  SDL_JoystickSetVirtualButton(Pad(e), 4, 1);
  if (Pad(f)) SDL_JoystickSetVirtualButton(Pad(f), 5, 1);
  s = Pump();
  EXPECT_EQ(s.pads[3], 0x100u);
}

TEST(SdlMouse, ButtonsInTheKitsOrder) {
  kit::SdlInput input;
  struct Case {
    Uint8 sdlButton;
    int bit;
  };
  const Case cases[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 4}, {SDL_BUTTON_X1, 0}};
  int held = 0;
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = c.sdlButton;
    e.button.x = 100 + c.bit;
    e.button.y = 200;
    input.handleEvent(e);
    held |= c.bit;
    kit::InputState s;
    input.snapshot(s);
    EXPECT_EQ(s.mouseButtons, held) << int(c.sdlButton);
    EXPECT_EQ(s.mouseX, 100 + c.bit);
    EXPECT_EQ(s.mouseY, 200);
  }
  SDL_Event up{};
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_RIGHT;
  input.handleEvent(up);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 639;
  move.motion.y = 479;
  input.handleEvent(move);
  kit::InputState s;
  input.snapshot(s);
  EXPECT_EQ(s.mouseButtons, 5);
  EXPECT_EQ(s.mouseX, 639);
  EXPECT_EQ(s.mouseY, 479);
}

TEST(SdlMouse, AClickBetweenTwoPumpsIsSeenForOneFrame) {
  kit::SdlInput input;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 40;
  down.button.y = 50;
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  input.handleEvent(down);
  input.handleEvent(up);
  kit::InputState s;
  input.snapshot(s);
  EXPECT_EQ(s.mouseButtons, 1) << "pressed and let go before the pump";
  input.snapshot(s);
  EXPECT_EQ(s.mouseButtons, 0) << "released on the next frame";
  input.handleEvent(down);
  input.snapshot(s);
  input.snapshot(s);
  EXPECT_EQ(s.mouseButtons, 1) << "a button still held stays held";
}

}  // namespace

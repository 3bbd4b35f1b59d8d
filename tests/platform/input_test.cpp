// Keyboard, joypads and mouse of the SDL host, turned into kit input bits.
#include "platform/sdl_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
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
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "real joypads are connected";
  }
  void TearDown() override {
    input.close();
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  }
  // Six axes like a pad with two sticks and two triggers, twelve buttons, a
  // hat. SDL has no mapping for a virtual joystick of unknown type: it keeps
  // its raw numbering. One of game-controller type comes with SDL's mapping
  // (a:b0 b:b1 x:b2 y:b3 back:b4 guide:b5 start:b6 leftstick:b7
  // rightstick:b8 leftshoulder:b9 rightshoulder:b10 dpup:b11, a0/a1 the left
  // stick).
  SDL_JoystickID Attach(SDL_JoystickType type = SDL_JOYSTICK_TYPE_UNKNOWN) {
    const int index = SDL_JoystickAttachVirtual(type, 6, 12, 1);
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

TEST(ControllerButtonBit, PadsSdlKnowsFollowTheGamesButtonOrder) {
  struct Case {
    SDL_GameControllerButton button;
    uint32_t bit;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 0x10},            // bottom face: button 0, jump
      {SDL_CONTROLLER_BUTTON_B, 0x20},            // right face: button 1, attack
      {SDL_CONTROLLER_BUTTON_X, 0x40},            // left face: button 2
      {SDL_CONTROLLER_BUTTON_Y, 0x80},            // top face: button 3
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x100},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x200},
      {SDL_CONTROLLER_BUTTON_BACK, 0x400},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x800},
      {SDL_CONTROLLER_BUTTON_START, 0x1000},      // button 8: the default pause
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x2000},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x01},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x02},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x04},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x08},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0},           // the desktop's
      {SDL_CONTROLLER_BUTTON_MISC1, 0},
      {SDL_CONTROLLER_BUTTON_PADDLE1, 0},
      {SDL_CONTROLLER_BUTTON_PADDLE4, 0},
      {SDL_CONTROLLER_BUTTON_TOUCHPAD, 0},
      {SDL_CONTROLLER_BUTTON_INVALID, 0},
      {SDL_CONTROLLER_BUTTON_MAX, 0},
  };
  bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
  uint32_t all = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(kit::ControllerButtonBit(c.button), c.bit) << c.button;
    if (c.button < 0 || c.button >= SDL_CONTROLLER_BUTTON_MAX) continue;
    buttons[c.button] = true;
    EXPECT_EQ(kit::ControllerBits(buttons, 0, 0), c.bit) << c.button;
    buttons[c.button] = false;
    all |= c.bit;
  }
  EXPECT_EQ(all, 0x3FFFu);
  for (bool& b : buttons) b = true;
  EXPECT_EQ(kit::ControllerBits(buttons, 0, 0), 0x3FFFu);
  // The left stick gives the directions as a raw pad's axes do, with the d-pad.
  const bool none[SDL_CONTROLLER_BUTTON_MAX] = {};
  EXPECT_EQ(kit::ControllerBits(none, 8193, -8193), 0x0Cu);
  EXPECT_EQ(kit::ControllerBits(none, -8193, 8193), 0x03u);
  EXPECT_EQ(kit::ControllerBits(none, 8191, -8191), 0u);
}

// A pad SDL has a mapping for is read by the positions of its buttons and its
// left stick, in the game's order; its hat and triggers count for nothing.
TEST_F(VirtualPads, MappedPadInTheGamesOrder) {
  const SDL_JoystickID id = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  input.open();
  ASSERT_EQ(input.padCount(), 1);
  struct Case {
    int rawButton;
    uint32_t bits;
  };
  const Case cases[] = {{0, 0x10}, {1, 0x20}, {2, 0x40}, {3, 0x80}, {4, 0x400}, {5, 0}, {6, 0x1000},
                        {7, 0x800}, {8, 0x2000}, {9, 0x100}, {10, 0x200}, {11, 0x08}};
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(Pad(id), c.rawButton, 1);
    EXPECT_EQ(Pump().pads[0], c.bits) << "raw button " << c.rawButton;
    SDL_JoystickSetVirtualButton(Pad(id), c.rawButton, 0);
    Pump();
  }
  for (int axis : {4, 5}) SDL_JoystickSetVirtualAxis(Pad(id), axis, 32767);
  SDL_JoystickSetVirtualHat(Pad(id), 0, SDL_HAT_RIGHTUP);
  EXPECT_EQ(Pump().pads[0], 0u);
  SDL_JoystickSetVirtualAxis(Pad(id), 0, -32768);
  SDL_JoystickSetVirtualAxis(Pad(id), 1, 9000);
  EXPECT_EQ(Pump().pads[0], 0x03u);
}

// A mapping file beside the game adds pads SDL does not know; the others
// keep the raw numbering.
TEST_F(VirtualPads, MappingFileTurnsARawPadIntoAMappedOne) {
  const SDL_JoystickID id = Attach();
  char guid[64];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(0), guid, sizeof guid);
  // As mapping files give it: without the checksum of the pad's name.
  std::memcpy(guid + 4, "0000", 4);
  const std::string file = ::testing::TempDir() + "/velmora_gamecontrollerdb.txt";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // Face buttons wired the other way round, Start on the last button.
  std::fprintf(f, "# comment\n%s,Test pad,a:b3,b:b2,x:b1,y:b0,start:b11,leftx:a0,lefty:a1,platform:Linux,\n", guid);
  std::fclose(f);
  input.open(file);
  std::remove(file.c_str());
  ASSERT_EQ(input.padCount(), 1);
  const std::pair<int, uint32_t> cases[] = {{3, 0x10}, {2, 0x20}, {1, 0x40}, {0, 0x80}, {11, 0x1000}, {8, 0}};
  for (const auto& [raw, bits] : cases) {
    SDL_JoystickSetVirtualButton(Pad(id), raw, 1);
    EXPECT_EQ(Pump().pads[0], bits) << "raw button " << raw;
    SDL_JoystickSetVirtualButton(Pad(id), raw, 0);
    Pump();
  }
}

// A button pressed and let go between two pumps reads as held for one; a
// button held stays held. Raw and mapped pads alike, and the raw hat.
TEST_F(VirtualPads, AQuickPressBetweenTwoPumpsIsSeenOnce) {
  const SDL_JoystickID raw = Attach();
  const SDL_JoystickID mapped = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  input.open();
  Pump();
  ASSERT_EQ(input.padCount(), 2);
  // Down and up, each seen by SDL (two updates), both before the next pump.
  SDL_JoystickSetVirtualButton(Pad(raw), 1, 1);
  SDL_JoystickSetVirtualButton(Pad(mapped), 6, 1);
  SDL_JoystickSetVirtualHat(Pad(raw), 0, SDL_HAT_LEFT);
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualButton(Pad(raw), 1, 0);
  SDL_JoystickSetVirtualButton(Pad(mapped), 6, 0);
  SDL_JoystickSetVirtualHat(Pad(raw), 0, SDL_HAT_CENTERED);
  kit::InputState s = Pump();
  EXPECT_EQ(s.pads[0], 0x22u);
  EXPECT_EQ(s.pads[1], 0x1000u);
  s = Pump();
  EXPECT_EQ(s.pads[0], 0u);
  EXPECT_EQ(s.pads[1], 0u);
  SDL_JoystickSetVirtualButton(Pad(raw), 2, 1);
  SDL_JoystickSetVirtualButton(Pad(mapped), 0, 1);
  Pump();
  s = Pump();
  EXPECT_EQ(s.pads[0], 0x40u) << "held";
  EXPECT_EQ(s.pads[1], 0x10u) << "held";
}

// The same for keys, with the keyboard state SDL would report given.
TEST(SdlKeyboard, AQuickTapBetweenTwoPumpsIsSeenOnce) {
  kit::SdlInput input;
  std::vector<Uint8> keys(SDL_NUM_SCANCODES, 0);
  auto key = [&](Uint32 type, SDL_Scancode code, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = static_cast<Uint8>(repeat);
    input.handleEvent(e);
    keys[code] = type == SDL_KEYDOWN;
  };
  auto pump = [&] {
    kit::InputState s;
    input.snapshot(s, keys.data(), SDL_NUM_SCANCODES);
    return s.keyboard;
  };
  key(SDL_KEYDOWN, SDL_SCANCODE_Z);
  key(SDL_KEYUP, SDL_SCANCODE_Z);
  key(SDL_KEYDOWN, SDL_SCANCODE_KP_4);
  key(SDL_KEYUP, SDL_SCANCODE_KP_4);
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);  // no game key
  key(SDL_KEYUP, SDL_SCANCODE_RETURN);
  EXPECT_EQ(pump(), 0x12u) << "tapped between two pumps";
  EXPECT_EQ(pump(), 0u) << "let go by the next";
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(pump(), 0x1000u);
  key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1);  // the key's own repeat
  EXPECT_EQ(pump(), 0x1000u) << "held";
  key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
  key(SDL_KEYDOWN, SDL_SCANCODE_X);
  EXPECT_EQ(pump(), 0x20u);
  key(SDL_KEYUP, SDL_SCANCODE_X);
  EXPECT_EQ(pump(), 0u) << "a press already seen is not seen again once let go";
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

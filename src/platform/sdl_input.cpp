/*
 * Turns SDL keyboard, joystick, game-controller and mouse input into kit bit masks. The low four
 * bits are down, left, right and up, and pad buttons take the bits above them. SdlInput keeps up
 * to four pads in slots, which handleEvent opens on device-added events, whether from hot-plugging
 * or from the start-up scan in open. Presses that arrive as events are latched until the next
 * snapshot, which ORs them into the held state and then clears them, so a tap released before the
 * read still shows once.
 */
#include "platform/sdl_input.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace kit {

namespace {

// Beyond a quarter of the axis range a stick counts as a direction.
constexpr int kDeadZone = 32767 / 4;
// Pad button n gives bit 1 << (n + 4); bit 31 is the last one there is.
constexpr int kMaxButtons = 28;

// One key's share of the keyboard mask; several keys may give the same bit.
struct KeyBit {
  SDL_Scancode key;
  uint32_t bit;
};

// Arrows and keypad 2/4/6/8 share the direction bits; Z, X, C, A, S, D, Q, W, Escape and Space
// give 0x10 up to 0x2000, the same bits as pad buttons 0 to 9, so Escape reads like Start (button
// 8).
constexpr KeyBit kKeys[] = {
    {SDL_SCANCODE_DOWN, 0x01},  {SDL_SCANCODE_KP_2, 0x01},  {SDL_SCANCODE_LEFT, 0x02},
    {SDL_SCANCODE_KP_4, 0x02},  {SDL_SCANCODE_RIGHT, 0x04}, {SDL_SCANCODE_KP_6, 0x04},
    {SDL_SCANCODE_UP, 0x08},    {SDL_SCANCODE_KP_8, 0x08},  {SDL_SCANCODE_Z, 0x10},
    {SDL_SCANCODE_X, 0x20},     {SDL_SCANCODE_C, 0x40},     {SDL_SCANCODE_A, 0x80},
    {SDL_SCANCODE_S, 0x100},    {SDL_SCANCODE_D, 0x200},    {SDL_SCANCODE_Q, 0x400},
    {SDL_SCANCODE_W, 0x800},    {SDL_SCANCODE_ESCAPE, 0x1000}, {SDL_SCANCODE_SPACE, 0x2000},
};

// Pad button n of the game's order.
constexpr uint32_t ButtonBit(int n) { return 1u << (n + 4); }

// The direction bits of a stick.
uint32_t StickBits(int x, int y) {
  uint32_t bits = 0;
  // SDL's y axis grows downward, so positive y is down; with kDeadZone 8191, y = 20000 gives 0x01
  // and x = -5000 gives nothing.
  if (y > kDeadZone) bits |= 0x01;
  if (x < -kDeadZone) bits |= 0x02;
  if (x > kDeadZone) bits |= 0x04;
  if (y < -kDeadZone) bits |= 0x08;
  return bits;
}

// Only left, right and middle count, as bits 1, 2 and 4; any other button gives 0 and leaves the
// masks as they are.
int MouseBit(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// ORs every table entry for the scancode, so a key not in the table gives 0.
uint32_t KeyBitOf(SDL_Scancode key) {
  uint32_t bits = 0;
  for (const KeyBit& k : kKeys)
    if (k.key == key) bits |= k.bit;
  return bits;
}

}  // namespace

uint32_t KeyboardBits(const Uint8* keys, int count) {
  uint32_t bits = 0;
  for (const KeyBit& k : kKeys)
    if (k.key < count && keys[k.key]) bits |= k.bit;
  return bits;
}

uint32_t PadBits(int axis0, int axis1, int hat, const bool* buttons, int buttonCount) {
  uint32_t bits = StickBits(axis0, axis1);
  if (hat & SDL_HAT_DOWN) bits |= 0x01;
  if (hat & SDL_HAT_LEFT) bits |= 0x02;
  if (hat & SDL_HAT_RIGHT) bits |= 0x04;
  if (hat & SDL_HAT_UP) bits |= 0x08;
  // A button at index 28 or more would shift past bit 31, so only the first 28 count; a 32-button
  // pad reports buttons 0 to 27.
  const int n = std::min(buttonCount, kMaxButtons);
  for (int b = 0; b < n; ++b)
    if (buttons[b]) bits |= ButtonBit(b);
  return bits;
}

uint32_t ControllerButtonBit(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return ButtonBit(0);  // bottom face button: jump
    case SDL_CONTROLLER_BUTTON_B: return ButtonBit(1);  // right: attack
    case SDL_CONTROLLER_BUTTON_X: return ButtonBit(2);  // left
    case SDL_CONTROLLER_BUTTON_Y: return ButtonBit(3);  // top
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ButtonBit(4);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ButtonBit(5);
    case SDL_CONTROLLER_BUTTON_BACK: return ButtonBit(6);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ButtonBit(7);
    case SDL_CONTROLLER_BUTTON_START: return ButtonBit(8);  // pause
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ButtonBit(9);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 0x01;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 0x02;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 0x04;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 0x08;
    // Guide belongs to the desktop and launchers; the extra buttons of some
    // pads (share, paddles, touchpad) have no place in the game's order.
    default: return 0;
  }
}

uint32_t ControllerBits(const bool* buttons, int leftX, int leftY) {
  uint32_t bits = StickBits(leftX, leftY);
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (buttons[b]) bits |= ControllerButtonBit(b);
  return bits;
}

// A mapping file that cannot be read is skipped silently; one that fails to load is reported and
// start-up goes on.
void SdlInput::open(const std::string& padMappings) {
  if (!padMappings.empty() && access(padMappings.c_str(), R_OK) == 0 &&
      SDL_GameControllerAddMappingsFromFile(padMappings.c_str()) < 0) {
    std::fprintf(stderr, "tolbrisk: %s: %s\n", padMappings.c_str(), SDL_GetError());
  }
  SDL_JoystickEventState(SDL_ENABLE);
  SDL_GameControllerEventState(SDL_ENABLE);
  // Opens the pads already present; if SDL later sends its own added events for them, padById
  // finds them and they are not opened twice.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    SDL_Event e{};
    e.type = SDL_JOYDEVICEADDED;
    e.jdevice.which = i;
    handleEvent(e);
  }
}

void SdlInput::close() {
  for (Pad& p : pads_) {
    if (p.controller)
      SDL_GameControllerClose(p.controller);  // closes its joystick too
    else if (p.joystick)
      SDL_JoystickClose(p.joystick);
    // Emptying each slot brings padCount back to 0 and lets open fill the slots again.
    p = Pad{};
  }
}

SdlInput::Pad* SdlInput::padById(SDL_JoystickID id) {
  // An empty slot has a null joystick, so its id of -1 is never matched.
  for (Pad& p : pads_)
    if (p.joystick && p.id == id) return &p;
  return nullptr;
}

void SdlInput::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_JOYDEVICEADDED: {
      // Hot-plugged pads fill the first free slot; a pad already open (the
      // start-up scan and its own added event) is not opened twice.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.jdevice.which);
      if (padById(id)) return;
      // When all four slots are taken the pad stays unopened until a removal frees a slot.
      for (Pad& p : pads_) {
        if (p.joystick) continue;
        // A pad SDL has a mapping for is read by the positions of its
        // buttons; any other keeps its raw numbering.
        if (SDL_IsGameController(e.jdevice.which)) {
          p.controller = SDL_GameControllerOpen(e.jdevice.which);
          if (p.controller) p.joystick = SDL_GameControllerGetJoystick(p.controller);
        }
        // A pad whose controller open failed, or that has no mapping, is opened as a plain
        // joystick.
        if (!p.joystick) p.joystick = SDL_JoystickOpen(e.jdevice.which);
        // If both opens fail the slot stays empty and the loop still ends here.
        if (p.joystick) p.id = SDL_JoystickInstanceID(p.joystick);
        return;
      }
      return;
    }
    case SDL_JOYDEVICEREMOVED:
      // For removal, which holds the instance id, not a device index.
      if (Pad* p = padById(e.jdevice.which)) {
        if (p->controller)
          SDL_GameControllerClose(p->controller);
        else
          SDL_JoystickClose(p->joystick);
        *p = Pad{};
      }
      // A pad that found no free slot earlier takes the one just freed.
      for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_Event added{};
        added.type = SDL_JOYDEVICEADDED;
        added.jdevice.which = i;
        handleEvent(added);
      }
      return;
    case SDL_KEYDOWN:
      // Auto-repeat is ignored; a held key is read from the keyboard state in snapshot.
      if (!e.key.repeat) keysPressed_ |= KeyBitOf(e.key.keysym.scancode);
      return;
    case SDL_JOYBUTTONDOWN:
      // Pads with a controller latch through SDL_CONTROLLERBUTTONDOWN instead, so their buttons
      // are never counted by raw number as well.
      if (Pad* p = padById(e.jbutton.which); p && !p->controller && e.jbutton.button < kMaxButtons)
        p->pressed |= ButtonBit(e.jbutton.button);
      return;
    case SDL_JOYHATMOTION:
      // Only hat 0, the one snapshot reads; with centred axes and no buttons PadBits gives just
      // the hat's direction bits.
      if (Pad* p = padById(e.jhat.which); p && !p->controller && e.jhat.hat == 0)
        p->pressed |= PadBits(0, 0, e.jhat.value, nullptr, 0);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
      if (Pad* p = padById(e.cbutton.which); p && p->controller) p->pressed |= ControllerButtonBit(e.cbutton.button);
      return;
    case SDL_MOUSEMOTION:
      mouseX_ = e.motion.x;
      mouseY_ = e.motion.y;
      return;
    case SDL_MOUSEBUTTONDOWN:
      // mouseButtons_ tracks held buttons, and mousePressed_ keeps a press until the next
      // snapshot.
      mouseButtons_ |= MouseBit(e.button.button);
      mousePressed_ |= MouseBit(e.button.button);
      mouseX_ = e.button.x;
      mouseY_ = e.button.y;
      return;
    case SDL_MOUSEBUTTONUP:
      // A release clears only the held bit; the latched press still shows in the next snapshot.
      mouseButtons_ &= ~MouseBit(e.button.button);
      mouseX_ = e.button.x;
      mouseY_ = e.button.y;
      return;
    default:
      return;
  }
}

void SdlInput::snapshot(InputState& out) {
  int count = 0;
  // SDL's live keyboard array; the other overload lets a caller supply its own.
  const Uint8* keys = SDL_GetKeyboardState(&count);
  snapshot(out, keys, count);
}

void SdlInput::snapshot(InputState& out, const Uint8* keys, int keyCount) {
  out.keyboard = KeyboardBits(keys, keyCount) | keysPressed_;
  // Cleared so that each latched key press is reported in exactly one snapshot.
  keysPressed_ = 0;
  for (int i = 0; i < 4; ++i) {
    Pad& p = pads_[i];
    out.pads[i] = 0;
    if (p.controller) {
      bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        buttons[b] = SDL_GameControllerGetButton(p.controller, static_cast<SDL_GameControllerButton>(b)) != 0;
      out.pads[i] = ControllerBits(buttons, SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTX),
                                   SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTY));
    } else if (SDL_Joystick* j = p.joystick) {
      // Buttons past the pad's count stay false, and a missing axis or hat reads as centred.
      bool buttons[kMaxButtons] = {};
      const int n = std::min(SDL_JoystickNumButtons(j), kMaxButtons);
      for (int b = 0; b < n; ++b) buttons[b] = SDL_JoystickGetButton(j, b) != 0;
      const int axes = SDL_JoystickNumAxes(j);
      const int a0 = axes > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
      const int a1 = axes > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
      const int hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : 0;
      out.pads[i] = PadBits(a0, a1, hat, buttons, n);
    }
    // An empty slot reads 0, because its pressed stays 0.
    out.pads[i] |= p.pressed;
    p.pressed = 0;
  }
  out.mouseX = mouseX_;
  out.mouseY = mouseY_;
  out.mouseButtons = mouseButtons_ | mousePressed_;
  mousePressed_ = 0;
}

int SdlInput::padCount() const {
  // Counts slots holding an open joystick, whether or not it has a controller.
  int n = 0;
  for (const Pad& p : pads_)
    if (p.joystick) ++n;
  return n;
}

}  // namespace kit

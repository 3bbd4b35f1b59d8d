#include "platform/sdl_input.h"

#include <algorithm>

namespace kit {

namespace {

// Beyond a quarter of the axis range a stick counts as a direction.
constexpr int kDeadZone = 32767 / 4;
// Pad button n gives bit 1 << (n + 4); bit 31 is the last one there is.
constexpr int kMaxButtons = 28;

struct KeyBit {
  SDL_Scancode key;
  uint32_t bit;
};

constexpr KeyBit kKeys[] = {
    {SDL_SCANCODE_DOWN, 0x01},  {SDL_SCANCODE_KP_2, 0x01},  {SDL_SCANCODE_LEFT, 0x02},
    {SDL_SCANCODE_KP_4, 0x02},  {SDL_SCANCODE_RIGHT, 0x04}, {SDL_SCANCODE_KP_6, 0x04},
    {SDL_SCANCODE_UP, 0x08},    {SDL_SCANCODE_KP_8, 0x08},  {SDL_SCANCODE_Z, 0x10},
    {SDL_SCANCODE_X, 0x20},     {SDL_SCANCODE_C, 0x40},     {SDL_SCANCODE_A, 0x80},
    {SDL_SCANCODE_S, 0x100},    {SDL_SCANCODE_D, 0x200},    {SDL_SCANCODE_Q, 0x400},
    {SDL_SCANCODE_W, 0x800},    {SDL_SCANCODE_ESCAPE, 0x1000}, {SDL_SCANCODE_SPACE, 0x2000},
};

int MouseBit(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

}  // namespace

uint32_t KeyboardBits(const Uint8* keys, int count) {
  uint32_t bits = 0;
  for (const KeyBit& k : kKeys)
    if (k.key < count && keys[k.key]) bits |= k.bit;
  return bits;
}

uint32_t PadBits(int axis0, int axis1, int hat, const bool* buttons, int buttonCount) {
  uint32_t bits = 0;
  if (axis1 > kDeadZone || (hat & SDL_HAT_DOWN)) bits |= 0x01;
  if (axis0 < -kDeadZone || (hat & SDL_HAT_LEFT)) bits |= 0x02;
  if (axis0 > kDeadZone || (hat & SDL_HAT_RIGHT)) bits |= 0x04;
  if (axis1 < -kDeadZone || (hat & SDL_HAT_UP)) bits |= 0x08;
  const int n = std::min(buttonCount, kMaxButtons);
  for (int b = 0; b < n; ++b)
    if (buttons[b]) bits |= 1u << (b + 4);
  return bits;
}

void SdlInput::open() {
  SDL_JoystickEventState(SDL_ENABLE);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    SDL_Event e{};
    e.type = SDL_JOYDEVICEADDED;
    e.jdevice.which = i;
    handleEvent(e);
  }
}

void SdlInput::close() {
  for (Pad& p : pads_) {
    if (p.joystick) SDL_JoystickClose(p.joystick);
    p = Pad{};
  }
}

void SdlInput::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_JOYDEVICEADDED: {
      // Hot-plugged pads fill the first free slot; a pad already open (the
      // start-up scan and its own added event) is not opened twice.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.jdevice.which);
      for (const Pad& p : pads_)
        if (p.joystick && p.id == id) return;
      for (Pad& p : pads_) {
        if (p.joystick) continue;
        p.joystick = SDL_JoystickOpen(e.jdevice.which);
        if (p.joystick) p.id = SDL_JoystickInstanceID(p.joystick);
        return;
      }
      return;
    }
    case SDL_JOYDEVICEREMOVED:
      for (Pad& p : pads_) {
        if (p.joystick && p.id == e.jdevice.which) {
          SDL_JoystickClose(p.joystick);
          p = Pad{};
        }
      }
      // A pad that found no free slot earlier takes the one just freed.
      for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_Event added{};
        added.type = SDL_JOYDEVICEADDED;
        added.jdevice.which = i;
        handleEvent(added);
      }
      return;
    case SDL_MOUSEMOTION:
      mouseX_ = e.motion.x;
      mouseY_ = e.motion.y;
      return;
    case SDL_MOUSEBUTTONDOWN:
      mouseButtons_ |= MouseBit(e.button.button);
      mousePressed_ |= MouseBit(e.button.button);
      mouseX_ = e.button.x;
      mouseY_ = e.button.y;
      return;
    case SDL_MOUSEBUTTONUP:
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
  const Uint8* keys = SDL_GetKeyboardState(&count);
  out.keyboard = KeyboardBits(keys, count);
  for (int i = 0; i < 4; ++i) {
    out.pads[i] = 0;
    SDL_Joystick* j = pads_[i].joystick;
    if (!j) continue;
    bool buttons[kMaxButtons] = {};
    const int n = std::min(SDL_JoystickNumButtons(j), kMaxButtons);
    for (int b = 0; b < n; ++b) buttons[b] = SDL_JoystickGetButton(j, b) != 0;
    const int axes = SDL_JoystickNumAxes(j);
    const int a0 = axes > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
    const int a1 = axes > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
    const int hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : 0;
    out.pads[i] = PadBits(a0, a1, hat, buttons, n);
  }
  out.mouseX = mouseX_;
  out.mouseY = mouseY_;
  out.mouseButtons = mouseButtons_ | mousePressed_;
  mousePressed_ = 0;
}

int SdlInput::padCount() const {
  int n = 0;
  for (const Pad& p : pads_)
    if (p.joystick) ++n;
  return n;
}

}  // namespace kit

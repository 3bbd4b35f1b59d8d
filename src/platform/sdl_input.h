// Keyboard, joypads and mouse of the SDL host, turned into kit input bits.
#pragma once

#include <SDL.h>

#include "platform/host.h"

namespace kit {

class SdlInput {
 public:
  void open();   // after SDL's video and joystick subsystems are up
  void close();
  // Every event passes through here before the host looks at it.
  void handleEvent(const SDL_Event& event);
  // The state as of the events handled so far. A button pressed since the
  // last snapshot reads as held in this one even when it was already let go:
  // a quick click (a touchpad tap) falls between two pumps otherwise.
  void snapshot(InputState& out);
  int padCount() const;

 private:
  struct Pad {
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
  };
  Pad pads_[4];
  int mouseX_ = 0, mouseY_ = 0;
  int mouseButtons_ = 0;
  int mousePressed_ = 0;  // pressed since the last snapshot
};

// Raw kit bits of a keyboard state (SDL_GetKeyboardState), by scancode.
uint32_t KeyboardBits(const Uint8* keys, int count);
// Raw kit bits of one pad from its axes 0 and 1, its first hat and buttons.
uint32_t PadBits(int axis0, int axis1, int hat, const bool* buttons, int buttonCount);

}  // namespace kit

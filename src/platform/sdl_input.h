// Keyboard, joypads and mouse of the SDL host, turned into kit input bits.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/host.h"

namespace kit {

class SdlInput {
 public:
  // After SDL's video, joystick and game-controller subsystems are up. The
  // file (if there is one) adds SDL game-controller mappings to SDL's own and
  // to those of SDL_GAMECONTROLLERCONFIG, which SDL reads itself.
  void open(const std::string& padMappings = {});
  void close();
  // Every event passes through here before the host looks at it.
  void handleEvent(const SDL_Event& event);
  // The state as of the events handled so far. A key, pad button or mouse
  // button pressed since the last snapshot reads as held in this one even
  // when it was already let go: a quick tap falls between two pumps
  // otherwise.
  void snapshot(InputState& out);
  // The same with the keyboard state given (SDL_GetKeyboardState's array).
  void snapshot(InputState& out, const Uint8* keys, int keyCount);
  int padCount() const;

 private:
  struct Pad {
    SDL_Joystick* joystick = nullptr;
    // Set when SDL knows the pad's layout: its buttons are then read by
    // position, in the order the game's defaults assume.
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    uint32_t pressed = 0;  // bits pressed since the last snapshot
  };
  Pad* padById(SDL_JoystickID id);
  Pad pads_[4];
  uint32_t keysPressed_ = 0;  // pressed since the last snapshot
  int mouseX_ = 0, mouseY_ = 0;
  int mouseButtons_ = 0;
  int mousePressed_ = 0;  // pressed since the last snapshot
};

// Raw kit bits of a keyboard state (SDL_GetKeyboardState), by scancode.
uint32_t KeyboardBits(const Uint8* keys, int count);
// Raw kit bits of one pad from its axes 0 and 1, its first hat and buttons.
uint32_t PadBits(int axis0, int axis1, int hat, const bool* buttons, int buttonCount);
// The kit bit of one button of a pad SDL knows (SDL_GameControllerButton),
// in the game's button order: bottom, right, left and top face buttons are
// buttons 0-3, the shoulders 4 and 5, Back 6, left stick press 7, Start 8,
// right stick press 9; the d-pad gives the direction bits. 0 for the rest.
uint32_t ControllerButtonBit(int button);
// Raw kit bits of a pad SDL knows: its buttons (indexed by
// SDL_GameControllerButton, SDL_CONTROLLER_BUTTON_MAX of them) and left stick.
uint32_t ControllerBits(const bool* buttons, int leftX, int leftY);

}  // namespace kit

// Input as the game reads it: raw bits and the mouse, from the snapshot taken
// at the last pump.
#include "platform/kit.h"
#include "platform/kit_internal.h"

int KitReadInput(int source) {
  const kit::InputState& s = kit::inputSnapshot();
  switch (source) {
    case KIT_INPUT_KEYBOARD_PAD1: return static_cast<int>(s.keyboard | s.pads[0]);
    case KIT_INPUT_PAD2: return static_cast<int>(s.pads[1]);
    case KIT_INPUT_PAD3: return static_cast<int>(s.pads[2]);
    case KIT_INPUT_PAD4: return static_cast<int>(s.pads[3]);
    default: return 0;
  }
}

int KitMousePosition(int* x, int* y) {
  const kit::InputState& s = kit::inputSnapshot();
  if (x) *x = s.mouseX;
  if (y) *y = s.mouseY;
  return 0;
}

int KitMouseButtons() { return kit::inputSnapshot().mouseButtons; }

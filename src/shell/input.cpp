/*
 * Reads the keyboard and three pads and turns the raw bits into the game's bits: directions pass
 * straight through, and each button bit is set when the raw word shares a bit with that button's
 * key slot in the saved record.
 */
#include "shell/input.h"

#include "platform/kit.h"
#include "shell/save.h"

namespace {

constexpr uint32_t kDirections = IN_DOWN | IN_LEFT | IN_RIGHT | IN_UP;

struct KeySlot {
  int slot;
  uint32_t bit;
};
// The slot order in the record does not follow the bit order for AUX4/AUX5.
constexpr KeySlot kKeySlots[] = {
    {SLOT_KEY_JUMP, IN_JUMP}, {SLOT_KEY_ATTACK, IN_ATTACK}, {SLOT_KEY_PAUSE, IN_PAUSE},
    {SLOT_KEY_AUX1, IN_AUX1}, {SLOT_KEY_AUX2, IN_AUX2},     {SLOT_KEY_AUX3, IN_AUX3},
    {SLOT_KEY_AUX4, IN_AUX4}, {SLOT_KEY_AUX5, IN_AUX5},     {SLOT_KEY_AUX6, IN_AUX6},
};

}  // namespace

int32_t ReadRawInput() {
  // The devices are ORed, so a button held on any of them counts.
  const uint32_t bits = static_cast<uint32_t>(KitReadInput(KIT_INPUT_KEYBOARD_PAD1)) |
                        static_cast<uint32_t>(KitReadInput(KIT_INPUT_PAD2)) |
                        static_cast<uint32_t>(KitReadInput(KIT_INPUT_PAD3)) |
                        static_cast<uint32_t>(KitReadInput(KIT_INPUT_PAD4));
  return static_cast<int32_t>(bits);
}

int32_t TranslateInput(int32_t raw) {
  const uint32_t r = static_cast<uint32_t>(raw);
  uint32_t word = r & kDirections;
  for (const KeySlot& k : kKeySlots)
    if (r & static_cast<uint32_t>(saveRecord[k.slot])) word |= k.bit;
  return static_cast<int32_t>(word);
}

int32_t ReadInput() { return TranslateInput(ReadRawInput()); }

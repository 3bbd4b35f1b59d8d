// The rules both live slot tables (objects and effects) share: a slot is free
// when its kind column is 0; a scan for a free slot starts at the cursor,
// wraps from the last slot handed out back to the first, and fails when it
// comes round to where it started; freeing zeroes every column of the slot.
#pragma once

#include <cstdint>

// The free slot found (the cursor is left on it), or -1 (the cursor stays).
int SlotAlloc(const int32_t* kindColumn, int firstSlot, int lastSlot, int* cursor);
// Zeroes one slot of a column-major table of `columns` x `slots`.
void SlotFree(int32_t* table, int columns, int slots, int slot);

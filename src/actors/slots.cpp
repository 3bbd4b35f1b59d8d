/*
 * Scans a kind column for a zero entry from a saved cursor, wrapping within firstSlot..lastSlot,
 * and zeroes one slot across every column of a column-major table.
 */
#include "actors/slots.h"

int SlotAlloc(const int32_t* kindColumn, int firstSlot, int lastSlot, int* cursor) {
  int start = *cursor;
  // A cursor outside the range restarts the scan at firstSlot.
  if (start < firstSlot || start > lastSlot) start = firstSlot;
  int slot = start;
  do {
    if (kindColumn[slot] == 0) {
      *cursor = slot;
      return slot;
    }
    slot = slot >= lastSlot ? firstSlot : slot + 1;
  } while (slot != start);
  *cursor = start;
  return -1;
}

void SlotFree(int32_t* table, int columns, int slots, int slot) {
  if (slot < 0 || slot >= slots) return;
  // Column c holds its slots in a contiguous run, so slot s of column c sits at c * slots + s.
  for (int c = 0; c < columns; ++c) table[c * slots + slot] = 0;
}

// The player's slot of the object table and the routines around it.
#pragma once

// One column (0..63) of the player's slot; 0 while there is no player or for
// a column outside the table.
int PlayerGet(int column);

// Whether the box (top-left x1, y1; bottom-right x2, y2, in map pixels)
// strictly overlaps the player's current hurt box; false while the player is
// hurt or dead.
bool PlayerHurtBoxHits(int x1, int y1, int x2, int y2);

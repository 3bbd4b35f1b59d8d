// The built-in map editor: picks a map with the time-attack select, loads it
// or asks the size of a new one, and lets the mouse paint tiles, cell flags,
// items and enemies, set the start point, scroll, look at the whole map at a
// quarter of its size and save. No menu opens it; the title dispatch does
// for TITLE_EDITOR.
#pragma once

// 0 when the map select was left or EXIT was clicked (nothing is saved on
// the way out), -1 when the window was closed. The mouse cursor stays shown
// and the music stopped afterwards.
int MapEditor();

// Asks the size of a new map in screens with the arrow keys (jump creates
// it): 0 once the map was created, -1 when the window was closed. A new map
// is (9 x across + 2) cells wide and (7 x down + 1) high; steps that would
// give more cells than a map can hold are refused.
int EditorNewMapDialog();

// Whether (x, y) lies strictly inside the square of half-size r around
// (cx, cy).
bool EditorHitTest(int x, int y, int cx, int cy, int r);

// The live map's start point as the heroine's marker, through the map's
// camera, when it is near the screen.
void EditorDrawStartPoint();

// Over the visible cells: with CELL_ENEMY in the mask the icons of the
// enemies placed, otherwise a red box on each cell that has a flag of the
// mask and the icon of each item cell.
void EditorDrawFlagOverlay(int overview, int mask);

// Called after the present that ends each frame of the editor and of its
// dialog, which have no EndFrame: how the headless runner counts their
// frames. Null in the game.
extern void (*editorFrameObserver)();

// A kind's icon centred on (x, y): a box, the kind's template sprite for
// kinds 1..49 and the kind's number.
void EditorDrawKindIcon(int x, int y, int kind);

// Stage drawing: the background of the map's theme and the tile layer of
// the live map seen through the camera.
#pragma once

#include <cstdint>

// Background themes (bits 8-15 of the map's style); 5, 6 and 10..255 draw
// no background.
constexpr int THEME_PARALLAX = 0;
constexpr int THEME_TILED = 1;
constexpr int THEME_DARK_SCROLL = 2;
constexpr int THEME_TINTED = 3;
constexpr int THEME_DARK_FIXED = 4;
constexpr int THEME_BANDS = 7;
constexpr int THEME_BANDS2 = 8;
constexpr int THEME_CYCLING = 9;

// Draws the bottom layers of a game frame (overview: the editor's quarter
// scale view). It takes numbers from the game's generator and spawns torch
// sparks on skipped frames too, where it draws nothing.
void StageDraw(int overview);

// The wrapped tile layer seen through a camera: what the stage draws and the
// editor's flag overlay lays over it.
struct StageTileView {
  int64_t cx, cy;  // camera (the stage's own is shaken)
  int64_t width, height;
  int m;  // 4 in the overview, else 1
};

// The cell shown at screen column j (0 .. 13m - 1), row i (0 .. 10m - 1) of
// the tile layer: its screen position and its index in the record. False
// when that place shows no cell (beyond the map's size, off the screen, or
// beyond the record).
bool StageTileAt(const StageTileView& v, int i, int j, int* px, int* py, int* index);

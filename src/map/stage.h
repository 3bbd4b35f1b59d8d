// Stage drawing: the background of the map's theme and the tile layer of
// the live map seen through the camera.
#pragma once

// Background themes (bits 8-15 of the map's style); 5, 6 and 10..255 draw
// no background.
enum : int {
  THEME_PARALLAX = 0,
  THEME_TILED = 1,
  THEME_DARK_SCROLL = 2,
  THEME_TINTED = 3,
  THEME_DARK_FIXED = 4,
  THEME_BANDS = 7,
  THEME_BANDS2 = 8,
  THEME_CYCLING = 9,
};

// Draws the bottom layers of a game frame (overview: the editor's quarter
// scale view). It takes numbers from the game's generator and spawns torch
// sparks on skipped frames too, where it draws nothing.
void StageDraw(int overview);

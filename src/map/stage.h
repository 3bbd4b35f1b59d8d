// Stage drawing: the background of the map's theme and the tile layer of
// the live map seen through the camera.
#pragma once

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

// The in-play HUD: life, lives, time, gems, area, keys, difficulty and the
// boss bar, drawn over the game frame.
#pragma once

void HudDraw();

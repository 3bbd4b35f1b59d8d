// The picture work of the SDL host: the 16-bit look of a frame, and where the
// 640x480 picture sits in a window or screen of any size.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace kit {

// Shows pixels as a 5-6-5 display would: each channel keeps its top bits,
// widened back by repeating them; the top byte becomes 0. in and out may be
// the same array.
void Reduce565(const uint32_t* in, uint32_t* out, size_t count);

// Where the picture is drawn in an output of outW x outH pixels: the largest
// size that fits with the aspect kept, in whole multiples when the output is
// at least twice the picture's size (pixels stay square and even), centred,
// borders elsewhere.
SDL_Rect PictureRect(int outW, int outH);

// The picture pixel under window point (x, y), for a window of winW x winH
// points drawn at outW x outH pixels (they differ on high-density displays)
// with the picture at `rect`. A point on the borders maps outside 0..639,
// 0..479.
SDL_Point PicturePoint(int x, int y, int winW, int winH, int outW, int outH, const SDL_Rect& rect);

}  // namespace kit

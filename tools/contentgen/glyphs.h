// Text rendered through FreeType into coverage masks: the bitmap-font cells
// and every lettering picture (title-card words, captions, credits, logo).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "raster.h"

namespace cg {

// Coverage of a rendered string, cropped to its ink.
struct TextMask {
  int w = 0, h = 0;
  int baseline = 0;  // row of the baseline, counted from the mask's top
  int penAdvance = 0;
  std::vector<float> v;
  float at(int x, int y) const {
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[static_cast<size_t>(y) * w + x];
  }
};

class FontFace {
 public:
  FontFace() = default;
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  bool open(const std::string& path);
  bool isOpen() const { return face_ != nullptr; }
  // Renders UTF-8 text with glyphs `pixelW` wide and `pixelH` high (em size),
  // `spacing` extra pixels between characters.
  TextMask render(const std::string& utf8, int pixelW, int pixelH, int spacing = 0) const;
  // The largest em height (<= maxH) at which the text's ink fits in
  // maxW x maxInkH, narrowing the glyphs down to `minXScale` before shrinking.
  TextMask fit(const std::string& utf8, int maxW, int maxInkH, int maxH, float minXScale = 0.7f,
               int spacing = 0) const;

 private:
  mutable std::mutex lock_;  // sheets are painted on several threads
  void* library_ = nullptr;
  void* face_ = nullptr;
};

// Paints the mask's ink into the canvas with its top-left at (x, y).
void paintText(Canvas& c, const TextMask& m, int x, int y, const Paint& paint);

// A lettering picture: light text with a dark outline (and a hard shadow)
// centred in a canvas of w x h, at most `lines` lines separated by '|'.
Canvas lettering(const FontFace& font, const std::string& text, int w, int h, Col top, Col bottom,
                 int outline, int maxEm, int margin = 4);

}  // namespace cg

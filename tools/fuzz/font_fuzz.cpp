// A font file through KitDrawText: the input is the only font there is, and
// texts are drawn with it in every style at a size taken from its length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_kit.h"
#include "platform/kit.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  if (!fuzzkit::WriteFile("font.ttf", data, size)) return 0;
  static const std::vector<std::string> files = {"font.ttf"};
  kit::overrideFontFiles(&files);
  KitSetFontSize(6 + static_cast<int>(size % 40));
  for (int style : {KIT_FONT_NORMAL, KIT_FONT_EDGED, KIT_FONT_ANTIALIASED, KIT_FONT_ANTIALIASED_EDGED}) {
    KitSetFontStyle(style);
    KitDrawText(4, 464, "NOW LOADING 読み込み中", 0xFFFFFF, 0);
    KitDrawText(-20, 200, "Ag\nWy", 0xFF8000, 0x000080);
  }
  return 0;
}

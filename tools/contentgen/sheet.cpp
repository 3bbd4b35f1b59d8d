#include "sheet.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace cg {

uint32_t safePixel(Col c) {
  auto to8 = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  uint32_t r = to8(c.r), g = to8(c.g), b = to8(c.b);
  // Pure or nearly pure green would be read as transparent; pull the green
  // channel just below the danger line instead.
  if (r < 8 && g >= 252 && b < 8) g = 248;
  return (r << 16) | (g << 8) | b;
}

void place(Sheet& sheet, const Canvas& art, int x, int y, int w, int h) {
  for (int sy = 0; sy < h && sy < art.h(); ++sy)
    for (int sx = 0; sx < w && sx < art.w(); ++sx)
      sheet.put(x + sx, y + sy, art.alpha(sx, sy) >= 0.5f ? safePixel(art.colour(sx, sy)) : kKey);
}

namespace {
struct PngBuffer {
  std::vector<uint8_t> bytes;
};
void writeData(png_structp png, png_bytep data, png_size_t len) {
  auto* buf = static_cast<PngBuffer*>(png_get_io_ptr(png));
  buf->bytes.insert(buf->bytes.end(), data, data + len);
}
void flushData(png_structp) {}
}  // namespace

std::vector<uint8_t> encodePng(const Sheet& sheet) {
  std::map<uint32_t, int> palette;
  for (uint32_t c : sheet.px) {
    if (palette.size() > 256) break;
    palette.emplace(c, 0);
  }
  const bool indexed = palette.size() <= 256;
  if (indexed) {
    int i = 0;
    for (auto& [colour, index] : palette) index = i++;
  }

  PngBuffer out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  std::vector<uint8_t> row(static_cast<size_t>(sheet.w) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, writeData, flushData);
  png_set_compression_level(png, 6);
  if (indexed) {
    png_set_IHDR(png, info, sheet.w, sheet.h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> entries;
    for (const auto& [colour, index] : palette)
      entries.push_back(png_color{static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                                  static_cast<png_byte>(colour)});
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  } else {
    png_set_IHDR(png, info, sheet.w, sheet.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(png, info);
  for (int y = 0; y < sheet.h; ++y) {
    const uint32_t* src = &sheet.px[static_cast<size_t>(y) * sheet.w];
    if (indexed) {
      for (int x = 0; x < sheet.w; ++x) row[x] = static_cast<uint8_t>(palette[src[x]]);
    } else {
      for (int x = 0; x < sheet.w; ++x) {
        row[x * 3] = static_cast<uint8_t>(src[x] >> 16);
        row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out.bytes;
}

std::vector<uint8_t> encodeSheetFile(const Sheet& sheet, const uint8_t filler[4]) {
  std::vector<uint8_t> bytes = encodePng(sheet);
  if (bytes.size() >= 8)
    for (int i = 0; i < 4; ++i) bytes[i] = filler[i];
  return bytes;
}

bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace cg

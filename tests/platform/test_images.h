// Small picture files made in memory for the image tests: PNG through libpng
// (any colour type and depth), 32-bit BMP with an alpha mask, JPEG.
#pragma once

#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace testimg {

// Describes one PNG for makePng. The data rows must all be the same length, because makePng takes
// the row stride to be data.size() divided by height.
struct PngSpec {
  int width = 1, height = 1;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  std::vector<uint8_t> data;           // packed rows as PNG stores them
  std::vector<png_color> palette;      // palette images
  std::vector<uint8_t> trnsAlpha;      // palette tRNS
  // When set, trns is written as the one fully transparent grey or RGB value. trnsAlpha instead
  // gives per-entry alpha for palette images.
  bool trnsColour = false;             // grey/RGB tRNS with this colour
  png_color_16 trns{};
  bool interlaced = false;
};

// This is the libpng write callback. Each piece of encoded output is appended to the vector that
// makePng registers as the io pointer. pngFlush has nothing to do, because the output stays in
// memory.
inline void pngWrite(png_structp png, png_bytep d, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), d, d + n);
}
inline void pngFlush(png_structp) {}

inline std::vector<uint8_t> makePng(const PngSpec& s) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // On any encoding error libpng jumps back here. The structs are freed and an empty vector is
  // returned, so callers see a failure as empty output.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, pngWrite, pngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), s.bitDepth,
               s.colourType, s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette and tRNS must be set before png_write_info, which writes these chunks ahead of the
  // image data.
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  if (!s.trnsAlpha.empty())
    png_set_tRNS(png, info, s.trnsAlpha.data(), static_cast<int>(s.trnsAlpha.size()), nullptr);
  if (s.trnsColour) {
    png_color_16 c = s.trns;
    png_set_tRNS(png, info, nullptr, 0, &c);
  }
  png_write_info(png, info);
  // For example, a 3x2 8-bit RGB image has 18 data bytes, which gives 9 bytes per row.
  const size_t rowBytes = s.data.size() / static_cast<size_t>(s.height);
  std::vector<png_bytep> rows(static_cast<size_t>(s.height));
  // png_write_image takes an array of non-const row pointers, so each pointer into the const data
  // is cast.
  for (int r = 0; r < s.height; ++r)
    rows[static_cast<size_t>(r)] = const_cast<png_bytep>(s.data.data() + rowBytes * static_cast<size_t>(r));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// An 8-bit RGB PNG from 0x00RRGGBB pixels.
inline std::vector<uint8_t> makeRgbPng(int w, int h, const std::vector<uint32_t>& px) {
  // PngSpec's defaults already give 8-bit RGB. Each pixel becomes three bytes in R, G, B order and
  // its top byte is dropped, so 0x00123456 gives 12 34 56.
  PngSpec s;
  s.width = w;
  s.height = h;
  for (uint32_t p : px) {
    s.data.push_back(static_cast<uint8_t>(p >> 16));
    s.data.push_back(static_cast<uint8_t>(p >> 8));
    s.data.push_back(static_cast<uint8_t>(p));
  }
  return makePng(s);
}

// Values are written little-endian, as BMP requires. put32 writes the low half first, so
// 0x11223344 becomes 44 33 22 11.
inline void put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

// A top-down 32-bit BMP with bit fields and an alpha mask from 0xAARRGGBB.
inline std::vector<uint8_t> makeBmp32(int w, int h, const std::vector<uint32_t>& px) {
  std::vector<uint8_t> v;
  // The 40-byte basic info header plus four 4-byte channel masks gives 56. The pixels start after
  // the 14-byte file header, at offset 70.
  const uint32_t header = 56, offset = 14 + header;
  v.push_back('B');
  v.push_back('M');
  put32(v, offset + static_cast<uint32_t>(w * h * 4));
  put32(v, 0);
  put32(v, offset);
  put32(v, header);
  put32(v, static_cast<uint32_t>(w));
  // A negative height marks the rows as top-down, so px can be written in order.
  put32(v, static_cast<uint32_t>(-h));  // top-down
  put16(v, 1);
  put16(v, 32);
  put32(v, 3);  // bit fields
  put32(v, static_cast<uint32_t>(w * h * 4));
  put32(v, 2835);
  put32(v, 2835);
  put32(v, 0);
  put32(v, 0);
  // These masks pick red, green, blue and alpha out of each little-endian 0xAARRGGBB word.
  put32(v, 0x00FF0000);
  put32(v, 0x0000FF00);
  put32(v, 0x000000FF);
  put32(v, 0xFF000000);
  // No padding is needed, because a 32-bit row is always a multiple of four bytes.
  for (uint32_t p : px) put32(v, p);
  return v;
}

// A bottom-up 24-bit BMP from 0x00RRGGBB (rows padded to four bytes).
inline std::vector<uint8_t> makeBmp24(int w, int h, const std::vector<uint32_t>& px) {
  std::vector<uint8_t> v;
  // Rounds 3*w up to a multiple of four. For example, w=3 gives 9 bytes, padded to 12.
  const uint32_t rowBytes = static_cast<uint32_t>((w * 3 + 3) & ~3);
  const uint32_t offset = 14 + 40;
  v.push_back('B');
  v.push_back('M');
  put32(v, offset + rowBytes * static_cast<uint32_t>(h));
  put32(v, 0);
  put32(v, offset);
  put32(v, 40);
  put32(v, static_cast<uint32_t>(w));
  // A positive height means bottom-up rows, so the loop below writes the last row of px first.
  put32(v, static_cast<uint32_t>(h));
  put16(v, 1);
  put16(v, 24);
  put32(v, 0);
  put32(v, rowBytes * static_cast<uint32_t>(h));
  put32(v, 2835);
  put32(v, 2835);
  put32(v, 0);
  put32(v, 0);
  for (int r = h - 1; r >= 0; --r) {
    for (int c = 0; c < w; ++c) {
      const uint32_t p = px[static_cast<size_t>(r * w + c)];
      // The bytes of each pixel are stored in B, G, R order.
      v.push_back(static_cast<uint8_t>(p));
      v.push_back(static_cast<uint8_t>(p >> 8));
      v.push_back(static_cast<uint8_t>(p >> 16));
    }
    for (uint32_t k = static_cast<uint32_t>(w * 3); k < rowBytes; ++k) v.push_back(0);
  }
  return v;
}

// Builds a JPEG of one flat colour, reusing a single scanline buffer for every row. The
// progressive option switches to a progressive scan script before compression starts.
inline std::vector<uint8_t> makeJpeg(int w, int h, uint32_t rgb, bool progressive = false) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> line(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    line[static_cast<size_t>(3 * x)] = static_cast<uint8_t>(rgb >> 16);
    line[static_cast<size_t>(3 * x + 1)] = static_cast<uint8_t>(rgb >> 8);
    line[static_cast<size_t>(3 * x + 2)] = static_cast<uint8_t>(rgb);
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // The bytes are copied out of the library's memory destination before it is destroyed, and the
  // buffer is then released with free.
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

// Builds a 32-bit BMP and returns whatever the kit's memory image loader returns for it.
inline int loadBmp32(int w, int h, const std::vector<uint32_t>& px) {
  auto bytes = makeBmp32(w, h, px);
  return KitLoadImageFromMemory(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace testimg

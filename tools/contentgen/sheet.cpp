/*
 * Turns finished canvases into sheet pixels, and sheets into PNG bytes and files. place reads each
 * canvas pixel at the 50 % coverage line and passes opaque ones through safePixel, so only clear
 * pixels carry the key. encodePng counts distinct colours and fills a PngJob with either palette
 * indices or packed RGB rows. It then hands the job to runPng, which streams libpng's output into
 * memory. encodeSheetFile overwrites the first four bytes of that output, and writeFileAtomic
 * stores the result.
 */
#include "sheet.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace cg {

uint32_t safePixel(Col c) {
  // Clamps, then rounds to the nearest 8-bit step, so 0.5 becomes 128 (127.5 + 0.5) and values
  // outside 0..1 saturate.
  auto to8 = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  // Example: Col{0, 1, 0} gives r 0, g 255, b 0, which the check below moves to g 248, the pixel
  // 0x00F800.
  uint32_t r = to8(c.r), g = to8(c.g), b = to8(c.b);
  // Pure or nearly pure green would be read as transparent; pull the green
  // channel just below the danger line instead.
  if (r < 8 && g >= 252 && b < 8) g = 248;
  return (r << 16) | (g << 8) | b;
}

void place(Sheet& sheet, const Canvas& art, int x, int y, int w, int h) {
  // Only the overlap of the w x h window and the art is visited; put drops anything beyond the
  // sheet's edges, so a placement near a border is clipped rather than wrapped.
  for (int sy = 0; sy < h && sy < art.h(); ++sy)
    for (int sx = 0; sx < w && sx < art.w(); ++sx)
      sheet.put(x + sx, y + sy, art.alpha(sx, sy) >= 0.5f ? safePixel(art.colour(sx, sy)) : kKey);
}

namespace {
struct PngBuffer {
  std::vector<uint8_t> bytes;
};
// libpng's write callback: appends each chunk of output to the buffer that was given to
// png_set_write_fn.
void writeData(png_structp png, png_bytep data, png_size_t len) {
  auto* buf = static_cast<PngBuffer*>(png_get_io_ptr(png));
  buf->bytes.insert(buf->bytes.end(), data, data + len);
}
// Nothing is buffered outside the vector, so a flush has nothing to do.
void flushData(png_structp) {}

// Everything libpng needs, prepared before the setjmp so that nothing the
// error path reads lives in a register.
struct PngJob {
  int w = 0, h = 0;
  bool indexed = false;
  std::vector<png_color> palette;
  std::vector<uint8_t> rows;  // w (indexed) or 3 * w bytes per row
  PngBuffer out;
};

bool runPng(PngJob* job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by a longjmp back to this point; both structs are freed and the caller
  // gets false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &job->out, writeData, flushData);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, job->w, job->h, 8, job->indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (job->indexed) png_set_PLTE(png, info, job->palette.data(), static_cast<int>(job->palette.size()));
  png_write_info(png, info);
  // One byte per pixel for a palette index and three for RGB, matching how encodePng packs the
  // rows.
  const size_t stride = static_cast<size_t>(job->w) * (job->indexed ? 1 : 3);
  for (int y = 0; y < job->h; ++y) png_write_row(png, job->rows.data() + stride * static_cast<size_t>(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> encodePng(const Sheet& sheet) {
  std::map<uint32_t, int> palette;
  for (uint32_t c : sheet.px) {
    // Stops once 257 distinct colours are seen, because that already proves the sheet needs RGB.
    if (palette.size() > 256) break;
    palette.emplace(c, 0);
  }
  PngJob job;
  job.w = sheet.w;
  job.h = sheet.h;
  job.indexed = palette.size() <= 256;
  if (job.indexed) {
    int i = 0;
    // std::map iterates in ascending colour value, so the same pixels always give the same palette
    // order and the same file bytes.
    for (auto& [colour, index] : palette) {
      index = i++;
      job.palette.push_back(png_color{static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                                      static_cast<png_byte>(colour)});
    }
    job.rows.reserve(sheet.px.size());
    for (uint32_t c : sheet.px) job.rows.push_back(static_cast<uint8_t>(palette[c]));
  } else {
    job.rows.reserve(sheet.px.size() * 3);
    for (uint32_t c : sheet.px) {
      job.rows.push_back(static_cast<uint8_t>(c >> 16));
      job.rows.push_back(static_cast<uint8_t>(c >> 8));
      job.rows.push_back(static_cast<uint8_t>(c));
    }
  }
  // A libpng failure yields an empty vector.
  if (!runPng(&job)) return {};
  return std::move(job.out.bytes);
}

std::vector<uint8_t> encodeSheetFile(const Sheet& sheet, const uint8_t filler[4]) {
  std::vector<uint8_t> bytes = encodePng(sheet);
  // Only a buffer long enough to hold the PNG signature is changed; the empty result of a failed
  // encode stays empty.
  if (bytes.size() >= 8)
    for (int i = 0; i < 4; ++i) bytes[i] = filler[i];
  return bytes;
}

bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  // A short write and a failed close both count as failure, since buffered data may only reach the
  // disk at fclose.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  // The temporary file replaces the target only once it is complete; on any failure it is deleted
  // and the target is left as it was.
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace cg

// Picture decoders, all from a file image in memory: PNG through libpng with a
// read callback, JPEG through libjpeg, and uncompressed BMP read by hand.
// Damaged input of any kind gives false, never a crash or a read past the end.
#include <png.h>
#include <setjmp.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/image_store.h"

namespace kit {
namespace {

bool sizeAcceptable(uint64_t w, uint64_t h) {
  return w > 0 && h > 0 && w <= static_cast<uint64_t>(kMaxImageSide) && h <= static_cast<uint64_t>(kMaxImageSide) &&
         w * h <= static_cast<uint64_t>(kMaxImagePixels);
}

// ---------------------------------------------------------------------------
// PNG
// ---------------------------------------------------------------------------
// Everything that must survive a longjmp out of libpng lives on the heap,
// reached through a pointer that does not change after setjmp.
struct PngJob {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  RawVector<uint32_t> pixels;  // every row is written by the decoder
  std::vector<png_bytep> rows;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (n > job->size - job->pos) png_error(png, "truncated");
  std::memcpy(out, job->data + job->pos, n);
  job->pos += n;
}

void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out) {
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  std::unique_ptr<PngJob> job(new PngJob);
  job->data = data;
  job->size = size;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngJob* const jp = job.get();
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, jp, pngRead);
  // Damaged ancillary chunks are not worth losing a picture over; checksum
  // errors in image data still fail.
  png_set_crc_action(png, PNG_CRC_WARN_DISCARD, PNG_CRC_ERROR_QUIT);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (!sizeAcceptable(w, h)) png_error(png, "size");
  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // Everything becomes 8-bit BGRA in memory, which is 0xAARRGGBB as a
  // little-endian 32-bit word.
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "layout");
  jp->pixels.resize(static_cast<size_t>(w) * h);
  jp->rows.resize(h);
  for (png_uint_32 r = 0; r < h; ++r) jp->rows[r] = reinterpret_cast<png_bytep>(jp->pixels.data() + size_t{r} * w);
  png_read_image(png, jp->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  // BGRA bytes read as a native word are 0xAARRGGBB only on a little-endian
  // machine; swap them on any other.
  if constexpr (std::endian::native != std::endian::little) {
    for (uint32_t& p : job->pixels) p = __builtin_bswap32(p);
  }
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels = std::move(job->pixels);
  return true;
}

// ---------------------------------------------------------------------------
// JPEG
// ---------------------------------------------------------------------------
namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void jpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  longjmp(err->jump, 1);
}
void jpegMessage(j_common_ptr, int) {}

// The most libjpeg may use for its own work beside the decoded picture: a
// progressive picture of the largest accepted size keeps its coefficients,
// two bytes for each pixel of each of up to four components, plus a few
// megabytes of tables and row buffers. More (a damaged header) is refused.
constexpr long kMaxJpegWorkBytes = 8L * kMaxImagePixels + (8L << 20);

struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegError err;
  RawVector<uint32_t> pixels;
  std::vector<uint8_t> line;
};

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
  if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  if (size > 0xFFFFFFFFu) return false;
  std::unique_ptr<JpegJob> job(new JpegJob);
  JpegJob* const jp = job.get();
  jp->cinfo.err = jpeg_std_error(&jp->err.mgr);
  jp->err.mgr.error_exit = jpegErrorExit;
  jp->err.mgr.emit_message = jpegMessage;
  if (setjmp(jp->err.jump)) {
    jpeg_destroy_decompress(&jp->cinfo);
    return false;
  }
  jpeg_create_decompress(&jp->cinfo);
  jpeg_mem_src(&jp->cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&jp->cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&jp->cinfo);
    return false;
  }
  // The size is checked from the header, before the decoder sets anything
  // up: a progressive file keeps every coefficient of the picture in memory,
  // so a few hundred bytes claiming 30000x30000 would cost gigabytes.
  if (!sizeAcceptable(jp->cinfo.image_width, jp->cinfo.image_height)) {
    jpeg_destroy_decompress(&jp->cinfo);
    return false;
  }
  jp->cinfo.mem->max_memory_to_use = kMaxJpegWorkBytes;
  jp->cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&jp->cinfo);
  const uint32_t w = jp->cinfo.output_width, h = jp->cinfo.output_height;
  if (!sizeAcceptable(w, h) || jp->cinfo.output_components != 3) {
    jpeg_destroy_decompress(&jp->cinfo);
    return false;
  }
  jp->pixels.resize(static_cast<size_t>(w) * h);
  jp->line.resize(static_cast<size_t>(w) * 3);
  while (jp->cinfo.output_scanline < h) {
    const uint32_t r = jp->cinfo.output_scanline;
    JSAMPROW row = jp->line.data();
    if (jpeg_read_scanlines(&jp->cinfo, &row, 1) != 1) {
      // The data ran out: the rest stays clear black.
      std::fill(jp->pixels.begin() + static_cast<ptrdiff_t>(size_t{r} * w), jp->pixels.end(), 0u);
      break;
    }
    uint32_t* d = jp->pixels.data() + size_t{r} * w;
    for (uint32_t x = 0; x < w; ++x)
      d[x] = 0xFF000000u | (uint32_t{jp->line[3 * x]} << 16) | (uint32_t{jp->line[3 * x + 1]} << 8) |
             jp->line[3 * x + 2];
  }
  jpeg_abort_decompress(&jp->cinfo);
  jpeg_destroy_decompress(&jp->cinfo);
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels = std::move(jp->pixels);
  return true;
}

// ---------------------------------------------------------------------------
// BMP: 1, 4, 8 (palette), 16, 24 and 32 bits, uncompressed or with bit fields;
// bottom-up or top-down.
// ---------------------------------------------------------------------------
namespace {

uint32_t le32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Expands a masked field to 0..255.
struct Field {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  explicit Field(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1u)) ++shift;
    while (bits < 32 - shift && ((m >> (shift + bits)) & 1u)) ++bits;
  }
  uint32_t get(uint32_t v) const {
    if (!mask || bits == 0) return 0;
    uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return x >> (bits - 8);
    // Replicate the top bits downward so full scale maps to 255.
    uint32_t r = 0;
    int have = 0;
    while (have < 8) {
      r = (r << bits) | x;
      have += bits;
    }
    return r >> (have - 8);
  }
};

}  // namespace

bool decodeBmp(const uint8_t* data, size_t size, DecodedImage& out) {
  if (!data || size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixelOffset = le32(data + 10);
  const uint32_t headerSize = le32(data + 14);
  if (headerSize < 12 || 14 + uint64_t{headerSize} > size) return false;
  int64_t w, h;
  uint32_t bpp, compression = 0, paletteCount = 0;
  const uint8_t* hdr = data + 14;
  if (headerSize == 12) {  // the old core header
    w = le16(hdr + 4);
    h = static_cast<int16_t>(le16(hdr + 6));
    bpp = le16(hdr + 10);
  } else {
    if (headerSize < 40) return false;
    w = static_cast<int32_t>(le32(hdr + 4));
    h = static_cast<int32_t>(le32(hdr + 8));
    bpp = le16(hdr + 14);
    compression = le32(hdr + 16);
    paletteCount = le32(hdr + 32);
  }
  const bool topDown = h < 0;
  if (topDown) h = -h;
  if (w <= 0 || !sizeAcceptable(static_cast<uint64_t>(w), static_cast<uint64_t>(h))) return false;

  uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
  if (compression == 3 || compression == 6) {  // bit fields
    if (bpp != 16 && bpp != 32) return false;
    // The masks follow a 40-byte header, or sit inside a larger one.
    if (14 + 40 + 12 > size) return false;
    rMask = le32(hdr + 40);
    gMask = le32(hdr + 44);
    bMask = le32(hdr + 48);
    if ((headerSize >= 56 || compression == 6) && 14 + 40 + 16 <= size) aMask = le32(hdr + 52);
  } else if (compression != 0) {
    return false;  // run-length and embedded formats are not offered
  } else if (bpp == 16) {
    rMask = 0x7C00;
    gMask = 0x03E0;
    bMask = 0x001F;
  } else if (bpp == 32) {
    rMask = 0x00FF0000;
    gMask = 0x0000FF00;
    bMask = 0x000000FF;
  }

  std::vector<uint32_t> palette;
  if (bpp == 1 || bpp == 4 || bpp == 8) {
    const uint32_t maxEntries = 1u << bpp;
    uint32_t count = paletteCount == 0 || paletteCount > maxEntries ? maxEntries : paletteCount;
    const uint32_t entry = headerSize == 12 ? 3 : 4;
    const uint64_t palStart = 14 + uint64_t{headerSize};
    // A short palette is read as far as the file holds it.
    const uint64_t room = size > palStart ? (size - palStart) / entry : 0;
    if (room < count) count = static_cast<uint32_t>(room);
    palette.assign(maxEntries, 0xFF000000u);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = data + palStart + uint64_t{i} * entry;
      palette[i] = 0xFF000000u | uint32_t{e[2]} << 16 | uint32_t{e[1]} << 8 | e[0];
    }
  } else if (bpp != 16 && bpp != 24 && bpp != 32) {
    return false;
  }

  const uint64_t rowBytes = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
  if (pixelOffset > size || rowBytes * static_cast<uint64_t>(h) > size - pixelOffset) return false;
  const Field fr(rMask), fg(gMask), fb(bMask), fa(aMask);
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels.resize(static_cast<size_t>(w * h));  // every pixel is written below
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = data + pixelOffset + rowBytes * static_cast<uint64_t>(topDown ? y : h - 1 - y);
    uint32_t* d = out.pixels.data() + y * w;
    for (int64_t x = 0; x < w; ++x) {
      uint32_t p;
      switch (bpp) {
        case 1: p = palette[(row[x >> 3] >> (7 - (x & 7))) & 1u]; break;
        case 4: p = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15u]; break;
        case 8: p = palette[row[x]]; break;
        case 24: p = 0xFF000000u | uint32_t{row[3 * x + 2]} << 16 | uint32_t{row[3 * x + 1]} << 8 | row[3 * x]; break;
        default: {
          const uint32_t v = bpp == 16 ? le16(row + 2 * x) : le32(row + 4 * x);
          const uint32_t a = aMask ? fa.get(v) : 255u;
          p = a << 24 | fr.get(v) << 16 | fg.get(v) << 8 | fb.get(v);
        }
      }
      d[x] = p;
    }
  }
  return true;
}

bool decodeImage(const uint8_t* data, size_t size, DecodedImage& out) {
  if (!data || size < 4) return false;
  if (data[0] == 0x89 && data[1] == 'P') return decodePng(data, size, out);
  if (data[0] == 0xFF && data[1] == 0xD8) return decodeJpeg(data, size, out);
  if (data[0] == 'B' && data[1] == 'M') return decodeBmp(data, size, out);
  return false;
}

}  // namespace kit

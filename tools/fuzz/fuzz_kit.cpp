/*
 * Sets up the per-process environment that the fuzz targets share, and writes inputs into it.
 * Start, guarded by the host pointer, creates a unique temporary folder, registers its removal at
 * exit, makes it the working directory and opens the kit; WriteFile then puts each input where the
 * loaders look.
 */
#include "fuzz_kit.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/headless_host.h"
#include "platform/kit.h"

namespace fuzzkit {
namespace {

kit::HeadlessHost* host = nullptr;
std::filesystem::path scratch;

void RemoveScratch() {
  std::error_code ec;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
}

}  // namespace

void Start() {
  if (host) return;
  std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX inside the string's own buffer, so afterwards tmpl holds the
  // created folder's name.
  if (!mkdtemp(tmpl.data())) std::abort();
  scratch = tmpl;
  std::atexit(RemoveScratch);
  std::filesystem::current_path(scratch);
  std::filesystem::create_directories(scratch / "dat");
  std::filesystem::create_directories(scratch / "replay");
  host = new kit::HeadlessHost();
  kit::setHost(host);
  KitSetScreenMode(640, 480, 32, -1);
  ChangeWindowMode(1);
  // Every later input depends on an open kit, so the process stops here if it cannot open.
  if (KitInit() != 0) std::abort();
}

bool WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return false;
  // An empty input skips fwrite, so the data pointer is never used, and the file is still created
  // empty.
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace fuzzkit

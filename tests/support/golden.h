// Golden pictures: a presented 640x480 frame compared pixel-exact with a PNG
// kept beside the test. VELMORA_UPDATE_GOLDEN=1 writes the PNGs instead (look
// at them before committing).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "platform/image_store.h"

namespace golden {

// The PNG path for a fixture name under tests/<folder>/fixtures/.
inline std::string Path(const std::string& folder, const std::string& name) {
  return std::string(VELMORA_SOURCE_DIR) + "/tests/" + folder + "/fixtures/" + name + ".png";
}

inline bool Updating() { return std::getenv("VELMORA_UPDATE_GOLDEN") != nullptr; }

// Compares (or, when updating, writes) the frame; the result says where the
// first difference lies.
inline ::testing::AssertionResult Matches(const std::vector<uint32_t>& frame, const std::string& path) {
  if (frame.size() != 640u * 480u) return ::testing::AssertionFailure() << "no frame presented";
  if (Updating()) {
    if (!kit::HeadlessHost::writePng(path, frame)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  kit::DecodedImage want;
  if (!kit::decodePng(bytes.data(), bytes.size(), want) || want.width != 640 || want.height != 480) {
    return ::testing::AssertionFailure() << "cannot read " << path;
  }
  int differing = 0, first = -1;
  for (size_t i = 0; i < frame.size(); ++i) {
    if ((frame[i] & 0xFFFFFF) != (want.pixels[i] & 0xFFFFFF)) {
      if (first < 0) first = static_cast<int>(i);
      ++differing;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << ": " << differing << " pixels differ, first at ("
                                       << first % 640 << ", " << first / 640 << ")";
}

}  // namespace golden

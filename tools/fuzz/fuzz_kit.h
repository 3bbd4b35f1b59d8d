// Shared by the fuzz targets: the kit opened once on the headless host (no
// window, no sound device, a virtual clock), a scratch folder to work in, and
// the input written out as a file for the loaders that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzkit {

// Opens the kit on a headless host and makes a fresh scratch folder the
// working directory (with dat/ and replay/ in it); once per process. The
// game's loaders take names relative to the working directory, so the
// corpus and artifact paths given to a target must be absolute.
void Start();
// Writes the bytes to `name` (relative to the scratch folder); false when
// the file cannot be written.
bool WriteFile(const std::string& name, const uint8_t* data, size_t size);

}  // namespace fuzzkit

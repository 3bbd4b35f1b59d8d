// Whole files read into memory, for the kit's loaders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kit_internal.h"

namespace kit {

bool readWholeFile(const char* name, size_t limit, RawVector<uint8_t>* out) {
  if (!name || !*name || !out) return false;
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Only a plain file has a size to check before reading; a pipe or a device
  // could go on for ever.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<uint64_t>(st.st_size) <= limit;
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (ok && got < out->size()) {
      const ssize_t n = ::read(fd, out->data() + got, out->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;  // an error, or the file shrank while read
      else got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  if (!ok) out->clear();
  return ok;
}

RawVector<uint8_t>& fileScratch() {
  static RawVector<uint8_t> scratch;
  return scratch;
}

void releaseFileScratch() {
  RawVector<uint8_t>& s = fileScratch();
  s.clear();
  s.shrink_to_fit();
}

}  // namespace kit

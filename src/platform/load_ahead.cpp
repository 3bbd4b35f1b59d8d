#include "platform/load_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/kit_internal.h"

namespace kit {

namespace {

// Files larger than this are left to the load itself (which refuses them:
// both loaders stop at the same size).
constexpr size_t kMaxAheadFileBytes = size_t{16} << 20;

// At most this many worker threads.
constexpr unsigned kMaxWorkers = 4;

struct Job {
  enum class Kind { Image, Sound };
  Kind kind = Kind::Image;
  std::string name;
  std::vector<uint8_t> head;
  ColourKey key;  // pictures

  // Written by the worker before `done` is set under the lock.
  RawVector<uint8_t> bytes;  // the file as read, head in place, unless the sound keeps it
  bool decoded = false;
  DecodedImage image;
  std::unique_ptr<Voice> sound;

  // The file as read (empty if it could not be read).
  const RawVector<uint8_t>& read() const { return bytes.empty() && sound ? sound->clip.bytes : bytes; }

  bool done = false;  // under the lock
};

void readAndDecode(Job& job) {
  RawVector<uint8_t> bytes;
  if (!readWholeFile(job.name.c_str(), kMaxAheadFileBytes, &bytes) || bytes.size() < job.head.size()) return;
  std::copy(job.head.begin(), job.head.end(), bytes.begin());
  if (job.kind == Job::Kind::Image) {
    job.decoded = decodeImage(bytes.data(), bytes.size(), job.image);
    if (job.decoded) applyColourKey(job.image, job.key);
  } else {
    job.sound = decodeWholeSound(bytes);  // a WAV sound takes the bytes over
    job.decoded = job.sound != nullptr;
  }
  job.bytes = std::move(bytes);
}

void runJob(Job& job) {
  try {
    readAndDecode(job);
  } catch (const std::bad_alloc&) {
    // Left unread: the load itself then does the work, as it would have.
    job.bytes.clear();
    job.sound.reset();
  }
}

// Workers start with the first file named and end once the queue is empty,
// so that none is left idling through the game.
class Workers {
 public:
  ~Workers() { shutdown(); }

  void add(std::unique_ptr<Job> job) {
    std::unique_lock<std::mutex> hold(lock_);
    if (active_ == 0) {
      // Every worker of an earlier batch has left its loop.
      for (std::thread& t : threads_) t.join();
      threads_.clear();
    }
    if (active_ < workerCount()) {
      try {
        threads_.emplace_back([this] { work(); });
        ++active_;
      } catch (const std::system_error&) {
        // No more threads: the workers there are carry on.
      }
    }
    if (active_ == 0) return;  // and without one the loads do all the work
    queue_.push_back(job.get());
    named_.push_back(std::move(job));
  }

  // The first named job of this kind that `matches` (given the job once it
  // is done), taken out of the list, or null.
  template <class Match>
  std::unique_ptr<Job> take(Job::Kind kind, Match&& matches) {
    std::unique_lock<std::mutex> hold(lock_);
    for (size_t i = 0; i < named_.size(); ++i) {
      Job* job = named_[i].get();
      if (job->kind != kind) continue;
      // A queued job always has a worker that will come to it.
      finished_.wait(hold, [job] { return job->done; });
      if (job->read().empty() || !matches(*job)) continue;
      std::unique_ptr<Job> taken = std::move(named_[i]);
      named_.erase(named_.begin() + static_cast<ptrdiff_t>(i));
      return taken;
    }
    return nullptr;
  }

  void shutdown() {
    std::vector<std::thread> threads;
    {
      std::unique_lock<std::mutex> hold(lock_);
      queue_.clear();  // the workers finish the files under way and leave
      threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
    std::unique_lock<std::mutex> hold(lock_);
    named_.clear();
  }

 private:
  // The decoding is bound by memory as much as by the processor (a fresh
  // page costs a fault on first touch), and the game's thread and the
  // window's set-up need a processor of their own.
  static unsigned workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxWorkers);
  }

  void work() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!queue_.empty()) {
      Job* job = queue_.front();
      queue_.pop_front();
      hold.unlock();
      runJob(*job);
      hold.lock();
      job->done = true;
      finished_.notify_all();
    }
    --active_;
  }

  std::mutex lock_;
  std::condition_variable finished_;
  std::deque<Job*> queue_;                   // not started yet, in naming order
  std::vector<std::unique_ptr<Job>> named_;  // not taken yet, in naming order
  std::vector<std::thread> threads_;
  unsigned active_ = 0;  // workers still in their loop
};

Workers& workers() {
  static Workers w;
  return w;
}

std::unique_ptr<Job> newJob(Job::Kind kind, const char* name) {
  auto job = std::make_unique<Job>();
  job->kind = kind;
  job->name = name;
  return job;
}

}  // namespace

void loadImageAhead(const char* name, const uint8_t* head, size_t headSize, ColourKey key) {
  if (!name || !*name) return;
  std::unique_ptr<Job> job = newJob(Job::Kind::Image, name);
  if (head && headSize > 0) job->head.assign(head, head + headSize);
  job->key = key;
  workers().add(std::move(job));
}

void loadSoundAhead(const char* name) {
  if (name && *name) workers().add(newJob(Job::Kind::Sound, name));
}

namespace {

// True when the file holds exactly these bytes.
bool fileHolds(const char* name, const RawVector<uint8_t>& bytes) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) == bytes.size();
  uint8_t piece[64 * 1024];
  size_t at = 0;
  while (same) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) same = false;
    if (n <= 0) break;
    const size_t got = static_cast<size_t>(n);
    same = got <= bytes.size() - at && std::memcmp(piece, bytes.data() + at, got) == 0;
    at += got;
  }
  ::close(fd);
  return same && at == bytes.size();
}

template <class T>
AheadResult handOver(std::unique_ptr<Job> job, T Job::*result, T* out) {
  if (!job) return AheadResult::None;
  if (!job->decoded) return AheadResult::Failed;
  *out = std::move((*job).*result);
  return AheadResult::Decoded;
}

}  // namespace

AheadResult takeImageAhead(const uint8_t* data, size_t size, ColourKey key, DecodedImage* out) {
  return handOver(workers().take(Job::Kind::Image,
                                 [&](const Job& job) {
                                   const RawVector<uint8_t>& read = job.read();
                                   return job.key == key && read.size() == size &&
                                          std::memcmp(read.data(), data, size) == 0;
                                 }),
                  &Job::image, out);
}

AheadResult takeSoundAhead(const char* name, std::unique_ptr<Voice>* out) {
  if (!name) return AheadResult::None;
  return handOver(workers().take(Job::Kind::Sound,
                                 [&](const Job& job) { return job.name == name && fileHolds(name, job.read()); }),
                  &Job::sound, out);
}

void loadAheadShutdown() { workers().shutdown(); }

}  // namespace kit

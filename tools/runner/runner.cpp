// Runs the game under the headless host: virtual clock, scripted input, no
// window. How tests, benchmarks and people check the game without a display.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/headless_host.h"
#include "platform/kit.h"
#include "shell/startup.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: tolbrisk-headless [options]\n"
               "  --dir DIR            run in DIR (default: here if dat/ exists, else the game folder)\n"
               "  --first-run ANSWER   answer to the first-run question: yes, no or cancel (default no)\n"
               "  --input FILE         input script: lines 'FRAME BITS [PAD2 PAD3 PAD4 [MX MY MB]]',\n"
               "                       numbers decimal or 0x hex; each holds from its frame on\n"
               "  --frames N           end the run after N frames (by closing the window)\n"
               "  --close-at N         close the window at frame N\n"
               "  --lose-focus N       the first N pumps see the window inactive\n"
               "  --dump N:FILE.png    write the picture presented at frame N (repeatable)\n"
               "  --dump-last FILE.png write the last picture presented\n"
               "Frames are counted by presents and vertical-blank waits.\n");
}

bool IsDirectory(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool ParseInt(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 0);
  return !s.empty() && end && *end == '\0';
}

bool LoadScript(const std::string& path, kit::HeadlessHost& host) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::string f;
    long long v[8] = {};
    int n = 0;
    while (fields >> f) {
      if (n == 8 || !ParseInt(f, v[n])) {
        std::fprintf(stderr, "%s:%d: bad field '%s'\n", path.c_str(), lineNo, f.c_str());
        return false;
      }
      ++n;
    }
    if (n == 0) continue;
    if (n == 1 || v[0] < 0) {
      std::fprintf(stderr, "%s:%d: expected FRAME BITS\n", path.c_str(), lineNo);
      return false;
    }
    kit::InputState s;
    s.keyboard = static_cast<uint32_t>(v[1]);
    for (int p = 0; p < 3; ++p) s.pads[p + 1] = static_cast<uint32_t>(v[2 + p]);
    s.mouseX = static_cast<int>(v[5]);
    s.mouseY = static_cast<int>(v[6]);
    s.mouseButtons = static_cast<int>(v[7]);
    host.scriptInput(static_cast<int>(v[0]), s);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  std::string firstRun = "no";
  std::string input;
  std::string dumpLast;
  long long frames = -1, closeAt = -1, loseFocus = 0;
  std::map<int, std::string> dumps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--dir" && value(dir)) continue;
    if (a == "--first-run" && value(firstRun) && (firstRun == "yes" || firstRun == "no" || firstRun == "cancel")) continue;
    if (a == "--input" && value(input)) continue;
    if (a == "--frames" && value(v) && ParseInt(v, frames) && frames >= 0) continue;
    if (a == "--close-at" && value(v) && ParseInt(v, closeAt) && closeAt >= 0) continue;
    if (a == "--lose-focus" && value(v) && ParseInt(v, loseFocus) && loseFocus >= 0) continue;
    if (a == "--dump-last" && value(dumpLast)) continue;
    if (a == "--dump" && value(v)) {
      const size_t colon = v.find(':');
      if (colon != std::string::npos && ParseInt(v.substr(0, colon), n) && n >= 0 && colon + 1 < v.size()) {
        dumps[static_cast<int>(n)] = v.substr(colon + 1);
        continue;
      }
    }
    Usage();
    return 2;
  }

  if (dir.empty() && !IsDirectory("dat")) dir = VELMORA_GAME_DIR;
  if (!dir.empty() && chdir(dir.c_str()) != 0) {
    std::perror(dir.c_str());
    return 2;
  }

  kit::HeadlessHost host;
  if (!input.empty() && !LoadScript(input, host)) return 2;
  if (firstRun == "yes") host.queueAnswer(kit::MessageAnswer::Yes);
  if (firstRun == "no") host.queueAnswer(kit::MessageAnswer::No);
  if (firstRun == "cancel") host.queueAnswer(kit::MessageAnswer::Cancel);
  long long end = -1;
  if (frames >= 0) end = frames;
  if (closeAt >= 0 && (end < 0 || closeAt < end)) end = closeAt;
  if (end >= 0) host.closeAtFrame(static_cast<int>(end));
  if (loseFocus > 0) host.loseFocusForPumps(static_cast<int>(loseFocus));
  for (const auto& d : dumps) host.keepFrame(d.first);

  kit::setHost(&host);
  const int result = WinMain();
  kit::setHost(nullptr);

  int failures = 0;
  for (const auto& d : dumps) {
    auto it = host.keptFrames().find(d.first);
    if (it == host.keptFrames().end()) {
      std::fprintf(stderr, "frame %d was never presented\n", d.first);
      ++failures;
    } else if (!kit::HeadlessHost::writePng(d.second, it->second)) {
      std::fprintf(stderr, "cannot write %s\n", d.second.c_str());
      ++failures;
    }
  }
  if (!dumpLast.empty() && !kit::HeadlessHost::writePng(dumpLast, host.lastFrame())) {
    std::fprintf(stderr, "cannot write %s\n", dumpLast.c_str());
    ++failures;
  }
  std::printf("frames: %d (presents %d, vertical blanks %d)\n", host.frameCount(), host.presents(),
              host.vblankWaits());
  if (host.relaunchRequested()) std::printf("restart requested\n");
  std::printf("result: %d\n", result);
  if (failures > 0) return 2;
  return result;
}

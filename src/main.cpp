/*
 * Reads the command line, then runs the SDL host with either the editor or the game as its entry
 * point. Help prints the usage and exits 0; an unknown argument prints it to stderr and exits 2.
 */
#include <cstdio>
#include <cstring>

#include "platform/sdl_host.h"
#include "shell/startup.h"

namespace {

const char kUsage[] =
    "usage: tolbrisk [--help] [--editor]\n"
    "Starts the game. Settings and progress are kept in vkconfig.cfg beside the game's dat/ folder.\n"
    "--editor opens the map editor (which no menu opens) instead of the logo and the title.\n"
    "SDL_VIDEODRIVER picks a video driver; one that shows nothing is used only when named there.\n";

}  // namespace

int main(int argc, char** argv) {
  bool editor = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--editor") == 0) {
      editor = true;
      continue;
    }
    // Arguments are checked in order, so an unknown one placed before --help ends the run first.
    std::fprintf(stderr, "tolbrisk: unknown argument '%s'\n%s", argv[i], kUsage);
    return 2;
  }
  // The host gets the full argv, flags included.
  return kit::RunWithSdlHost(argc, argv, editor ? &EditorMain : &WinMain);
}

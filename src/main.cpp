#include "platform/sdl_host.h"
#include "shell/startup.h"

int main(int argc, char** argv) { return kit::RunWithSdlHost(argc, argv, &WinMain); }

// Runs the game on the SDL host: a real window, real time, real devices.
#pragma once

namespace kit {

// Binds an SDL host to the kit, runs entry() and returns its result as the
// process result. When the game asked for a restart, the running program is
// started again in place of this process (same arguments).
int RunWithSdlHost(int argc, char** argv, int (*entry)());

}  // namespace kit

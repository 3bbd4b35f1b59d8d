#include "platform/winapi.h"

#include <cstring>

#include "platform/kit_internal.h"

int MessageBoxA(int /*owner*/, const char* text, const char* caption, int type) {
  if (!kit::hasHost()) return (type & 0xF) == MB_YESNOCANCEL ? IDNO : IDOK;
  const bool question = (type & 0xF) == MB_YESNOCANCEL;
  const kit::MessageAnswer a = kit::host().messageBox(
      text, caption, question ? kit::MessageButtons::YesNoCancel : kit::MessageButtons::Ok);
  switch (a) {
    case kit::MessageAnswer::Yes: return IDYES;
    case kit::MessageAnswer::No: return IDNO;
    case kit::MessageAnswer::Cancel: return IDCANCEL;
    default: return IDOK;
  }
}

void PostQuitMessage(int) {}

int WinExec(const char* commandLine, int) {
  // The restart runs the program itself (the host knows where it is), so the
  // name is only checked, never searched for.
  if (!commandLine || std::strcmp(commandLine, "tolbrisk.exe") != 0 || !kit::hasHost()) return 0;
  kit::host().requestRelaunch();
  return 33;  // greater than 31: started
}

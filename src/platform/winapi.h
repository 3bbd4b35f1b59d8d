// The few Windows calls the game makes itself, on this machine's terms.
#pragma once

enum : int {
  MB_OK = 0x0,
  MB_YESNOCANCEL = 0x3,
  MB_ICONERROR = 0x10,
  MB_TOPMOST = 0x40000,
  IDOK = 1,
  IDCANCEL = 2,
  IDYES = 6,
  IDNO = 7,
  SW_SHOWNORMAL = 1,
};

// A modal box; owner is KitMainWindow() (0 before the window exists). UTF-8.
int MessageBoxA(int owner, const char* text, const char* caption, int type);
// The first-run question was cancelled: nothing more to do than remember it.
void PostQuitMessage(int code);
// Starts the program again once the kit has shut down. Only the game's own
// executable can be started; any other name is refused (returns 0).
int WinExec(const char* commandLine, int show);

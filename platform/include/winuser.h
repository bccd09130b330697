// Windows, messages and user-interface resources.
#pragma once

#include "windef.h"
#include "winres.h"

#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName);
HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);

#define FindWindow FindWindowW
#define LoadIcon LoadIconW

#define WM_ACTIVATE 0x0006
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113

#define BN_CLICKED 0

#pragma once

// The programs, windows and events the supervisor works with.
#define NAVIGATOR_EXE_NAME _T("Pelorin.exe")
#define NAVIGATOR_PATH _T("\\ResidentFlash\\Pelorin\\program\\Pelorin.exe")
#define PRIMARY_PATH _T("\\SDMMC\\AerivoData\\Aerivo.exe")
#define SHELL_PATH _T("\\Windows\\explorer.exe")
#define PRIMARY_WINDOW_CLASS _T("AerivoMain")
#define KEYPAD_EVENT_NAME _T("__QZ_KEYPAD_EVENT__")
#define POWER_OFF_EVENT_NAME _T("__PowerOffRepEvent__")

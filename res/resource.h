// Resource ids of Trelvane.rc, shared by the resource script and the code.
//
#define IDD_LAUNCHER_DIALOG             102
// The tests name these ids by number, not by name: LoadIconW is expected to be asked for 128 at
// start-up, so a number changed here must be changed there as well.
#define IDR_MAINFRAME                   128
#define IDS_POWER_OFF                   129
#define IDB_POWER                       140
#define IDB_CANCEL                      141
#define IDB_BLUETOOTH                   142
#define IDB_LOCKED                      143
#define IDB_UNLOCKED                    144
#define IDB_NAV                         145
#define IDC_BTN_CANCEL                  1000
#define IDC_BTN_START_NAV               1001
#define IDC_BTN_BLUETOOTH               1002
#define IDC_BTN_LOCK                    1003
#define IDC_BTN_POWER_OFF               1004

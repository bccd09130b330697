#include "stdafx.h"

#include "LauncherDlg.h"

BEGIN_MESSAGE_MAP(LauncherDlg, CDialog)
ON_WM_ACTIVATE()
ON_WM_TIMER()
END_MESSAGE_MAP()

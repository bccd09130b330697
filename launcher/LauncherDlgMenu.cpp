#include "stdafx.h"

#include "LauncherDlg.h"

BEGIN_MESSAGE_MAP(LauncherDlg, CDialog)
END_MESSAGE_MAP()

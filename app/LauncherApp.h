#pragma once

// The supervisor's application: its start-up runs the supervisor dialog and ends.
class LauncherApp : public CWinApp {
public:
    LauncherApp();

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern LauncherApp theApp;

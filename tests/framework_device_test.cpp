// The dialog framework under a program of the test's own on the device, where the
// scripted world acts on it (keys, taps) or where the device keeps less than Windows does.
// The dialogs use the system's template 102 from its resources.
#include "support/BoundDialog.h"
#include "support/Sequence.h"
#include "support/TestProgram.h"

#include <afxwin.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::BoundDialog;
using testing_support::run_app;
using testing_support::TestApp;

// Handles clicks of 1001 itself and leaves IDOK and IDCANCEL to its base.
class CountingDialog : public CDialog {
public:
    CountingDialog() : CDialog(102) {}

    int m_nStartClicks = 0;

protected:
    afx_msg void OnBnClickedStart() { ++m_nStartClicks; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingDialog, CDialog)
ON_BN_CLICKED(1001, OnBnClickedStart)
END_MESSAGE_MAP()

TEST(Framework, DataExchangeSubclassesTheControlForTheDialogsLifetime) {
    INT_PTR result = 0;
    HWND bound_at_init = NULL;
    HWND bound_after = reinterpret_cast<HWND>(1);
    auto run = run_app("[[key]]\nat_ms = 100\nkey = \"escape\"\n", [&](TestApp&) {
        BoundDialog dlg(1000);
        result = dlg.DoModal();
        bound_at_init = dlg.m_hWndBoundAtInit;
        bound_after = dlg.m_button.m_hWnd;
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_NE(bound_at_init, nullptr);
    EXPECT_EQ(bound_after, nullptr) << "the object lets go of its window when it is destroyed";
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"GetDlgItem", "*, 1000", "0x", 0}, {"EndDialog", "*, 2", "TRUE", 100}}));
}

// A tap on 1001 runs the dialog's handler; a double tap on 1000 reports BN_DBLCLK, for which
// no entry exists; Enter raises IDOK, which the base map hands to OnOK.
TEST(Framework, CommandsGoThroughTheMessageMapChain) {
    INT_PTR result = 0;
    int clicks = 0;
    auto run = run_app(R"(
[[tap]]
at_ms = 100
control = 1001
[[tap]]
at_ms = 300
control = 1000
[[tap]]
at_ms = 500
control = 1000
[[key]]
at_ms = 800
key = "enter"
)",
                       [&](TestApp&) {
                           CountingDialog dlg;
                           result = dlg.DoModal();
                           clicks = dlg.m_nStartClicks;
                       });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"WM_COMMAND", "*, 1000, BN_SETFOCUS, *", "0", 0},
                      {"WM_COMMAND", "*, 1000, BN_KILLFOCUS, *", "0", 100},
                      {"WM_COMMAND", "*, 1001, BN_CLICKED, *", "1", 200},
                      {"WM_COMMAND", "*, 1000, BN_SETFOCUS, *", "0", 300},
                      {"WM_COMMAND", "*, 1000, BN_CLICKED, *", "0", 400},
                      {"WM_COMMAND", "*, 1000, BN_DBLCLK, *", "0", 500},
                      {"WM_COMMAND", "*, 1, BN_CLICKED, *", "1", 800},
                      {"WM_COMMAND", "*, 1000, BN_KILLFOCUS, *", "0", 800}}));
}

LRESULT CALLBACK IgnoringProcedure(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// A 32-bit build names the call after its 32-bit form.
constexpr const char* kSetWindowLong = sizeof(void*) == 8 ? "SetWindowLongPtrW" : "SetWindowLongW";

// The device keeps a window's procedure and nothing else of its window longs. A window that
// does not exist is refused with the error Windows gives for it; Wine answers as for another
// process's window, with error 5.
TEST(Framework, TheDeviceRefusesWindowLongsItDoesNotKeep) {
    auto run = run_app("", [&](TestApp&) {
        ::SetWindowLongPtrW(reinterpret_cast<HWND>(0x00012345), GWLP_WNDPROC,
                            reinterpret_cast<LONG_PTR>(&IgnoringProcedure));
        class Refusing : public CDialog {
        public:
            Refusing() : CDialog(102) {}
            BOOL OnInitDialog() override {
                ::SetWindowLongPtrW(m_hWnd, -16, 0);
                ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, 0);
                ::SetWindowLongPtrW(m_hWnd, -4711, reinterpret_cast<LONG_PTR>(&IgnoringProcedure));
                EndDialog(IDOK);
                return TRUE;
            }
        } refusing;
        refusing.DoModal();
    });
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{kSetWindowLong, "*12345, GWL*_WNDPROC, &", "0 (error 1400)", 0},
                      {kSetWindowLong, "*, GWL*_WNDPROC, &", "&", 0}, // the framework's own
                      {kSetWindowLong, "*, -16, NULL", "0 (error 87)", 0},
                      {kSetWindowLong, "*, GWL*_WNDPROC, NULL", "0 (error 87)", 0},
                      {kSetWindowLong, "*, -4711, &", "0 (error 87)", 0},
                      {kSetWindowLong, "*, GWL*_WNDPROC, &", "&", 0}})); // and given back
}

// Destroying the main window posts the quit message and clears the pointer; the start-up
// then ends with the parameter of the last message retrieved, here the Escape key's.
TEST(Framework, TheMainWindowsEndPostsQuitAndGivesTheExitCode) {
    CWnd* main_after = reinterpret_cast<CWnd*>(1);
    auto run = run_app("[[key]]\nat_ms = 100\nkey = \"escape\"\n", [&](TestApp& app) {
        CDialog dlg(102);
        app.m_pMainWnd = &dlg;
        dlg.DoModal();
        main_after = app.m_pMainWnd;
    });
    EXPECT_EQ(main_after, nullptr);
    EXPECT_TRUE(testing_support::matches_sequence(run.trace(),
                                                  {{"DestroyWindow", std::nullopt, "TRUE", 100},
                                                   {"PostQuitMessage", "0", std::nullopt, 100}}));
    EXPECT_EQ(run.result.outcome, platform::RunOutcome::Exited);
    EXPECT_EQ(run.result.exit_code, VK_ESCAPE);
}

// The value a button's procedure is handed out as, read by putting one of the program's own
// in its place and the button's back.
class ButtonProcedureDialog : public CDialog {
public:
    ButtonProcedureDialog() : CDialog(102) {}

    LONG_PTR m_nButtonProcedure = 0;

protected:
    BOOL OnInitDialog() override {
        HWND button = ::GetDlgItem(m_hWnd, 1000);
        m_nButtonProcedure = ::SetWindowLongPtrW(button, GWLP_WNDPROC,
                                                 reinterpret_cast<LONG_PTR>(&IgnoringProcedure));
        ::SetWindowLongPtrW(button, GWLP_WNDPROC, m_nButtonProcedure);
        EndDialog(IDOK);
        return TRUE;
    }
};

// Runs one after another in a process, each on a device of its own (made where the one before
// was), see the same: nothing handed out on one device is left for the next.
TEST(Framework, EachDeviceHandsOutItsProceduresAfresh) {
    std::vector<LONG_PTR> seen;
    for (int run = 0; run < 3; ++run) {
        ButtonProcedureDialog dlg;
        run_app("", [&](TestApp&) { dlg.DoModal(); });
        seen.push_back(dlg.m_nButtonProcedure);
    }
    EXPECT_NE(seen[0], 0);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
}

} // namespace

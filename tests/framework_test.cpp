// The dialog framework under a program of the test's own: data exchange, the message-map
// chain, the end of the main window and the exit code. The dialogs use the system's
// template 102 from its resources.
#include "support/Sequence.h"
#include "support/TestProgram.h"

#include <afxwin.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::run_app;
using testing_support::TestApp;

// Binds one control of the template to a button object.
class BoundDialog : public CDialog {
public:
    explicit BoundDialog(int nIDBound) : CDialog(102), m_nIDBound(nIDBound) {}

    CButton m_button;
    HWND m_hWndBoundAtInit = NULL;
    BOOL m_bBaseInitResult = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, m_nIDBound, m_button); }

    BOOL OnInitDialog() override {
        m_bBaseInitResult = CDialog::OnInitDialog();
        m_hWndBoundAtInit = m_button.m_hWnd;
        return m_bBaseInitResult;
    }

private:
    int m_nIDBound;
};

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

TEST(Framework, TheBoundObjectIsThePermanentObjectOfItsWindow) {
    bool permanent = false;
    run_app("[[key]]\nat_ms = 100\nkey = \"escape\"\n", [&](TestApp&) {
        class CheckingDialog : public BoundDialog {
        public:
            CheckingDialog() : BoundDialog(1000) {}
            bool m_bPermanent = false;

        protected:
            BOOL OnInitDialog() override {
                BOOL result = BoundDialog::OnInitDialog();
                m_bPermanent = CWnd::FromHandle(::GetDlgItem(m_hWnd, 1000)) == &m_button &&
                               CWnd::FromHandle(m_hWnd) == this;
                return result;
            }
        } dlg;
        dlg.DoModal();
        permanent = dlg.m_bPermanent;
    });
    EXPECT_TRUE(permanent);
}

TEST(Framework, AControlTheTemplateLacksEndsTheDialogWithMinusOne) {
    INT_PTR result = 0;
    BOOL base_result = TRUE;
    auto run = run_app("", [&](TestApp&) {
        BoundDialog dlg(4711);
        result = dlg.DoModal();
        base_result = dlg.m_bBaseInitResult;
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(base_result, FALSE);
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"GetDlgItem", "*, 4711", "NULL", 0}, {"EndDialog", "*, -1", "TRUE", 0}}));
    for (const auto& entry : run.trace())
        EXPECT_NE(entry.name, "GetMessageW") << "no modal loop runs for an ended dialog";
    EXPECT_EQ(run.result.outcome, platform::RunOutcome::Exited);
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

// The window wrappers act on the object's window: text, enabled state and icons.
class WrapperDialog : public CDialog {
public:
    WrapperDialog() : CDialog(102) {}

    CString m_strBefore;
    CString m_strAfter;
    int m_nLengthAfter = 0;
    BOOL m_bBluetoothEnabled = TRUE;
    BOOL m_bWasDisabled = TRUE;
    BOOL m_bLockEnabledAfter = TRUE;
    HICON m_hPreviousBig = reinterpret_cast<HICON>(1);
    HICON m_hReturnedBig = NULL;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CWnd* pLock = GetDlgItem(1003);
        pLock->GetWindowText(m_strBefore);
        pLock->SetWindowText(u"Bildschirm entspe.");
        pLock->GetWindowText(m_strAfter);
        m_nLengthAfter = pLock->GetWindowTextLength();
        m_bBluetoothEnabled = GetDlgItem(1002)->IsWindowEnabled();
        m_bWasDisabled = pLock->EnableWindow(FALSE);
        m_bLockEnabledAfter = pLock->IsWindowEnabled();
        HICON hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
        m_hPreviousBig = SetIcon(hIcon, TRUE);
        m_hReturnedBig = SetIcon(hIcon, TRUE);
        EndDialog(IDOK);
        return TRUE;
    }
};

TEST(Framework, TheWindowWrappersActOnTheObjectsWindow) {
    WrapperDialog dlg;
    auto run = run_app("", [&](TestApp&) { dlg.DoModal(); });
    EXPECT_TRUE(dlg.m_strBefore == u"Bildschirm sperren");
    EXPECT_TRUE(dlg.m_strAfter == u"Bildschirm entspe.");
    EXPECT_EQ(dlg.m_nLengthAfter, 18);
    EXPECT_FALSE(dlg.m_bBluetoothEnabled);
    EXPECT_FALSE(dlg.m_bWasDisabled);
    EXPECT_FALSE(dlg.m_bLockEnabledAfter);
    EXPECT_EQ(dlg.m_hPreviousBig, nullptr);
    EXPECT_NE(dlg.m_hReturnedBig, nullptr);
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"WM_ENABLE", "*, FALSE", std::nullopt, 0},
                      {"SendMessageW", "*, WM_SETICON, 0x00000001, 0x*", "0", 0},
                      {"SendMessageW", "*, WM_SETICON, 0x00000001, 0x*", std::nullopt, 0}}));
}

// A procedure of the test's own in front of the button class: what it does not handle it
// passes on to the procedure it replaced.
WNDPROC g_previous_button_procedure = nullptr;
int g_messages_seen = 0;

LRESULT CALLBACK CountingProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++g_messages_seen;
    return ::CallWindowProcW(g_previous_button_procedure, hWnd, message, wParam, lParam);
}

class ProcedureDialog : public CDialog {
public:
    ProcedureDialog() : CDialog(102) {}

    HWND m_hWndSelf = NULL;
    HWND m_hWndParentOfButton = NULL;
    HWND m_hWndParentOfDialog = reinterpret_cast<HWND>(1);
    int m_nLengthThroughOwn = 0;
    int m_nLengthThroughPrevious = 0;
    int m_nSeenAfterRestoring = 0;
    LONG_PTR m_nRestoredReturned = 0;

protected:
    BOOL OnInitDialog() override {
        HWND button = ::GetDlgItem(m_hWnd, 1000);
        m_hWndSelf = m_hWnd;
        m_hWndParentOfButton = ::GetParent(button);
        m_hWndParentOfDialog = ::GetParent(m_hWnd);
        g_messages_seen = 0;
        g_previous_button_procedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProcedure)));
        m_nLengthThroughOwn = ::GetWindowTextLengthW(button);
        m_nLengthThroughPrevious = static_cast<int>(
            ::CallWindowProcW(g_previous_button_procedure, button, WM_GETTEXTLENGTH, 0, 0));
        m_nRestoredReturned = ::SetWindowLongPtrW(
            button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous_button_procedure));
        m_nSeenAfterRestoring = g_messages_seen;
        ::GetWindowTextLengthW(button);
        EndDialog(IDOK);
        return TRUE;
    }
};

TEST(Framework, AWindowProcedureReplacedWithSetWindowLongPtrChainsToTheOneBefore) {
    ProcedureDialog dlg;
    auto run = run_app("", [&](TestApp&) { dlg.DoModal(); });
    EXPECT_NE(dlg.m_hWndSelf, nullptr);
    EXPECT_EQ(dlg.m_hWndParentOfButton, dlg.m_hWndSelf);
    EXPECT_EQ(dlg.m_hWndParentOfDialog, nullptr);
    EXPECT_EQ(dlg.m_nLengthThroughOwn, 9) << "\"Abbrechen\", through the button class";
    EXPECT_EQ(dlg.m_nLengthThroughPrevious, 9);
    EXPECT_EQ(dlg.m_nRestoredReturned, reinterpret_cast<LONG_PTR>(&CountingProcedure));
    EXPECT_EQ(dlg.m_nSeenAfterRestoring, 1) << "only the message sent while it was in front";
    EXPECT_EQ(g_messages_seen, 1);
}

// A 32-bit build names the call after its 32-bit form.
constexpr const char* kSetWindowLong = sizeof(void*) == 8 ? "SetWindowLongPtrW" : "SetWindowLongW";

TEST(Framework, WindowProcedureCallsRefuseWhatTheyCannotDo) {
    auto run = run_app("", [&](TestApp&) {
        HWND nowhere = reinterpret_cast<HWND>(0x00012345);
        ::GetParent(nowhere);
        ::SetWindowLongPtrW(nowhere, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProcedure));
        class Refusing : public CDialog {
        public:
            Refusing() : CDialog(102) {}
            BOOL OnInitDialog() override {
                ::SetWindowLongPtrW(m_hWnd, -16, 0);
                ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, 0);
                EndDialog(IDOK);
                return TRUE;
            }
        } refusing;
        refusing.DoModal();
    });
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"GetParent", "*12345", "NULL (error 1400)", 0},
                      {kSetWindowLong, "*12345, GWL*_WNDPROC, &", "0 (error 1400)", 0},
                      {kSetWindowLong, "*, GWL*_WNDPROC, &", "&", 0}, // the framework's own
                      {kSetWindowLong, "*, -16, NULL", "0 (error 87)", 0},
                      {kSetWindowLong, "*, GWL*_WNDPROC, NULL", "0 (error 87)", 0},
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

} // namespace

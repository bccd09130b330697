// The dialog framework under a program of the test's own, on either back end: data
// exchange, the window wrappers, window procedures and how calls on a window that does not
// exist fail. Every dialog here ends itself, as nothing outside acts on it. The dialogs
// use the system's template 102 from its resources.
#include "support/BoundDialog.h"
#include "support/ProgramRun.h"
#include "support/Sequence.h"

#include <afxwin.h>

#include <gtest/gtest.h>

#include <array>

namespace {

using testing_support::BoundDialog;
using testing_support::run_program;
using testing_support::TestApp;

// Ends itself as soon as it is up, and checks that the bound object is its control's.
class SelfEndingBoundDialog : public BoundDialog {
public:
    SelfEndingBoundDialog() : BoundDialog(1000) {}

    bool m_bPermanent = false;

protected:
    BOOL OnInitDialog() override {
        BOOL result = BoundDialog::OnInitDialog();
        m_bPermanent = CWnd::FromHandle(::GetDlgItem(m_hWnd, 1000)) == &m_button &&
                       CWnd::FromHandle(m_hWnd) == this;
        EndDialog(IDOK);
        return result;
    }
};

TEST(Framework, TheBoundObjectIsThePermanentObjectOfItsWindowWhileTheDialogLives) {
    SelfEndingBoundDialog dlg;
    INT_PTR result = 0;
    auto run = run_program([&](TestApp&) { result = dlg.DoModal(); });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dlg.m_bPermanent);
    EXPECT_NE(dlg.m_hWndBoundAtInit, nullptr);
    EXPECT_EQ(dlg.m_button.m_hWnd, nullptr)
        << "the object lets go of its window when it is destroyed";
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"GetDlgItem", "*, 1000", "0x", std::nullopt}, // data exchange's
                      {"GetDlgItem", "*, 1000", "0x", std::nullopt}, // the check's
                      {"EndDialog", "*, 1", "TRUE", std::nullopt}}));
}

TEST(Framework, AControlTheTemplateLacksEndsTheDialogWithMinusOne) {
    INT_PTR result = 0;
    BOOL base_result = TRUE;
    auto run = run_program([&](TestApp&) {
        BoundDialog dlg(4711);
        result = dlg.DoModal();
        base_result = dlg.m_bBaseInitResult;
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(base_result, FALSE);
    EXPECT_TRUE(testing_support::matches_sequence(run.trace(),
                                                  {{"GetDlgItem", "*, 4711", "NULL", std::nullopt},
                                                   {"EndDialog", "*, -1", "TRUE", std::nullopt}}));
    for (const auto& entry : run.trace())
        EXPECT_NE(entry.name, "GetMessageW") << "no modal loop runs for an ended dialog";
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
    auto run = run_program([&](TestApp&) { dlg.DoModal(); });
    EXPECT_TRUE(dlg.m_strBefore == u"Bildschirm sperren");
    EXPECT_TRUE(dlg.m_strAfter == u"Bildschirm entspe.");
    EXPECT_EQ(dlg.m_nLengthAfter, 18);
    EXPECT_FALSE(dlg.m_bBluetoothEnabled);
    EXPECT_FALSE(dlg.m_bWasDisabled);
    EXPECT_FALSE(dlg.m_bLockEnabledAfter);
    EXPECT_EQ(dlg.m_hPreviousBig, nullptr);
    EXPECT_NE(dlg.m_hReturnedBig, nullptr);
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(),
        {{"WM_ENABLE", "*, FALSE", std::nullopt, std::nullopt},
         {"SendMessageW", "*, WM_SETICON, 0x00000001, 0x*", "0", std::nullopt},
         {"SendMessageW", "*, WM_SETICON, 0x00000001, 0x*", std::nullopt, std::nullopt}}));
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
    run_program([&](TestApp&) { dlg.DoModal(); });
    EXPECT_NE(dlg.m_hWndSelf, nullptr);
    EXPECT_EQ(dlg.m_hWndParentOfButton, dlg.m_hWndSelf);
    EXPECT_EQ(dlg.m_hWndParentOfDialog, nullptr);
    EXPECT_EQ(dlg.m_nLengthThroughOwn, 9) << "\"Abbrechen\", through the button class";
    EXPECT_EQ(dlg.m_nLengthThroughPrevious, 9);
    EXPECT_EQ(dlg.m_nRestoredReturned, reinterpret_cast<LONG_PTR>(&CountingProcedure));
    EXPECT_EQ(dlg.m_nSeenAfterRestoring, 1) << "only the message sent while it was in front";
    EXPECT_EQ(g_messages_seen, 1);
}

// Template 102's 125 x 159 units in its 12-point "MS Sans Serif" (Liberation Sans on both
// back ends: base units 9 x 17) are the client area, 281 x 338; the static edge makes the
// window 1 px larger all round. The lock button, 106 x 21 units at 9, 7, is 239 x 45 px.
class GeometryDialog : public CDialog {
public:
    GeometryDialog() : CDialog(102) {}

    RECT m_rcWindow{};
    RECT m_rcClient{};
    RECT m_rcButtonWindow{};
    RECT m_rcButtonClient{};

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::GetWindowRect(m_hWnd, &m_rcWindow);
        ::GetClientRect(m_hWnd, &m_rcClient);
        HWND hLock = ::GetDlgItem(m_hWnd, 1003);
        ::GetWindowRect(hLock, &m_rcButtonWindow);
        ::GetClientRect(hLock, &m_rcButtonClient);
        EndDialog(IDOK);
        return TRUE;
    }
};

// Left, top, right, bottom.
using Edges = std::array<LONG, 4>;

Edges edges(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST(Framework, TheMenusTemplateMakesAFramedWindowOfItsFontsUnits) {
    GeometryDialog dlg;
    run_program([&](TestApp&) { dlg.DoModal(); });
    EXPECT_EQ(edges(dlg.m_rcWindow), (Edges{0, 0, 283, 340}));
    EXPECT_EQ(edges(dlg.m_rcClient), (Edges{0, 0, 281, 338}));
    EXPECT_EQ(edges(dlg.m_rcButtonWindow), (Edges{21, 16, 260, 61})) << "in the client area";
    EXPECT_EQ(edges(dlg.m_rcButtonClient), (Edges{0, 0, 239, 45}));
}

TEST(Framework, CallsOnAWindowThatDoesNotExistFailWithAnInvalidWindowHandle) {
    HWND found_in_gone = reinterpret_cast<HWND>(1);
    auto run = run_program([&](TestApp&) {
        SelfEndingBoundDialog dlg;
        dlg.DoModal();
        HWND gone = dlg.m_hWndBoundAtInit;
        ::GetParent(gone);
        found_in_gone = ::GetDlgItem(gone, 1000);
        ::GetParent(reinterpret_cast<HWND>(0x00012345));
    });
    EXPECT_EQ(found_in_gone, nullptr);
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"GetParent", "*", "NULL (error 1400)", std::nullopt},
                      {"GetParent", "*12345", "NULL (error 1400)", std::nullopt}}));
}

} // namespace

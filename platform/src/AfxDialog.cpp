/*
 * Keeps a dialog's numeric template id in pointer form beside its parent pointer; DoModal traces
 * that id and returns -1.
 */
#include "TracedCall.h"

#include <afxwin.h>

using namespace platform;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    TracedCall call("CDialog::DoModal", {show_resource(m_lpszTemplateName)});
    return call.returns<INT_PTR>(-1, "-1");
}

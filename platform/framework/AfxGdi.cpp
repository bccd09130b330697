// The framework's drawing objects.
#include <afxwin.h>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)

CGdiObject::~CGdiObject() {
    // The object owns the handle it holds; a caller that wants to keep the handle must call Detach
    // first.
    DeleteObject();
}

// A handle attached takes the place of the one held; that one is not deleted.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (hObject == NULL)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

// Hands the handle over to the caller, who must then delete it.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ hObject = m_hObject;
    m_hObject = NULL;
    return hObject;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == NULL)
        return FALSE;
    // Detach empties the member before the handle is deleted, so the destructor finds nothing to
    // delete a second time.
    return ::DeleteObject(Detach());
}

CDC::~CDC() {
    if (m_hDC != NULL)
        ::DeleteDC(Detach());
}

// As with CGdiObject, a context already held is replaced and not deleted.
BOOL CDC::Attach(HDC hDC) {
    if (hDC == NULL)
        return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hDC = m_hDC;
    m_hDC = NULL;
    return hDC;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == NULL)
        return FALSE;
    return ::DeleteDC(Detach());
}

// Returns the object selected before, which the caller needs in order to put it back.
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
    return ::SelectObject(m_hDC, hObject);
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
    return ::SetTextColor(m_hDC, crColor);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
}

// The source may be null, for raster operations that use no source, such as a plain fill.
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc,
                        nSrcWidth, nSrcHeight, dwRop);
}

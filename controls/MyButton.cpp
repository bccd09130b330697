/*
 * Paints an owner-drawn button in layers, each over the last: face, edge, optional picture,
 * caption and focus rectangle, so a long caption runs over the picture. SetBitmap only stores the
 * picture for DrawItem to read; it asks for no redraw, so a button already showing keeps its old
 * look until it is next drawn.
 */
#include "stdafx.h"

#include "MyButton.h"

#define TEXT_COLOR RGB(0, 0, 0)
#define DISABLED_TEXT_COLOR RGB(125, 125, 125)
#define PICTURE_MARGIN 2
#define FOCUS_INSET 3

IMPLEMENT_DYNAMIC(MyButton, CButton)

BEGIN_MESSAGE_MAP(MyButton, CButton)
END_MESSAGE_MAP()

MyButton::MyButton() {
    m_crFace = RGB(200, 200, 200);
}

MyButton::~MyButton() {}

// Makes the bitmap resource the button's picture; on failure the earlier one stays.
BOOL MyButton::SetBitmap(UINT nIDResource) {
    HBITMAP hBitmap = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
    if (hBitmap == NULL)
        return FALSE;
    // The old picture is deleted only once the new one has loaded, and before Attach, which would
    // otherwise drop its handle undeleted.
    m_bitmap.DeleteObject();
    m_bitmap.Attach(hBitmap);
    return TRUE;
}

void MyButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);

    RECT rect;
    CopyRect(&rect, &lpDrawItemStruct->rcItem);
    dc.FillSolidRect(&rect, m_crFace);

    UINT nEdge;
    if (!IsWindowEnabled())
        nEdge = EDGE_ETCHED;
    else if (lpDrawItemStruct->itemState & ODS_SELECTED)
        nEdge = EDGE_SUNKEN;
    else
        nEdge = EDGE_RAISED;
    DrawEdge(lpDrawItemStruct->hDC, &rect, nEdge, BF_RECT);

    if (m_bitmap.m_hObject != NULL) {
        // The picture is stretched to a square as high as the face, at a fixed place.
        CDC memDC;
        if (memDC.Attach(CreateCompatibleDC(lpDrawItemStruct->hDC))) {
            HGDIOBJ hOldBitmap = memDC.SelectObject(m_bitmap.m_hObject);
            BITMAP bm;
            GetObjectW(m_bitmap.m_hObject, sizeof(BITMAP), &bm);
            // A face 30 high gives a picture 26 by 26, whatever the bitmap's own proportions.
            int nSide = (rect.bottom - rect.top) - 2 * PICTURE_MARGIN;
            dc.StretchBlt(PICTURE_MARGIN, PICTURE_MARGIN, nSide, nSide, &memDC, 0, 0, bm.bmWidth,
                          bm.bmHeight, SRCCOPY);
            // The bitmap must leave the memory context before that is deleted, so it can be
            // selected again at the next draw.
            memDC.SelectObject(hOldBitmap);
            memDC.DeleteDC();
        }
    }

    CString strText;
    GetWindowText(strText);
    dc.SetTextColor(IsWindowEnabled() ? TEXT_COLOR : DISABLED_TEXT_COLOR);
    dc.DrawText(strText, strText.GetLength(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        rect.left += FOCUS_INSET;
        rect.top += FOCUS_INSET;
        rect.right -= FOCUS_INSET;
        rect.bottom -= FOCUS_INSET;
        DrawFocusRect(lpDrawItemStruct->hDC, &rect);
    }

    // The context belongs to the caller; without Detach the CDC destructor would delete it.
    dc.Detach();
}

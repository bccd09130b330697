#pragma once

// An owner-drawn push button: a picture at its left edge and its text centred over the
// whole button, on a flat face with an edge that shows the pressed and disabled states.
class MyButton : public CButton {
    DECLARE_DYNAMIC(MyButton)

public:
    MyButton();
    virtual ~MyButton();

    BOOL SetBitmap(UINT nIDResource);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    COLORREF m_crFace;
    CBitmap m_bitmap;

    DECLARE_MESSAGE_MAP()
};

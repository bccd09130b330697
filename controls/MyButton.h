#pragma once

// An owner-drawn push button with a picture at its left edge.
class MyButton : public CButton {
public:
    MyButton();

protected:
    COLORREF m_crFace;
};

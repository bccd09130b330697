#include "stdafx.h"

#include "MyButton.h"

MyButton::MyButton() {
    m_crFace = RGB(200, 200, 200);
}

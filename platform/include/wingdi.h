// Drawing: device contexts, bitmaps and the drawing calls.
#pragma once

#include "windef.h"

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Bytes from one row to the next, padding included; step through rows with this and not with
    // the width.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

#define SRCCOPY 0x00CC0020
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
// Cannot collide with a colour made by RGB, whose top byte is zero.
#define CLR_INVALID 0xFFFFFFFF

// The caller owns the new context and frees it with DeleteDC.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
BOOL DeleteObject(HGDIOBJ hObject);
int GetObjectW(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject);
BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop);
// Returns the previous colour, so a drawing routine can put it back.
COLORREF SetBkColor(HDC hdc, COLORREF crColor);
COLORREF SetTextColor(HDC hdc, COLORREF crColor);
BOOL ExtTextOutW(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString,
                 UINT cbCount, const int* lpDx);

#define GetObject GetObjectW
#define ExtTextOut ExtTextOutW

// The framework's string: a wide-character string that owns its text.
#pragma once

#include "windef.h"

class CString {
public:
    CString();
    CString(LPCTSTR text);
    CString(const CString& other);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(LPCTSTR text);

    operator LPCTSTR() const { return m_pchData; }
    int GetLength() const { return m_nLength; }
    bool operator==(LPCTSTR text) const;

    // A buffer of at least nMinBufLength characters for a call to fill in; ReleaseBuffer
    // takes the text up to its terminator, or the length given.
    LPTSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    void Assign(LPCTSTR text, int length);

    WCHAR* m_pchData;
    int m_nLength = 0;
    int m_nCapacity = 0;
};

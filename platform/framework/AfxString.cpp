/*
 * A string of 16-bit characters that owns one heap buffer, kept null-terminated. Constructors and
 * assignments copy through Assign, so no two strings share a buffer. GetBuffer lends the buffer
 * for direct writing, and ReleaseBuffer must follow so that the stored length matches the text
 * again.
 */
#include <afxstr.h>

#include <algorithm>
#include <string>

namespace {

// A null pointer counts as empty text.
int length_of(LPCTSTR text) {
    return text ? static_cast<int>(std::char_traits<char16_t>::length(text)) : 0;
}

WCHAR* allocate(int capacity) {
    // One place more than the capacity, for the terminator.
    auto* data = new WCHAR[static_cast<std::size_t>(capacity) + 1];
    data[0] = 0;
    return data;
}

} // namespace

CString::CString() : m_pchData(allocate(0)) {}

CString::CString(LPCTSTR text) : m_pchData(allocate(0)) {
    Assign(text, length_of(text));
}

CString::CString(const CString& other) : m_pchData(allocate(0)) {
    Assign(other.m_pchData, other.m_nLength);
}

CString::~CString() {
    delete[] m_pchData;
}

CString& CString::operator=(const CString& other) {
    if (this != &other)
        Assign(other.m_pchData, other.m_nLength);
    return *this;
}

CString& CString::operator=(LPCTSTR text) {
    Assign(text, length_of(text));
    return *this;
}

bool CString::operator==(LPCTSTR text) const {
    return std::u16string_view(m_pchData, static_cast<std::size_t>(m_nLength)) ==
           std::u16string_view(text ? text : u"");
}

void CString::Assign(LPCTSTR text, int length) {
    // The copy is made before the old buffer is deleted, so the text may lie inside this string's
    // own buffer.
    WCHAR* data = allocate(length);
    std::copy_n(text ? text : u"", length, data);
    data[length] = 0;
    delete[] m_pchData;
    m_pchData = data;
    m_nLength = length;
    m_nCapacity = length;
}

LPTSTR CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > m_nCapacity) {
        WCHAR* data = allocate(nMinBufLength);
        // The terminator is copied along, hence the + 1. Pointers lent earlier are dead after
        // this.
        std::copy_n(m_pchData, m_nLength + 1, data);
        delete[] m_pchData;
        m_pchData = data;
        m_nCapacity = nMinBufLength;
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means the text is measured up to its terminator. A length above the
    // capacity is cut: 9 with a capacity of 6 gives 6.
    if (nNewLength < 0)
        nNewLength = length_of(m_pchData);
    m_nLength = std::min(nNewLength, m_nCapacity);
    m_pchData[m_nLength] = 0;
}

#include "app/services/xml_doc_codepage.h"

#include <windows.h>

#include <climits>

namespace tavik {

bool DecodeWithPlatform(std::string_view bytes, int codePage, std::wstring& text) {
    text.clear();
    if (codePage <= 0 || codePage > 65535 || !IsValidCodePage(static_cast<UINT>(codePage))) {
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        return false;
    }
    const int length = static_cast<int>(bytes.size());
    // Bytes that are no character of the code page become the platform's replacement
    // character, as they would for any other program reading the file.
    const int count =
        MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes.data(), length, nullptr, 0);
    if (count <= 0) {
        return false;
    }
    text.resize(static_cast<size_t>(count));
    return MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes.data(), length, text.data(),
                               count) == count;
}

}  // namespace tavik

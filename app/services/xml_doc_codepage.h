#pragma once

#include <string>
#include <string_view>

namespace tavik {

// Decodes bytes of a code page the document does not convert itself (GBK 936, GB18030 54936,
// Big5 950, Shift-JIS 932, the other Windows and ISO code pages) with the platform's
// conversion: MultiByteToWideChar on Windows, iconv elsewhere. False, with `text` empty, when
// the platform does not know the code page.
bool DecodeWithPlatform(std::string_view bytes, int codePage, std::wstring& text);

}  // namespace tavik

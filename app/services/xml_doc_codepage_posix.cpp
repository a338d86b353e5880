#include <errno.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "app/common/text_encoding.h"
#include "app/services/xml_doc_codepage.h"

namespace tavik {
namespace {

// The iconv name of a Windows code page number, empty when there is none.
std::string IconvName(int codePage) {
    switch (codePage) {
        case 54936:
            return "GB18030";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
        case 51932:
            return "EUC-JP";
        case 51936:
            return "EUC-CN";
        case 51949:
            return "EUC-KR";
        case 50220:
            return "ISO-2022-JP";
        case 50225:
            return "ISO-2022-KR";
        case 10000:
            return "MACINTOSH";
        default:
            break;
    }
    if (codePage >= 28591 && codePage <= 28606) {
        return "ISO-8859-" + std::to_string(codePage - 28590);
    }
    if (codePage > 0 && codePage < 10000) {
        return "CP" + std::to_string(codePage);
    }
    return std::string();
}

}  // namespace

bool DecodeWithPlatform(std::string_view bytes, int codePage, std::wstring& text) {
    text.clear();
    const std::string name = IconvName(codePage);
    if (name.empty()) {
        return false;
    }
    iconv_t converter = iconv_open("UTF-8", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    std::string utf8;
    std::vector<char> buffer(4096);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer.data();
        size_t outLeft = buffer.size();
        const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer.data(), buffer.size() - outLeft);
        if (result == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // A byte that is no character of the code page (or a sequence cut at the end)
            // becomes one replacement character, as the Windows conversion gives.
            utf8 += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    text = Utf8ToWide(utf8);
    return true;
}

}  // namespace tavik

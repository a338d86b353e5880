/*
 * Loads XML from a file or from memory and saves it back. LoadFile and LoadBytes enforce the size
 * limit, then Decode picks an encoding: a byte-order mark, the UTF-16 pattern of a declaration, an
 * encoding declared in the first bytes, or UTF-8 validity. It converts the bytes to wide text and
 * indexes it. SaveFile reverses the path, choosing the encoding from the text's declaration and
 * from the byte-order mark that Decode stored in m_docFlags. Each load and save clears the result
 * log and then logs every step, and a failed read or refused encoding leaves an empty document
 * that is not well-formed.
 */
#include "app/services/xml_doc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/common/text_encoding.h"
#include "app/services/xml_doc_codepage.h"
#include "app/services/xml_doc_encoding.h"
#include "app/services/xml_doc_markup.h"

// Reading and writing files: byte-order marks, declared encodings and conversions.
namespace tavik {
namespace {

using namespace xml_markup;

// Only this many leading bytes are parsed when looking for a declared encoding, so a declaration
// or meta charset further into the file is not seen.
constexpr size_t kEncodingProbeBytes = 1024;

#ifdef _WIN32
// Binary mode on both platforms, so bytes pass through unchanged and line ends are not translated.
FILE* OpenFile(const std::wstring& path, bool write) {
    return _wfopen(path.c_str(), write ? L"wb" : L"rb");
}
#else
FILE* OpenFile(const std::wstring& path, bool write) {
    return std::fopen(WideToUtf8(path).c_str(), write ? "wb" : "rb");
}
#endif

// Reads a whole file, refusing files over the size limit. Returns 0 or an errno value.
int ReadWholeFile(const std::wstring& path, std::string* bytes) {
    // Cleared so that a failed open which sets no errno reports ENOENT instead of a stale value.
    errno = 0;
    FILE* file = OpenFile(path, false);
    if (file == nullptr) {
        return errno != 0 ? errno : ENOENT;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const size_t count = std::fread(buffer, 1, sizeof(buffer), file);
        if (count > 0) {
            // Checked before appending, so the buffer never exceeds the limit: a file one byte
            // over 16 MiB fails on its last read with EFBIG.
            if (bytes->size() + count > CXmlDoc::kMaxFileBytes) {
                error = EFBIG;
                break;
            }
            bytes->append(buffer, count);
        }
        // A short read means either end of file or an error, and ferror tells the two apart.
        if (count < sizeof(buffer)) {
            if (std::ferror(file)) {
                error = errno != 0 ? errno : EIO;
            }
            break;
        }
    }
    std::fclose(file);
    return error;
}

}  // namespace

void CXmlDoc::LogFileError(int error) {
    // The platform's message is cut at its first line break so that the log attribute holds a
    // single line.
    std::wstring message = Utf8ToWide(std::strerror(error));
    const size_t lineEnd = message.find_first_of(L"\r\n");
    if (lineEnd != std::wstring::npos) {
        message.resize(lineEnd);
    }
    Log(L"file_error", {{L"msg", message}, {L"n", std::to_wstring(error)}});
}

bool CXmlDoc::LoadFile(const std::wstring& path) {
    m_result.clear();
    std::string bytes;
    const int error = ReadWholeFile(path, &bytes);
    if (error != 0) {
        // A failed read leaves no text, no marks and an empty index flagged not well-formed, so
        // IsWellFormed reports false and the cursor walks nothing.
        m_text.clear();
        m_docFlags = 0;
        ResetCursor();
        ClearIndex();
        MarkNotWellFormed();
        LogFileError(error);
        return false;
    }
    return Decode(bytes);
}

bool CXmlDoc::LoadBytes(std::string_view bytes) {
    m_result.clear();
    // The same limit as ReadWholeFile, reported with the same EFBIG event.
    if (bytes.size() > kMaxFileBytes) {
        m_text.clear();
        m_docFlags = 0;
        ResetCursor();
        ClearIndex();
        MarkNotWellFormed();
        LogFileError(EFBIG);
        return false;
    }
    return Decode(bytes);
}

bool CXmlDoc::Decode(std::string_view bytes) {
    m_docFlags = 0;
    m_unknownEncoding.clear();
    ResetCursor();
    std::wstring encodingName;
    int codePage = 0;
    bool determined = false;
    bool utf16 = false;
    bool bigEndian = false;
    std::string_view data = bytes;
    // The three-byte UTF-8 mark is tested before the two-byte UTF-16 marks, and each mark is
    // removed before decoding and remembered for SaveFile.
    if (data.substr(0, 3) == "\xEF\xBB\xBF") {
        encodingName = L"UTF-8";
        codePage = kCodePageUtf8;
        determined = true;
        m_docFlags = kDocFlagUtf8Mark;
        data.remove_prefix(3);
        Log(L"bom");
    } else if (data.substr(0, 2) == "\xFF\xFE") {
        encodingName = L"UTF-16LE";
        utf16 = true;
        m_docFlags = kDocFlagUtf16LittleEndianMark;
        data.remove_prefix(2);
        Log(L"bom");
    } else if (data.substr(0, 2) == "\xFE\xFF") {
        encodingName = L"UTF-16BE";
        utf16 = true;
        bigEndian = true;
        m_docFlags = kDocFlagUtf16BigEndianMark;
        data.remove_prefix(2);
        Log(L"bom");
    } else if (data.substr(0, 4) == std::string_view("<\0?\0", 4) ||
               data.substr(0, 4) == std::string_view("\0<\0?", 4)) {
        // UTF-16 without a byte-order mark, told by its declaration's first two characters
        // as XML's own rules describe.
        bigEndian = data[0] == '\0';
        // In "<\0?\0" the '<' byte comes first, which is little-endian, while "\0<\0?" puts the
        // zero high byte first, which is big-endian.
        encodingName = bigEndian ? L"UTF-16BE" : L"UTF-16LE";
        utf16 = true;
    } else {
        // A separate document parses the leading bytes read as UTF-8, so looking for the
        // declaration or HTML charset leaves this document's text and log untouched.
        CXmlDoc probe;
        probe.SetDocText(Utf8ToWide(data.substr(0, kEncodingProbeBytes)));
        encodingName = probe.DeclaredEncoding();
        if (!encodingName.empty()) {
            codePage = CodePageFromName(encodingName);
            determined = true;
        } else if (!data.empty() && data[0] == '<') {
            encodingName = L"UTF-8";
            codePage = kCodePageUtf8;
            determined = true;
        }
    }

    if (utf16) {
        // A trailing odd byte is half a unit and is dropped.
        std::u16string units;
        units.reserve(data.size() / 2);
        size_t nulls = 0;
        // The bound index + 1 < size drops a trailing odd byte, and zero units are left out and
        // counted, e.g. bytes 3C 00 read little-endian give the unit 0x003C.
        for (size_t index = 0; index + 1 < data.size(); index += 2) {
            const auto first = static_cast<unsigned char>(data[index]);
            const auto second = static_cast<unsigned char>(data[index + 1]);
            const auto unit =
                static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
            if (unit == 0) {
                ++nulls;
            } else {
                units.push_back(unit);
            }
        }
        if (nulls > 0) {
            Log(L"nulls_removed", {{L"count", std::to_wstring(nulls)}});
        }
        if (bigEndian) {
            Log(L"endian_swap");
        }
        Log(L"read", {{L"encoding", encodingName}, {L"length", std::to_wstring(units.size())}});
        m_text = WideFromUtf16(units);
    } else {
        std::string kept;
        kept.reserve(data.size());
        // Zero bytes are removed from byte text before conversion, and their count goes to the
        // log.
        for (const char byte : data) {
            if (byte != '\0') {
                kept.push_back(byte);
            }
        }
        if (kept.size() != data.size()) {
            Log(L"nulls_removed", {{L"count", std::to_wstring(data.size() - kept.size())}});
        }
        Log(L"read", {{L"encoding", encodingName}, {L"length", std::to_wstring(kept.size())}});
        // Undetermined text that is valid UTF-8 is decoded as UTF-8; otherwise codePage stays 0
        // and falls back to the ANSI code page.
        if (!determined) {
            Log(L"utf8_detection");
            if (IsValidUtf8(kept)) {
                codePage = kCodePageUtf8;
            }
        }
        // A declared name that CodePageFromName maps to no code page is refused rather than
        // decoded with a guessed code page.
        if (determined && !encodingName.empty() && codePage == 0) {
            return RefuseEncoding(encodingName);
        }
        if (codePage == 0) {
            codePage = kCodePageAnsi;
        }
        // Code pages the document converts itself are decoded here, the rest go to the platform,
        // and a code page the platform does not know refuses the load.
        if (IsConvertibleCodePage(codePage)) {
            m_text = DecodeCodePage(kept, codePage);
        } else if (!DecodeWithPlatform(kept, codePage, m_text)) {
            return RefuseEncoding(encodingName);
        }
        Log(L"converted_to",
            {{L"encoding", L"UTF-16"}, {L"length", std::to_wstring(m_text.size())}});
    }
    // The index is built from the decoded wide text, and the result reports whether that text is
    // well-formed.
    Index();
    return IsWellFormed();
}

// Empties the text and index and keeps the name for UnknownEncoding, so the caller can report
// which encoding was not converted.
bool CXmlDoc::RefuseEncoding(const std::wstring& name) {
    Log(L"unknown_encoding", {{L"encoding", name}});
    m_unknownEncoding = name;
    m_text.clear();
    ClearIndex();
    MarkNotWellFormed();
    return false;
}

std::wstring CXmlDoc::DeclaredEncoding() const {
    // The XML declaration is looked up first, and the HTML meta charset only when there is none.
    std::wstring name = XmlDeclarationEncoding(m_text);
    if (name.empty()) {
        name = HtmlCharset();
    }
    return name;
}

// The charset of an HTML page: the content attribute of a meta element whose http-equiv is
// "Content-Type", inside the head of a text whose first element is html.
std::wstring CXmlDoc::HtmlCharset() const {
    // Only the first top-level element is checked, only its first head child is searched, and meta
    // elements count only as direct children of that head.
    const Handle html = Record(0).firstChild;
    if (html == 0 || !EqualsIgnoringAsciiCase(TagName(html), L"html")) {
        return {};
    }
    Handle head = Record(html).firstChild;
    while (head != 0 && !EqualsIgnoringAsciiCase(TagName(head), L"head")) {
        head = Record(head).nextSibling;
    }
    if (head == 0) {
        return {};
    }
    for (Handle meta = Record(head).firstChild; meta != 0; meta = Record(meta).nextSibling) {
        if (!EqualsIgnoringAsciiCase(TagName(meta), L"meta") ||
            !EqualsIgnoringAsciiCase(AttributeValue(meta, L"http-equiv"), L"Content-Type")) {
            continue;
        }
        const std::wstring content = AttributeValue(meta, L"content");
        const size_t charset = FindIgnoringAsciiCase(content, L"charset");
        if (charset == kNotFound) {
            continue;
        }
        // Seven is the length of "charset", so for a content of "text/html; charset = utf-8" the
        // spaces and '=' are skipped and "utf-8" is returned.
        size_t index = charset + 7;
        while (index < content.size() && IsSpace(content[index])) {
            ++index;
        }
        if (index >= content.size() || content[index] != L'=') {
            continue;
        }
        ++index;
        while (index < content.size() && IsSpace(content[index])) {
            ++index;
        }
        size_t end = index;
        while (end < content.size() && !IsSpace(content[end]) && content[end] != L';' &&
               content[end] != L'"' && content[end] != L'\'') {
            ++end;
        }
        return content.substr(index, end - index);
    }
    return {};
}

bool CXmlDoc::SaveFile(const std::wstring& path) {
    m_result.clear();
    // The declaration is read from the current text, so an edit to the declaration changes the
    // encoding the file is saved in.
    std::wstring encodingName = DeclaredEncoding();
    if (encodingName.empty()) {
        encodingName = L"UTF-8";
    }
    const int codePage = CodePageFromName(encodingName);
    std::string bytes;
    const bool utf8Mark = (m_docFlags & kDocFlagUtf8Mark) != 0;
    const bool littleEndianMark = (m_docFlags & kDocFlagUtf16LittleEndianMark) != 0;
    const bool bigEndianMark = (m_docFlags & kDocFlagUtf16BigEndianMark) != 0;
    // A file declared UTF-16 gets a byte-order mark even when it was built here, since a
    // UTF-16 file without one cannot be read back.
    const bool declaredUtf16 = codePage == kCodePageUtf16Le || codePage == kCodePageUtf16Be;
    // A loaded UTF-16 mark is kept. The mark's byte order wins, then a declared UTF-16BE, and
    // otherwise the file is little-endian.
    if (littleEndianMark || bigEndianMark || (!utf8Mark && declaredUtf16)) {
        const bool bigEndian = bigEndianMark || (!littleEndianMark && codePage == kCodePageUtf16Be);
        encodingName = bigEndian ? L"UTF-16BE" : L"UTF-16LE";
        bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        const std::u16string units = Utf16FromWide(m_text);
        bytes.reserve(bytes.size() + units.size() * 2);
        for (const char16_t unit : units) {
            // Each unit is split into a low and a high byte, e.g. 0x003C becomes 3C 00 in
            // little-endian and 00 3C in big-endian.
            const auto low = static_cast<char>(unit & 0xFF);
            const auto high = static_cast<char>(unit >> 8);
            bytes.push_back(bigEndian ? high : low);
            bytes.push_back(bigEndian ? low : high);
        }
        if (bigEndian) {
            Log(L"endian_swap");
        }
    } else {
        // The mark decides how the file is read back, so a file that had the UTF-8 mark is
        // written in UTF-8 whatever its declaration says.
        int targetCodePage = utf8Mark ? kCodePageUtf8 : (codePage == 0 ? kCodePageAnsi : codePage);
        // The mark bytes go before the encoded text, and the log names UTF-8 even when the
        // declaration says otherwise.
        if (utf8Mark) {
            encodingName = L"UTF-8";
            bytes = "\xEF\xBB\xBF";
        }
        bool lossy = false;
        // A lossy conversion is logged as conversion_loss, but the save still goes ahead.
        bytes += EncodeCodePage(m_text, targetCodePage, &lossy);
        Log(L"converted_from",
            {{L"encoding", L"UTF-16"}, {L"length", std::to_wstring(m_text.size())}});
        if (lossy) {
            Log(L"conversion_loss");
        }
    }

    // Cleared so that an open failure which sets no errno reports EACCES.
    errno = 0;
    FILE* file = OpenFile(path, true);
    if (file == nullptr) {
        LogFileError(errno != 0 ? errno : EACCES);
        return false;
    }
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The close result is checked because buffered data is flushed at close and can fail there.
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) {
        LogFileError(errno != 0 ? errno : EIO);
        return false;
    }
    // The logged length counts the byte-order mark as well as the text.
    Log(L"write", {{L"encoding", encodingName}, {L"length", std::to_wstring(bytes.size())}});
    return true;
}

}  // namespace tavik

/*
 * Collects key and value pairs in memory and writes them out in one go. Wide values become UTF-8
 * with their line breaks flattened to spaces. Write joins the pairs into lines, writes them to a
 * ".tmp" file beside the target, and renames that file over the target. The buffered lines are
 * dropped before the file is opened, so a failed write loses them and the next Write starts empty.
 */
#include "app/services/ui_state_file.h"

#include <windows.h>

#include <cstdio>

#include "app/common/text_encoding.h"

namespace tavik {

void UiStateFile::Add(const std::string& key, const std::wstring& value) {
    std::string text = WideToUtf8(value);
    // One value a line: a line break inside a text would start a false key.
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    m_lines.emplace_back(key, std::move(text));
}

void UiStateFile::Add(const std::string& key, const char* value) {
    m_lines.emplace_back(key, value);
}

void UiStateFile::Add(const std::string& key, int value) {
    m_lines.emplace_back(key, std::to_string(value));
}

void UiStateFile::AddRect(const std::string& key, int left, int top, int right, int bottom) {
    m_lines.emplace_back(key, std::to_string(left) + "," + std::to_string(top) + "," +
                                  std::to_string(right) + "," + std::to_string(bottom));
}

bool UiStateFile::Write() {
    std::string contents;
    for (const auto& [key, value] : m_lines) {
        contents += key + "=" + value + "\n";
    }
    m_lines.clear();
    const std::wstring temporary = m_path + L".tmp";
    FILE* file = _wfopen(temporary.c_str(), L"wb");
    if (file == nullptr) {
        return false;
    }
    // The rename runs only when every byte was written and the close succeeded. Any failure leaves
    // the old target as it was and the temporary file behind.
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed &&
           MoveFileExW(temporary.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace tavik

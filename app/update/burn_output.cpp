/*
 * Turns the text a command-line flashing tool prints into events for a progress window, and builds
 * the command that starts the tool. ReadBurnChunk sorts each chunk in a fixed order and marks
 * chunks containing the program's folder as a stop, using the pattern BurnStopPattern derives from
 * that folder.
 */
#include "app/update/burn_output.h"

#include <cctype>
#include <cstdlib>

namespace tavik {

namespace {

constexpr char kProgressLine[] = "Download\t[=========================]";
constexpr char kNoDevice[] = "No DFU capable USB";

// Skips leading whitespace, then reads digits until a non-digit or until the value reaches 1000: "
// 42" gives 42, "abc" gives 0, and "12345" stops at 1234.
int LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    int value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1000) {
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    return value;
}

}  // namespace

BurnChunk ReadBurnChunk(const std::string& chunk, const std::string& stopPattern) {
    BurnChunk result;
    // An empty pattern is excluded because find would match it in every chunk.
    const bool names_folder = !stopPattern.empty() && chunk.find(stopPattern) != std::string::npos;
    if (chunk.find(kProgressLine) != std::string::npos) {
        const size_t percent = chunk.find('%');
        // With the first "%" at index 10, start is 7 and length 3, so the three characters before
        // it are read; with "%" at index 1, only one character is read.
        const size_t start = percent == std::string::npos ? 0 : (percent >= 3 ? percent - 3 : 0);
        const size_t length = percent == std::string::npos ? 3 : percent - start;
        result.kind = BurnChunk::Kind::kProgress;
        result.progress = LeadingNumber(chunk.substr(start, length));
        if (result.progress > 100) {
            result.progress = 100;
        }
        result.stop = names_folder;
        return result;
    }
    if (chunk.find(kNoDevice) != std::string::npos) {
        result.kind = BurnChunk::Kind::kNoDevice;
        return result;
    }
    if (chunk.find("All images burn successfully") != std::string::npos ||
        chunk.find("Download done") != std::string::npos) {
        result.kind = BurnChunk::Kind::kFinished;
        return result;
    }
    result.stop = names_folder;
    return result;
}

std::wstring BurnToolCommandLine(const std::wstring& programDirectory, bool dongle,
                                 const std::wstring& packagePath) {
    std::wstring folder = programDirectory;
    if (!folder.empty() && folder.back() == L'\\') {
        folder.pop_back();
    }
    return L"\"" + folder + L"\\BurnTool\\BurnTool.exe\" -dfu -pid:" +
           (dongle ? L"0x642C" : L"0x6d2C") +
           L" -vid:0x7768 -usagepage:0xffb1 -usage:0x01 \"-bin:" + packagePath + L"\"";
}

std::string BurnStopPattern(const std::string& programDirectory) {
    std::string pattern = programDirectory;
    if (!pattern.empty() && pattern.back() == '\\') {
        pattern.pop_back();
    }
    // ReadBurnChunk compares case-sensitively, so the pattern matches only where the output prints
    // the folder in upper case.
    for (char& c : pattern) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return pattern;
}

}  // namespace tavik

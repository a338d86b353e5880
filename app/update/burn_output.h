#pragma once

#include <string>

namespace tavik {

// What one chunk of the burn tool's output means for the flashing window.
struct BurnChunk {
    enum class Kind {
        kProgress,  // a progress line: `progress` is the percentage
        kFinished,  // "All images burn successfully" or "Download done"
        kNoDevice,  // "No DFU capable USB": nothing was flashed
        kText,      // anything else: shown as it is
    };
    Kind kind = Kind::kText;
    int progress = 0;
    // The chunk names the program's folder: the run ends after it is shown.
    bool stop = false;
};

// Reads a chunk of output, testing in this order: a progress line (the percentage is the
// three characters before the chunk's first "%", or its first three characters without
// one, never reaching outside the chunk), then the end lines, then plain text.
// `stopPattern` is the program's folder without its final backslash, in upper case.
BurnChunk ReadBurnChunk(const std::string& chunk, const std::string& stopPattern);

// The burn tool's command line for a package: mouse or receiver switches, the tool in the
// program's folder (`programDirectory` ends in a backslash) and the package as "-bin:<path>".
std::wstring BurnToolCommandLine(const std::wstring& programDirectory, bool dongle,
                                 const std::wstring& packagePath);

// The stop pattern for a program folder.
std::string BurnStopPattern(const std::string& programDirectory);

}  // namespace tavik

/*
 * Formats HID reports as hex trace lines and appends them, time-stamped, to a file while a
 * ReportTraceFile is started. Start opens the file for appending and installs a callback on the
 * manager that calls Write. Stop removes that callback before it closes the file, so Write cannot
 * run against a closed handle. m_fileLock keeps a Write from touching the handle while Start or
 * Stop replaces it.
 */
#include "app/device/report_trace.h"

#include <chrono>

#include "app/common/text_encoding.h"

namespace tavik {

std::string ReportTraceLine(ReportDirection direction, const unsigned char* bytes, size_t length) {
    std::string line(1, direction == ReportDirection::kWritten ? '>' : '<');
    // Room for a space, two hex digits and the terminator; a byte value below 256 always prints as
    // exactly two digits.
    char pair[4];
    // The line always has kReportBufferSize - 1 byte pairs, whatever the length. With length 3,
    // the fourth and later pairs print as 00, and bytes at or past length are never read.
    for (size_t at = 0; at < kReportBufferSize - 1; ++at) {
        const unsigned value = at < length ? bytes[at] : 0u;
        std::snprintf(pair, sizeof(pair), " %02x", value);
        line += pair;
    }
    return line;
}

ReportTraceFile::~ReportTraceFile() {
    Stop();
}

bool ReportTraceFile::Start(HidDeviceManager& manager, const std::string& utf8Path) {
    // A second Start first closes the previous file and detaches the previous manager before it
    // takes the new ones.
    Stop();
#ifdef _WIN32
    // On Windows the UTF-8 path is widened and opened with _wfopen, so paths outside the ANSI code
    // page open too.
    std::FILE* file = _wfopen(Utf8ToWide(utf8Path).c_str(), L"ab");
#else
    std::FILE* file = std::fopen(utf8Path.c_str(), "ab");
#endif
    if (file == nullptr) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        m_file = file;
    }
    // m_manager is set before the callback is installed, so a later Stop always knows which
    // manager to detach.
    m_manager = &manager;
    manager.SetReportTrace([this](ReportDirection direction, const unsigned char* bytes,
                                  size_t length) { Write(direction, bytes, length); });
    return true;
}

void ReportTraceFile::Stop() {
    if (m_manager != nullptr) {
        // Once this returns the manager no longer calls the trace (it holds its trace lock
        // while it runs).
        m_manager->SetReportTrace({});
        m_manager = nullptr;
    }
    std::lock_guard<std::mutex> guard(m_fileLock);
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void ReportTraceFile::Write(ReportDirection direction, const unsigned char* bytes, size_t length) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Microseconds divided by 1000 keep three decimals, e.g. 1,234,567 µs gives 1234.567.
    const double milliseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(now).count() / 1000.0;
    // The line is built before the lock is taken, so the lock covers only the file write.
    const std::string line = ReportTraceLine(direction, bytes, length);
    std::lock_guard<std::mutex> guard(m_fileLock);
    if (m_file != nullptr) {
        std::fprintf(m_file, "%.3f %s\n", milliseconds, line.c_str());
        // A reader (a test, or a user after a crash) sees every report at once.
        std::fflush(m_file);
    }
}

}  // namespace tavik

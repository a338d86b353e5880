#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "app/device/hid_device_manager.h"

namespace tavik {

// One report as a trace line: the direction mark (">" written, "<" read) and buffer bytes
// 0 .. 63 (the report ID first), in lower-case hex; bytes past a short read are zeros.
std::string ReportTraceLine(ReportDirection direction, const unsigned char* bytes, size_t length);

// Every report the manager writes or reads, appended to a file as "<milliseconds> <line>":
// the time since the Unix epoch with three decimals, then the trace line. A user attaches the
// file to a bug report; tests read it.
class ReportTraceFile {
public:
    ReportTraceFile() = default;
    ~ReportTraceFile();
    ReportTraceFile(const ReportTraceFile&) = delete;
    ReportTraceFile& operator=(const ReportTraceFile&) = delete;

    // Opens (appends to) the file and traces the manager's reports into it; false when the
    // file cannot be opened, and nothing is traced then.
    bool Start(HidDeviceManager& manager, const std::string& utf8Path);
    // Stops tracing and closes the file.
    void Stop();

private:
    void Write(ReportDirection direction, const unsigned char* bytes, size_t length);

    HidDeviceManager* m_manager = nullptr;  // not owned
    std::mutex m_fileLock;                  // guards m_file
    std::FILE* m_file = nullptr;
};

}  // namespace tavik

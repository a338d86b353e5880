// Figures of the XML reader and the settings store:
//   parse  time to parse (or refuse) flat and deeply nested documents of 1, 4 and 16 MB; the
//          nested ones hold 255 unclosed levels and then siblings, the worst case of unended
//          elements. Each figure is the median of 5 runs.
//   store  latency of one configuration write (with the busy timeout set, nothing else
//          holding the file): median and 99th percentile of 2,000 writes.
// Usage: store_and_xml_bench [parse|store]...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common/text_encoding.h"
#include "app/services/xml_doc.h"
#include "app/store/profile_loader.h"
#include "app/store/settings_database.h"

namespace tavik::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

std::wstring Document(size_t bytes, bool nested) {
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (nested) {
        for (int level = 0; level < 255; ++level) {
            text += L"<a>";
        }
    } else {
        text += L"<r>";
    }
    while (text.size() < bytes) {
        text += L"<b x=\"1\"/>";
    }
    if (!nested) {
        text += L"</r>";
    }
    return text;
}

void Parse() {
    std::printf("%-8s %6s %10s %12s\n", "shape", "MB", "ms", "ms per MB");
    for (bool nested : {false, true}) {
        for (size_t megabytes : {1, 4, 16}) {
            const std::wstring text = Document(megabytes << 20, nested);
            std::vector<double> times;
            for (int run = 0; run < 5; ++run) {
                CXmlDoc doc;
                const Clock::time_point start = Clock::now();
                doc.SetDocText(text);
                times.push_back(Milliseconds(Clock::now() - start).count());
            }
            std::sort(times.begin(), times.end());
            std::printf("%-8s %6zu %10.1f %12.2f\n", nested ? "nested" : "flat", megabytes,
                        times[2], times[2] / static_cast<double>(megabytes));
        }
    }
}

void Store() {
    const fs::path folder = fs::temp_directory_path() / "tavik-store-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    SettingsDatabase database;
    if (!database.OpenFile(Utf8ToWide((folder / "bench.db").u8string()))) {
        std::printf("cannot open the store\n");
        return;
    }
    const int profile = LoadProfiles(database).currentProfile;
    std::vector<double> times;
    for (int write = 0; write < 2000; ++write) {
        const Clock::time_point start = Clock::now();
        database.SetConfigValue(profile, L"dpi_group1_value", std::to_wstring(800 + write % 50));
        times.push_back(Milliseconds(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("configuration write: median %.3f ms, 99th percentile %.3f ms (2,000 writes)\n",
                times[times.size() / 2], times[times.size() * 99 / 100]);
    database.Close();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tavik::bench

int main(int argc, char** argv) {
    std::vector<std::string> parts(argv + 1, argv + argc);
    if (parts.empty()) {
        parts = {"parse", "store"};
    }
    for (const std::string& part : parts) {
        if (part == "parse") {
            tavik::bench::Parse();
        } else if (part == "store") {
            tavik::bench::Store();
        } else {
            std::printf("usage: store_and_xml_bench [parse|store]...\n");
            return 2;
        }
    }
    return 0;
}

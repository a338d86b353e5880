// Stands in for the burn tool: prints the output TAVIK_BURN_SCRIPT names, in separate chunks,
// and ends. Its own command line is printed first, so a test can see what it was given.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Chunk(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
    Sleep(150);
}

}  // namespace

int main() {
    const char* script = std::getenv("TAVIK_BURN_SCRIPT");
    const std::string name = script != nullptr ? script : "";
    if (name == "progress") {
        Chunk("Download\t[=========================] 57%");
        Chunk("Download\t[=========================] 100%\r\nDownload done\r\n");
        Chunk("All images burn successfully\r\n");
        Sleep(3000);  // a tool that lingers: the window closes on the end line
    } else if (name == "no-device") {
        Chunk("No DFU capable USB device found\r\n");
    } else if (name == "no-end") {
        Chunk("Download\t[=========================] 40%");
        Chunk("Erasing flash");
    }
    return 0;
}

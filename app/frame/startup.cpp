/*
 * Startup helpers: choosing a display scale and whether to declare DPI awareness, finding and
 * creating the data folder, enabling a token privilege, and reading the autorun, simulation and
 * trace options. Each function stands alone. The command-line readers search the whole line as a
 * string, so an option also matches inside a longer argument. The option readers prefer the
 * command line and fall back to an environment variable.
 */
#include "app/frame/startup.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "orvo/manager.h"

namespace tavik {

// Only the listed DPIs map. 120 gives 125, and 144, 168 and 192 come back unchanged. Any other
// value above 96, such as 110 or 240, falls back to 100.
int MonitorScaleForDpi(unsigned dpi) {
    if (dpi <= 96) {
        return 100;
    }
    if (dpi == 120) {
        return 125;
    }
    if (dpi == 144 || dpi == 168 || dpi == 192) {
        return static_cast<int>(dpi);
    }
    return 100;
}

int GetMonitorScale() {
    const POINT corner = {1, 1};
    // The monitor containing (1, 1), the primary screen's top-left area; with no monitor there the
    // scale stays 100.
    HMONITOR monitor = MonitorFromPoint(corner, MONITOR_DEFAULTTONULL);
    if (monitor == nullptr) {
        return 100;
    }
    unsigned dpi = 96;
    // GetDpiForMonitor is looked up at run time, so the program still starts where Shcore.dll or
    // the export is absent; then dpi stays 96 and maps to 100.
    if (HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
        using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
        auto getDpiForMonitor = reinterpret_cast<GetDpiForMonitorFunction>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        if (getDpiForMonitor != nullptr) {
            UINT dpiX = 0;
            UINT dpiY = 0;
            // Zero selects the effective DPI, the one that includes the user's scaling setting.
            constexpr int kEffectiveDpi = 0;
            // The library is freed before the message box, and this path returns 96 directly
            // without going through MonitorScaleForDpi.
            if (FAILED(getDpiForMonitor(monitor, kEffectiveDpi, &dpiX, &dpiY))) {
                FreeLibrary(shcore);
                MessageBoxW(nullptr, L"GetDpiForMonitor failed", L"Notification", MB_OK);
                return 96;
            }
            dpi = dpiX;
        }
        FreeLibrary(shcore);
    }
    return MonitorScaleForDpi(dpi);
}

bool ShouldDeclareDpiAware(int screenWidth, int screenHeight, int (*monitorScale)()) {
    // Example: 1366×768 gives true at once. 1920×1080 gives true only when the scale is above 125,
    // e.g. 144. 2560×1440 gives false. monitorScale is called only for exactly 1920×1080.
    if (screenWidth < 1400 || screenHeight < 788) {
        return true;
    }
    return screenWidth == 1920 && screenHeight == 1080 && monitorScale() > 125;
}

std::wstring GetDataDirectory() {
    wchar_t folder[MAX_PATH] = {};
    // On failure the result is empty, not a relative folder name.
    if (FAILED(
            SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return L"";
    }
    return std::wstring(folder) + L"\\" + Orvo::Manager::GetDeviceName() + L" Files\\";
}

bool EnsureDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A path that exists as a file is not accepted here and goes on to the creation steps.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return true;
    }
    // Each prefix ending at a backslash, from the second backslash on: the first ends at the
    // drive ("C:\") which always exists.
    size_t slash = path.find(L'\\');
    if (slash != std::wstring::npos) {
        slash = path.find(L'\\', slash + 1);
    }
    // Example for "C:\a\b\c": the loop creates "C:\a" then "C:\a\b", ignoring each result, and the
    // final call creates "C:\a\b\c". With a trailing backslash the last prefix is the folder
    // itself, so the final call reports ERROR_ALREADY_EXISTS, which counts as success.
    while (slash != std::wstring::npos) {
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
        slash = path.find(L'\\', slash + 1);
    }
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        return true;
    }
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

bool EnableDebugPrivilege() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        return false;
    }
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool enabled = false;
    if (LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &privileges.Privileges[0].Luid)) {
        // AdjustTokenPrivileges can succeed without granting the privilege; it then sets
        // ERROR_NOT_ALL_ASSIGNED, so the last error must also be ERROR_SUCCESS.
        enabled = AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), nullptr,
                                        nullptr) &&
                  GetLastError() == ERROR_SUCCESS;
    }
    // The token is closed on every path after it was opened.
    CloseHandle(token);
    return enabled;
}

bool HasAutorunFlag(const wchar_t* commandLine) {
    return commandLine != nullptr && std::wcsstr(commandLine, L"-autorun") != nullptr;
}

namespace {

// TAVIK_SIMULATE's value; empty when it is not set (or longer than a path can be).
std::wstring SimulateVariable() {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"TAVIK_SIMULATE", value, MAX_PATH);
    // A result of MAX_PATH or more is the size needed rather than a copy, so such a value counts
    // as unset.
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

bool HasOptionValue(const wchar_t* commandLine, const wchar_t* option) {
    return commandLine != nullptr && std::wcsstr(commandLine, option) != nullptr;
}

// The value of "OPTION=VALUE" (OPTION given with its "="): up to the next blank, or in
// double quotes.
std::wstring OptionValue(const wchar_t* commandLine, const wchar_t* option) {
    // Callers check with HasOptionValue first, so wcsstr must find the option here. Example:
    // --trace="C:\a b.log" -x skips the quote and stops at the closing one, giving C:\a b.log;
    // unquoted --trace=out.log -x gives out.log.
    const wchar_t* start = std::wcsstr(commandLine, option) + std::wcslen(option);
    const wchar_t end = *start == L'"' ? L'"' : L' ';
    if (*start == L'"') {
        ++start;
    }
    const wchar_t* stop = start;
    // Unquoted values also end at a tab; quoted ones run to the closing quote or the end of the
    // line.
    while (*stop != L'\0' && *stop != end && (end == L'"' || *stop != L'\t')) {
        ++stop;
    }
    return std::wstring(start, stop);
}

}  // namespace

bool WantsSimulatedDevices(const wchar_t* commandLine) {
    // Also matches "--simulate=FILE", since the search is for the prefix.
    if (commandLine != nullptr && std::wcsstr(commandLine, L"--simulate") != nullptr) {
        return true;
    }
    const std::wstring value = SimulateVariable();
    // Any non-empty value other than "0" turns simulation on, including a file name.
    return !value.empty() && value != L"0";
}

std::wstring SimulationScenario(const wchar_t* commandLine) {
    if (HasOptionValue(commandLine, L"--simulate=")) {
        return OptionValue(commandLine, L"--simulate=");
    }
    const std::wstring value = SimulateVariable();
    // The values 1 and 0 only switch simulation on or off, so they name no scenario.
    return value == L"1" || value == L"0" ? std::wstring() : value;
}

std::wstring TraceFile(const wchar_t* commandLine) {
    if (HasOptionValue(commandLine, L"--trace=")) {
        return OptionValue(commandLine, L"--trace=");
    }
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"TAVIK_TRACE", value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

bool ActivateRunningInstance() {
    const wchar_t* property = Orvo::Manager::GetDeviceName();
    // Walks top-level windows in Z order from the desktop's first child; the property named after
    // the device marks the running instance's window.
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetPropW(window, property) != nullptr) {
            // The window is raised and restored in case it was minimised or hidden.
            SetForegroundWindow(window);
            ShowWindow(window, SW_SHOWNORMAL);
            UpdateWindow(window);
            BringWindowToTop(window);
            return true;
        }
    }
    return false;
}

}  // namespace tavik

/*
 * Reads and writes the application's settings as decimal text values under a key in the current
 * user's hive, and keeps the start-with-Windows entry under the Run key. Every integer reader goes
 * through ReadDecimalValue, and its MissingKey argument decides whether a missing application key
 * is created. WriteRegistryInt only opens the key, so it stores nothing until a reader using
 * kCreate has made the key. Both the key name and the Run value's name come from the device name
 * reported by Orvo::Manager.
 */
#include "app/frame/registry_settings.h"

#include <windows.h>

#include <cwchar>

#include "orvo/manager.h"

namespace tavik {
namespace {

// kCreate makes the application key when it is not found; kLeave returns the absent result without
// changing the registry.
enum class MissingKey { kCreate, kLeave };

// Parses decimal text the way the stored values are written; anything else reads as 0.
int ParseDecimal(const wchar_t* text) {
    // wcstol skips leading white space and stops at the first non-digit, so "12abc" reads as 12;
    // text with no leading number leaves end at text and reads as 0.
    wchar_t* end = nullptr;
    const long value = std::wcstol(text, &end, 10);
    if (end == text) {
        return 0;
    }
    return static_cast<int>(value);
}

// Reads a REG_SZ decimal value. `onCreateFailure` and `onOtherFailure` are what the caller
// falls back to; a missing value (a created key has none) reads as `absent`.
int ReadDecimalValue(const wchar_t* valueName, MissingKey missing, int onCreateFailure,
                     int onOtherFailure, int absent = 0) {
    const std::wstring keyName = ApplicationRegistryKey();
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, keyName.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (opened == ERROR_FILE_NOT_FOUND) {
        if (missing == MissingKey::kLeave) {
            return absent;
        }
        HKEY created = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &created, nullptr) != ERROR_SUCCESS) {
            return onCreateFailure;
        }
        RegCloseKey(created);
        return absent;
    }
    if (opened != ERROR_SUCCESS) {
        return onOtherFailure;
    }
    wchar_t buffer[256] = {};  // 512 bytes, zeroed so a value without terminator still ends
    // The size excludes the last wchar_t, so the zeroed final element still ends the string even
    // when the data fills the rest.
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    DWORD type = 0;
    int result = absent;
    const LONG queried =
        RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (queried == ERROR_SUCCESS) {
        // A value of any non-string type reads as 0, not as absent. A missing value, or one too
        // long for the buffer, fails the query and leaves result at absent.
        result = type == REG_SZ || type == REG_EXPAND_SZ ? ParseDecimal(buffer) : 0;
    }
    RegCloseKey(key);
    return result;
}

}  // namespace

std::wstring ApplicationRegistryKey() {
    return std::wstring(L"SOFTWARE\\") + Orvo::Manager::GetDeviceName();
}

int ReadLanguageId() {
    return ReadDecimalValue(L"LCID", MissingKey::kCreate, 2052, 2052);
}

void WriteLanguageId(int languageId) {
    WriteRegistryInt(L"LCID", languageId);
}

int ReadDeviceType() {
    return ReadDecimalValue(L"DeviceType", MissingKey::kLeave, 0, 0);
}

void WriteDeviceType(int deviceType) {
    WriteRegistryInt(L"DeviceType", deviceType);
}

int ReadRegistryInt(const wchar_t* valueName) {
    return ReadDecimalValue(valueName, MissingKey::kCreate, 0, 0);
}

int ReadRegistryIntOr(const wchar_t* valueName, int absent) {
    // Here absent is also the failure result. For example,
    // ReadRegistryIntOr(kAutoUpdateCheckValue, 1) gives 1 whether the value is missing or the key
    // cannot be opened or created.
    return ReadDecimalValue(valueName, MissingKey::kCreate, absent, absent, absent);
}

bool ShouldStartHidden(bool autorunFlag) {
    return autorunFlag && ReadRegistryIntOr(kAutorunMinimizeValue, 1) != 0;
}

std::wstring AutorunCommand(const std::wstring& programDirectory) {
    return L"\"" + programDirectory + L"Tavik Mouse.exe\" -autorun";
}

bool ReadAutorunValue(std::wstring& command) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    // The buffer holds up to 1023 characters plus the zeroed terminator; a longer command fails
    // the query and is reported as not present.
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    DWORD type = 0;
    const bool present = RegQueryValueExW(key, Orvo::Manager::GetDeviceName(), nullptr, &type,
                                          reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (present) {
        command = buffer;
    }
    return present;
}

void WriteAutorunValue(const std::wstring& command) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return;
    }
    // The byte count includes the terminating null, so the stored REG_SZ data is terminated.
    RegSetValueExW(key, Orvo::Manager::GetDeviceName(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void DeleteAutorunValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return;
    }
    RegDeleteValueW(key, Orvo::Manager::GetDeviceName());
    RegCloseKey(key);
}

void WriteRegistryInt(const wchar_t* valueName, int value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ApplicationRegistryKey().c_str(), 0, KEY_ALL_ACCESS,
                      &key) != ERROR_SUCCESS) {
        return;
    }
    wchar_t text[16] = {};
    // Sixteen characters hold any int in decimal; the longest, "-2147483648", needs 11 plus the
    // null.
    std::swprintf(text, 16, L"%d", value);
    RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

}  // namespace tavik

#pragma once

#include <string>

namespace tavik {

// Values of the application's key "SOFTWARE\<application name>" under the current user,
// stored as decimal text.
std::wstring ApplicationRegistryKey();

// Reads "LCID": its value, 0 when absent (creating the key when it is missing), 2052 when the
// key cannot be opened or created.
int ReadLanguageId();
void WriteLanguageId(int languageId);

// Reads "DeviceType" without creating the key; 0 when absent.
int ReadDeviceType();
void WriteDeviceType(int deviceType);

// Reads any integer value of the key, creating the key when it is missing; 0 on every failure.
int ReadRegistryInt(const wchar_t* valueName);

// As ReadRegistryInt, but a missing value (or key) reads as `absent`.
int ReadRegistryIntOr(const wchar_t* valueName, int absent);

// Values of the application key that the settings dialog writes.
constexpr wchar_t kAutorunMinimizeValue[] = L"autorun_minimize";
constexpr wchar_t kExitModeValue[] = L"exit_mode";
// "0" turns off the firmware checks after a read and the low-battery notice; missing is on.
constexpr wchar_t kAutoUpdateCheckValue[] = L"auto_update_check";
constexpr wchar_t kLowBatteryNoticeValue[] = L"low_battery_notice";

// "-autorun" starts hidden in the tray, unless "autorun_minimize" is stored as 0.
bool ShouldStartHidden(bool autorunFlag);

// The start-with-Windows value: named after the application under the current user's Run
// key, its data the quoted executable path followed by " -autorun" (a path with spaces
// unquoted would let Windows try each of its prefixes as a program).
constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
std::wstring AutorunCommand(const std::wstring& programDirectory);
bool ReadAutorunValue(std::wstring& command);
void WriteAutorunValue(const std::wstring& command);
void DeleteAutorunValue();

// Writes any integer value of the existing key; does nothing when it cannot be opened.
void WriteRegistryInt(const wchar_t* valueName, int value);

}  // namespace tavik

#pragma once

#include <optional>
#include <string>

namespace tavik {

// Compares two version texts of numbers joined by ".": 1 when `newVersion` is newer than
// `currentVersion`, -1 when it is older, 0 when they are equal. Each part counts by its
// leading digits (none: 0), and a text with fewer parts is padded with zeros, so "1.3" is
// newer than "1.2.9" and "1.0" is not newer than "1.2.9".
int CompareVersions(const std::wstring& currentVersion, const std::wstring& newVersion);

// Longest version text the server may send for each kind of version file.
constexpr size_t kMaxFirmwareVersionLength = 9;
constexpr size_t kMaxSoftwareVersionLength = 10;

// The version text of a version file, or nothing when it is no version: trailing line
// breaks and spaces are trimmed, then it must hold 1 to `maxLength` characters, all of
// [0-9A-Za-z._-], since it becomes part of file names and addresses.
std::optional<std::wstring> AcceptVersionText(const std::wstring& body, size_t maxLength);

// What a firmware package is for.
enum class FirmwareTarget { kMouse, kDongle };

// The two bases of the update server, each ending in "/".
struct UpdateServer {
    std::wstring softwareBase;
    std::wstring firmwareBase;

    // The path of the firmware base under the server's root.
    static constexpr wchar_t kFirmwarePath[] = L"/firmware-upgrade/tavik/qz70_2260/release/";

    // The bases for a software base from the catalogue: the firmware base lives on the same
    // scheme and host. `serverOverride` (TAVIK_UPDATE_SERVER, such as
    // "http://127.0.0.1:8123"), when not empty, replaces the scheme and host of both and
    // keeps their paths exactly.
    static UpdateServer FromSoftwareBase(const std::wstring& softwareBase,
                                         const std::wstring& serverOverride);

    std::wstring SoftwareVersionUrl() const;
    std::wstring FirmwareVersionUrl(FirmwareTarget target) const;
    std::wstring SoftwarePackageUrl(const std::wstring& version) const;
    std::wstring FirmwarePackageUrl(FirmwareTarget target, const std::wstring& version) const;
};

// "scheme://host[:port]" of an address; empty when it has no "://".
std::wstring SchemeAndHost(const std::wstring& url);
// `url` with its scheme and host replaced by `schemeAndHost` (no trailing "/").
std::wstring ReplaceSchemeAndHost(const std::wstring& url, const std::wstring& schemeAndHost);

// Package names: the archive on the server and the one file taken out of it.
std::wstring SoftwarePackageName(const std::wstring& version);    // mouse-setup-<v>.zip
std::wstring SoftwareInstallerName(const std::wstring& version);  // mouse-setup-<v>.exe
std::wstring FirmwarePackageName(FirmwareTarget target, const std::wstring& version);
std::wstring FirmwareImageName(FirmwareTarget target, const std::wstring& version);

}  // namespace tavik

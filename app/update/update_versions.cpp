/*
 * Parses and compares dotted version texts and builds the update server's addresses and package
 * file names. CompareVersions and AcceptVersionText serve the checks; UpdateServer joins a
 * software base and a firmware base derived from it with the fixed file names, optionally moving
 * both onto another scheme and host.
 */
#include "app/update/update_versions.h"

#include <cwctype>
#include <vector>

namespace tavik {

namespace {

std::vector<std::wstring> SplitAtDots(const std::wstring& text) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find(L'.', start);
        // With no dot left, npos as the length takes the rest: 1..2 gives 1, an empty part and 2,
        // and an empty text gives one empty part.
        parts.push_back(text.substr(start, dot == std::wstring::npos ? dot : dot - start));
        if (dot == std::wstring::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// The value of a part's leading digits; a part that starts otherwise counts as 0. Digits past
// what fits saturate, so a long part never wraps into a small one.
unsigned long long PartValue(const std::wstring& part) {
    constexpr unsigned long long kLimit = 1000000000000000000ULL;
    unsigned long long value = 0;
    for (wchar_t c : part) {
        if (c < L'0' || c > L'9') {
            break;
        }
        // A value just under the cap times 10 plus 9 still fits in 64 bits, so nothing overflows
        // before the cap applies. 3rc gives 3 and rc1 gives 0.
        value = value >= kLimit ? kLimit : value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value;
}

bool IsVersionCharacter(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
           c == L'.' || c == L'_' || c == L'-';
}

std::wstring WithTrailingSlash(std::wstring base) {
    if (base.empty() || base.back() != L'/') {
        base += L'/';
    }
    return base;
}

const wchar_t* FirmwarePrefix(FirmwareTarget target) {
    return target == FirmwareTarget::kMouse ? L"mouse" : L"dongle";
}

}  // namespace

int CompareVersions(const std::wstring& currentVersion, const std::wstring& newVersion) {
    const std::vector<std::wstring> current = SplitAtDots(currentVersion);
    const std::vector<std::wstring> offered = SplitAtDots(newVersion);
    // Missing parts count as 0, so 1.0 and 1 are equal, and 1.2 against 1.10 gives 1 since 10 is
    // more than 2. The result is 1 when newVersion is higher and -1 when it is lower.
    const size_t count = current.size() > offered.size() ? current.size() : offered.size();
    for (size_t i = 0; i < count; ++i) {
        const unsigned long long a = i < current.size() ? PartValue(current[i]) : 0;
        const unsigned long long b = i < offered.size() ? PartValue(offered[i]) : 0;
        if (a != b) {
            return b > a ? 1 : -1;
        }
    }
    return 0;
}

std::optional<std::wstring> AcceptVersionText(const std::wstring& body, size_t maxLength) {
    size_t end = body.size();
    // Only trailing blanks and line ends are trimmed, and a leading space fails the character
    // check below. For 1.4.2 followed by CR LF the result is 1.4.2, and maxLength applies to the
    // trimmed length.
    while (end > 0 && (body[end - 1] == L'\n' || body[end - 1] == L'\r' || body[end - 1] == L' ' ||
                       body[end - 1] == L'\t')) {
        --end;
    }
    if (end == 0 || end > maxLength) {
        return std::nullopt;
    }
    for (size_t i = 0; i < end; ++i) {
        if (!IsVersionCharacter(body[i])) {
            return std::nullopt;
        }
    }
    return body.substr(0, end);
}

std::wstring SchemeAndHost(const std::wstring& url) {
    // Without :// there is no host, and the result is empty.
    const size_t scheme = url.find(L"://");
    if (scheme == std::wstring::npos) {
        return std::wstring();
    }
    const size_t path = url.find(L'/', scheme + 3);
    // Keeps everything before the first slash after the scheme; with no such slash, npos keeps the
    // whole URL.
    return url.substr(0, path);
}

std::wstring ReplaceSchemeAndHost(const std::wstring& url, const std::wstring& schemeAndHost) {
    const std::wstring old = SchemeAndHost(url);
    std::wstring host = schemeAndHost;
    while (!host.empty() && host.back() == L'/') {
        host.pop_back();
    }
    // Trailing slashes of the override are dropped, so joining it with the rest of the URL, which
    // starts with a slash, gives a single one. A URL without a scheme keeps all of itself behind
    // the override.
    return host + url.substr(old.size());
}

UpdateServer UpdateServer::FromSoftwareBase(const std::wstring& softwareBase,
                                            const std::wstring& serverOverride) {
    UpdateServer server;
    // The software base always ends in a slash, and the firmware base is its scheme and host
    // followed by kFirmwarePath, so an override moves both the same way.
    server.softwareBase = WithTrailingSlash(softwareBase);
    server.firmwareBase = SchemeAndHost(server.softwareBase) + kFirmwarePath;
    if (!serverOverride.empty()) {
        server.softwareBase = ReplaceSchemeAndHost(server.softwareBase, serverOverride);
        server.firmwareBase = ReplaceSchemeAndHost(server.firmwareBase, serverOverride);
    }
    return server;
}

// The addresses are joined as the server's layout has always been addressed ("//" before a
// firmware version file, "///" before a package); the server takes them as they are.
std::wstring UpdateServer::SoftwareVersionUrl() const {
    return softwareBase + L"version";
}

std::wstring UpdateServer::FirmwareVersionUrl(FirmwareTarget target) const {
    return firmwareBase + L"/" + FirmwarePrefix(target) + L"_version";
}

std::wstring UpdateServer::SoftwarePackageUrl(const std::wstring& version) const {
    return softwareBase + L"//" + SoftwarePackageName(version);
}

std::wstring UpdateServer::FirmwarePackageUrl(FirmwareTarget target,
                                              const std::wstring& version) const {
    return firmwareBase + L"//" + FirmwarePackageName(target, version);
}

std::wstring SoftwarePackageName(const std::wstring& version) {
    return L"mouse-setup-" + version + L".zip";
}

std::wstring SoftwareInstallerName(const std::wstring& version) {
    return L"mouse-setup-" + version + L".exe";
}

std::wstring FirmwarePackageName(FirmwareTarget target, const std::wstring& version) {
    return std::wstring(FirmwarePrefix(target)) + L"_" + version + L"_fota.zip";
}

std::wstring FirmwareImageName(FirmwareTarget target, const std::wstring& version) {
    return std::wstring(FirmwarePrefix(target)) + L"_" + version + L"_fota.fwpkg";
}

}  // namespace tavik

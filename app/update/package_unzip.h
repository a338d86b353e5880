#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavik {

struct UnpackReport {
    bool opened = false;                 // the archive could be read as a zip
    std::vector<std::string> extracted;  // entry names written into the folder
    std::vector<std::string> refused;    // entry names left in the archive
};

// Takes the files named in `wantedNames` (plain file names, no folders) out of the zip
// `archive` into `folder`, and nothing else: an entry with any other name (a folder, an
// absolute path, a drive letter, "..", a backslash) is refused, so nothing is written
// outside the folder. An entry is written under a temporary name and takes its own name only
// once it is complete and its checksum matches; an empty entry is refused, since no package
// file is empty. The archive is read as it is; the caller deletes it.
UnpackReport UnpackPackage(const std::filesystem::path& archive,
                           const std::filesystem::path& folder,
                           const std::vector<std::wstring>& wantedNames);

}  // namespace tavik

/*
 * Takes chosen files out of a zip with minizip, reading the archive through stdio callbacks that
 * open it from a std::filesystem::path. UnpackPackage installs the callbacks, turns the wanted
 * wide names into plain UTF-8 names, then walks the entries in order. An entry whose name is
 * wanted and not yet extracted goes to ExtractCurrent, which writes it under a .part name and
 * renames it only when it is complete. Each entry visited ends up in exactly one of the report's
 * two lists.
 */
#include "app/update/package_unzip.h"

#include <unzip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "app/common/text_encoding.h"

namespace tavik {

namespace {

namespace fs = std::filesystem;

// The archive is opened through its std::filesystem::path, so a folder name outside the
// ANSI code page works on Windows too.
voidpf ZCALLBACK OpenArchive(voidpf, const void* filename, int mode) {
    // Only read-only opening is served, so any other mode yields no stream and unzOpen2_64 fails.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        return nullptr;
    }
    // The name minizip passes back is the pointer handed to unzOpen2_64, which is the caller's
    // fs::path and not a character string.
    const auto* path = static_cast<const fs::path*>(filename);
#ifdef _WIN32
    return _wfopen(path->c_str(), L"rb");
#else
    return std::fopen(path->c_str(), "rb");
#endif
}

uLong ZCALLBACK ReadArchive(voidpf, voidpf stream, void* buffer, uLong size) {
    return static_cast<uLong>(std::fread(buffer, 1, size, static_cast<FILE*>(stream)));
}

uLong ZCALLBACK WriteArchive(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK TellArchive(voidpf, voidpf stream) {
#ifdef _WIN32
    return static_cast<ZPOS64_T>(_ftelli64(static_cast<FILE*>(stream)));
#else
    return static_cast<ZPOS64_T>(ftello(static_cast<FILE*>(stream)));
#endif
}

// minizip origins are mapped to stdio ones; any value other than CUR or END seeks from the start.
long ZCALLBACK SeekArchive(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    int whence = SEEK_SET;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        whence = SEEK_CUR;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        whence = SEEK_END;
    }
#ifdef _WIN32
    return _fseeki64(static_cast<FILE*>(stream), static_cast<__int64>(offset), whence);
#else
    return fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), whence);
#endif
}

int ZCALLBACK CloseArchive(voidpf, voidpf stream) {
    return std::fclose(static_cast<FILE*>(stream));
}

int ZCALLBACK ArchiveError(voidpf, voidpf stream) {
    return std::ferror(static_cast<FILE*>(stream));
}

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// A wanted name is a plain file name: anything that could name a folder or leave one is
// never wanted, whatever the caller passed.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}

// Expects the zip to be positioned on an entry. Returns true only when the whole entry, at least
// one byte of it, was read, its checksum passed and the .part file was renamed onto target; in
// every other case the .part file is removed.
bool ExtractCurrent(unzFile zip, const fs::path& target) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        return false;
    }
    fs::path partial = target;
    partial += ".part";
    bool complete = false;
    uint64_t written = 0;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        char buffer[16384];
        int read = 0;
        // Stops on a failed write, at the entry's end (0) or on a read error (negative).
        while (out && (read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
            out.write(buffer, read);
            written += static_cast<uint64_t>(read);
        }
        // A negative last read or a failed stream both leave complete false.
        complete = out.good() && read == 0;
    }
    // Closing checks the entry's checksum once all of it was read.
    complete = unzCloseCurrentFile(zip) == UNZ_OK && complete && written > 0;
    std::error_code error;
    if (complete) {
        fs::rename(partial, target, error);
        complete = !error;
    }
    if (!complete) {
        fs::remove(partial, error);
    }
    return complete;
}

}  // namespace

UnpackReport UnpackPackage(const fs::path& archive, const fs::path& folder,
                           const std::vector<std::wstring>& wantedNames) {
    UnpackReport report;
    zlib_filefunc64_def io = {};
    io.zopen64_file = &OpenArchive;
    io.zread_file = &ReadArchive;
    io.zwrite_file = &WriteArchive;
    io.ztell64_file = &TellArchive;
    io.zseek64_file = &SeekArchive;
    io.zclose_file = &CloseArchive;
    io.zerror_file = &ArchiveError;
    ZipHandle zip(unzOpen2_64(&archive, &io));
    if (!zip) {
        return report;
    }
    report.opened = true;

    std::vector<std::string> wanted;
    for (const std::wstring& name : wantedNames) {
        const std::string utf8 = WideToUtf8(name);
        if (IsPlainFileName(utf8)) {
            wanted.push_back(utf8);
        }
    }

    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK;
         status = unzGoToNextFile(zip.get())) {
        unz_file_info64 info = {};
        char rawName[1024] = {};
        if (unzGetCurrentFileInfo64(zip.get(), &info, rawName, sizeof rawName - 1, nullptr, 0,
                                    nullptr, 0) != UNZ_OK) {
            // A failing entry header ends the walk, and the entries after it appear in neither
            // list.
            break;
        }
        // One byte of the buffer is held back so the name stays zero-terminated, and size_filename
        // can exceed what was copied, so the length is clamped to 1023.
        const std::string name(rawName, std::min<size_t>(info.size_filename, sizeof rawName - 1));
        // A name already extracted is refused, so an archive holding the same name twice writes it
        // only once; a failed first copy does not block a later one.
        const bool isWanted = std::find(wanted.begin(), wanted.end(), name) != wanted.end() &&
                              std::find(report.extracted.begin(), report.extracted.end(), name) ==
                                  report.extracted.end();
        // Names were compared as UTF-8, so the path is built from UTF-8 too. An entry that is
        // wanted but fails to extract is reported as refused.
        if (isWanted && ExtractCurrent(zip.get(), folder / fs::u8path(name))) {
            report.extracted.push_back(name);
        } else {
            report.refused.push_back(name);
        }
    }
    return report;
}

}  // namespace tavik

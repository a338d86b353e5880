#pragma once

#include <windows.h>

namespace Orvo {

// The bytes of resource id of that type in module, held by the module while it stays loaded;
// nullptr, with size 0, when the resource is missing or empty.
inline const void* ResourceBytes(HMODULE module, UINT id, const wchar_t* type, DWORD& size) {
    size = 0;
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (resource == nullptr) {
        return nullptr;
    }
    const DWORD length = ::SizeofResource(module, resource);
    HGLOBAL loaded = ::LoadResource(module, resource);
    const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (bytes == nullptr || length == 0) {
        return nullptr;
    }
    size = length;
    return bytes;
}

}  // namespace Orvo

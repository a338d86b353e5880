/*
 * Loads and caches the pictures and fonts a window draws with. Images are keyed by file name or by
 * resource id, with separate maps for the application's resources and Orvo's. Each is wrapped in
 * an ImgResInfo that splits its width into equal frames, and the first load of a key fixes that
 * split. Fonts come from GDI memory resources, from GDI+ private collections loaded from a file or
 * resource, or from installed families found by name. Families are kept by name in m_fontFamilies.
 * Maps are guarded by recursive mutexes, and the Clear methods free every entry, so pointers
 * handed out earlier must not be used after them.
 */
#include <string>

#include "resource_bytes.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"
#include "opaque_picture.h"

namespace Orvo {
namespace {

// Frames lie side by side: a 300-wide strip with count 3 gives frameWidth 100. Division truncates,
// so 100 wide with count 3 gives 33.
std::unique_ptr<ImgResInfo> MakeImgResInfo(std::unique_ptr<Gdiplus::Image> image, int count,
                                           std::wstring key) {
    if (image == nullptr) {
        return nullptr;
    }
    // A large opaque picture is kept in the form GDI copies from (and only in that form).
    if (std::unique_ptr<OpaquePicture> opaque = OpaquePicture::From(*image)) {
        image = std::move(opaque);
    }
    auto info = std::make_unique<ImgResInfo>();
    const int width = static_cast<int>(image->GetWidth());
    // A count below 1 would divide by zero; such a strip has one frame.
    info->frameCount = count < 1 ? 1 : count;
    info->frameWidth = width / info->frameCount;
    info->frameHeight = static_cast<int>(image->GetHeight());
    info->image = std::move(image);
    info->key = std::move(key);
    return info;
}

}  // namespace

// A null or empty name returns null. The cache key is fileName, not the full path. The lock is
// held across the load, so two callers cannot load the same file twice. A failed load is not
// cached and is retried on the next call.
ImgResInfo* PaintManager::AddImgResInfo(const wchar_t* fileName, int count) {
    if (fileName == nullptr || *fileName == L'\0') {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_imageLock);
    const auto found = m_imagesByFile.find(fileName);
    if (found != m_imagesByFile.end()) {
        // The first request fixed the frame count for the whole window.
        return found->second.get();
    }
    const std::wstring path = Manager::GetSkinDirectory() + fileName;
    std::unique_ptr<ImgResInfo> info =
        MakeImgResInfo(MRender::LoadImageFromFile(path.c_str()), count, fileName);
    if (info == nullptr) {
        return nullptr;
    }
    ImgResInfo* stored = info.get();
    m_imagesByFile.emplace(fileName, std::move(info));
    return stored;
}

// fromApplication picks both the map and the module to load from. The stored key string is the id
// in decimal.
ImgResInfo* PaintManager::AddImgResInfo(UINT resourceId, const wchar_t* resourceType, int count,
                                        int fromApplication) {
    if (resourceType == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_imageLock);
    auto& images = fromApplication ? m_imagesByAppResource : m_imagesByOrvoResource;
    const auto found = images.find(resourceId);
    if (found != images.end()) {
        return found->second.get();
    }
    const HMODULE module = fromApplication ? Manager::GetInstance() : Manager::GetOrvoInstance();
    std::unique_ptr<ImgResInfo> info =
        MakeImgResInfo(MRender::LoadImageFromIDResource(resourceId, resourceType, module), count,
                       std::to_wstring(resourceId));
    if (info == nullptr) {
        return nullptr;
    }
    ImgResInfo* stored = info.get();
    images.emplace(resourceId, std::move(info));
    return stored;
}

// Every ImgResInfo handed out before this call is freed by it.
void PaintManager::ClearImgResInfo() {
    std::lock_guard<std::recursive_mutex> lock(m_imageLock);
    m_imagesByFile.clear();
    m_imagesByAppResource.clear();
    m_imagesByOrvoResource.clear();
}

// The font bytes come from Orvo's module. AddFontMemResourceEx makes them usable by GDI in this
// process. The handle is kept so ClearTempFont can remove the font later.
HANDLE PaintManager::AddGDITempFont(UINT resourceId, const wchar_t* resourceType) {
    const HMODULE module = Manager::GetOrvoInstance();
    DWORD size = 0;
    const void* bytes = ResourceBytes(module, resourceId, resourceType, size);
    if (bytes == nullptr) {
        return nullptr;
    }
    DWORD fonts = 0;
    HANDLE handle = ::AddFontMemResourceEx(const_cast<void*>(bytes), size, nullptr, &fonts);
    if (handle == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_fontLock);
    m_gdiFontHandles.push_back(handle);
    return handle;
}

// The file is loaded into its own private collection and only the first family is used. Its clone
// is stored under familyName, replacing and freeing any earlier family of that name. The
// collection is kept alive alongside it.
Gdiplus::FontFamily* PaintManager::AddTempFont(const wchar_t* familyName, const wchar_t* fontFile) {
    if (familyName == nullptr || fontFile == nullptr) {
        return nullptr;
    }
    auto collection = std::make_unique<Gdiplus::PrivateFontCollection>();
    if (collection->AddFontFile(fontFile) != Gdiplus::Ok || collection->GetFamilyCount() <= 0) {
        return nullptr;
    }
    Gdiplus::FontFamily family;
    int found = 0;
    if (collection->GetFamilies(1, &family, &found) != Gdiplus::Ok || found < 1) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_fontLock);
    auto& cached = m_fontFamilies[familyName];
    cached.reset(family.Clone());
    m_fontCollections.push_back(std::move(collection));
    return cached.get();
}

// As above, but the font data is Orvo's resource of type "ttf".
Gdiplus::FontFamily* PaintManager::AddTempFont(const wchar_t* familyName, UINT resourceId) {
    if (familyName == nullptr) {
        return nullptr;
    }
    const HMODULE module = Manager::GetOrvoInstance();
    DWORD size = 0;
    const void* bytes = ResourceBytes(module, resourceId, L"ttf", size);
    if (bytes == nullptr) {
        return nullptr;
    }
    auto collection = std::make_unique<Gdiplus::PrivateFontCollection>();
    if (collection->AddMemoryFont(bytes, static_cast<INT>(size)) != Gdiplus::Ok ||
        collection->GetFamilyCount() <= 0) {
        return nullptr;
    }
    Gdiplus::FontFamily family;
    int found = 0;
    if (collection->GetFamilies(1, &family, &found) != Gdiplus::Ok || found < 1) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_fontLock);
    auto& cached = m_fontFamilies[familyName];
    cached.reset(family.Clone());
    m_fontCollections.push_back(std::move(collection));
    return cached.get();
}

// Cached families, including temporary fonts, are checked first. Otherwise an installed family of
// that name is looked up. A family that is not available is not cached, and null is returned.
Gdiplus::FontFamily* PaintManager::FindTempFont(const wchar_t* familyName) {
    if (familyName == nullptr || *familyName == L'\0') {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_fontLock);
    const auto found = m_fontFamilies.find(familyName);
    if (found != m_fontFamilies.end()) {
        return found->second.get();
    }
    auto family = std::make_unique<Gdiplus::FontFamily>(familyName);
    if (family->GetLastStatus() != Gdiplus::Ok || !family->IsAvailable()) {
        return nullptr;
    }
    Gdiplus::FontFamily* stored = family.get();
    m_fontFamilies.emplace(familyName, std::move(family));
    return stored;
}

// Removes the GDI memory fonts, then frees the families before the collections they were taken
// from.
void PaintManager::ClearTempFont() {
    std::lock_guard<std::recursive_mutex> lock(m_fontLock);
    for (HANDLE handle : m_gdiFontHandles) {
        ::RemoveFontMemResourceEx(handle);
    }
    m_gdiFontHandles.clear();
    m_fontFamilies.clear();
    m_fontCollections.clear();
}

}  // namespace Orvo

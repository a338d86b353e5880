/*
 * MImageList keeps an ordered list of records, each holding a picture loaded from a file together
 * with a caller id, a frame count and the frame size of a strip of frames laid side by side. Every
 * method that reads or changes the list locks the recursive mutex; GetImagePath and
 * GetImagePathByID rely on the lookups they call to take it. Records are owned through unique_ptr,
 * so the pointers the lookups hand out point into the list and become invalid once DelAllImages or
 * the destructor clears it. One DrawItemIcon draws the first frame into a whole rect, and the
 * other centres a chosen frame at its own size.
 */
#include "orvo/image_list.h"

#include "orvo/image_strip.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

// The record at index when it has a picture to draw, nullptr otherwise.
const _M_IAMGELIST* DrawableAt(const std::vector<std::unique_ptr<_M_IAMGELIST>>& records,
                               int index) {
    // A record whose picture failed to load, or whose frame width came out as 0 or less, counts as
    // not drawable.
    if (index < 0 || index >= static_cast<int>(records.size())) {
        return nullptr;
    }
    const _M_IAMGELIST* record = records[static_cast<size_t>(index)].get();
    return record->image && record->frameWidth > 0 ? record : nullptr;
}

}  // namespace

MImageList::MImageList() = default;

MImageList::~MImageList() {
    DelAllImages();
}

int MImageList::AddImage(const wchar_t* path, int id, int count) {
    return InsertImage(-1, path, id, count);
}

// index -1 appends and returns the new record's position. An index from 0 to size-1 inserts before
// that record and returns -1. Any other index, or a null path, returns -1 with nothing added, so
// an empty list accepts only -1. A file that fails to load is still added without a picture, and
// drawing it does nothing.
int MImageList::InsertImage(int index, const wchar_t* path, int id, int count) {
    if (path == nullptr) {
        return -1;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int size = static_cast<int>(m_records.size());
    if (index < -1 || index > size - 1) {
        return -1;
    }
    auto record = std::make_unique<_M_IAMGELIST>();
    record->image = MRender::LoadImageFromFile(path);
    record->id = id;
    record->count = count;
    record->path = path;
    if (record->image) {
        // Frame width comes from StripFrameWidth over the whole strip width and count; frame
        // height is the picture's own height.
        record->frameWidth = StripFrameWidth(static_cast<int>(record->image->GetWidth()), count);
        record->frameHeight = static_cast<int>(record->image->GetHeight());
    }
    if (index == -1) {
        m_records.push_back(std::move(record));
        return size;
    }
    m_records.insert(m_records.begin() + index, std::move(record));
    return -1;
}

void MImageList::DrawItemIcon(Gdiplus::Graphics* graphics, const RECT& rect, int index) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const _M_IAMGELIST* found = DrawableAt(m_records, index);
    if (graphics == nullptr || found == nullptr) {
        return;
    }
    const _M_IAMGELIST& record = *found;
    // Source origin (0, 0) with one frame's size draws the first frame into the whole rect.
    MRender::DrawImageExact(
        graphics, record.image.get(),
        Gdiplus::Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), 0, 0,
        record.frameWidth, record.frameHeight);
}

void MImageList::DrawItemIcon(Gdiplus::Graphics* graphics, const RECT& rect, int index, int frame) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const _M_IAMGELIST* found = DrawableAt(m_records, index);
    if (graphics == nullptr || found == nullptr) {
        return;
    }
    const _M_IAMGELIST& record = *found;
    // StripFrameRect locates frame within the strip, and the frame is centred in rect at its own
    // size; for example, a 16x16 frame in a rect 24 wide and 20 high starts 4 pixels right and 2
    // pixels down.
    const StripRect source = StripFrameRect(static_cast<int>(record.image->GetWidth()),
                                            record.frameHeight, record.count, frame);
    const int left = rect.left + (rect.right - rect.left - source.width) / 2;
    const int top = rect.top + (rect.bottom - rect.top - source.height) / 2;
    MRender::DrawImageExact(graphics, record.image.get(),
                            Gdiplus::Rect(left, top, source.width, source.height), source.x,
                            source.y, source.width, source.height);
}

// This size is only stored and reported by GetIconSize; neither DrawItemIcon reads it.
void MImageList::SetDrawImgSize(int width, int height) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_drawWidth = width;
    m_drawHeight = height;
}

SIZE MImageList::GetIconSize() const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return SIZE{m_drawWidth, m_drawHeight};
}

const _M_IAMGELIST* MImageList::GetItemImageData(int index) const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (index < 0 || index >= static_cast<int>(m_records.size())) {
        return nullptr;
    }
    return m_records[index].get();
}

// When ids repeat, the first matching record is returned.
const _M_IAMGELIST* MImageList::GetImageDataByID(int id) const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const auto& record : m_records) {
        if (record->id == id) {
            return record.get();
        }
    }
    return nullptr;
}

// An index out of range gives an empty path.
std::wstring MImageList::GetImagePath(int index) const {
    const _M_IAMGELIST* record = GetItemImageData(index);
    return record != nullptr ? record->path : std::wstring();
}

std::wstring MImageList::GetImagePathByID(int id) const {
    const _M_IAMGELIST* record = GetImageDataByID(id);
    return record != nullptr ? record->path : std::wstring();
}

int MImageList::GetImageCount() const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<int>(m_records.size());
}

void MImageList::DelAllImages() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_records.clear();
}

}  // namespace Orvo

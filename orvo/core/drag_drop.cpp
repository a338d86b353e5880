/*
 * Implements the OLE drag-and-drop objects. A drop target checks incoming data against its list of
 * accepted formats and passes a drop to the paint manager. A drop source decides when a drag ends,
 * and a data object keeps its own copies of formats and media, which a FORMATETC enumerator walks.
 * Each COM object counts its own references and deletes itself when the count reaches zero. Every
 * FORMATETC these objects store is deep-copied with its target device in task memory and freed in
 * the owner's destructor; CopyMedium gives GetData and SetData media that are separate from the
 * caller's.
 */
#include "orvo/drag_drop.h"

#include <cstring>

#include "orvo/paint_manager.h"

namespace Orvo {
namespace {

// A format's target device, copied into task memory as OLE expects.
DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* device) {
    // A missing device, or one whose stated size is smaller than the structure itself, gives
    // nullptr; so does a failed CoTaskMemAlloc.
    if (device == nullptr || device->tdSize < sizeof(DVTARGETDEVICE)) {
        return nullptr;
    }
    auto* copy = static_cast<DVTARGETDEVICE*>(::CoTaskMemAlloc(device->tdSize));
    if (copy != nullptr) {
        std::memcpy(copy, device, device->tdSize);
    }
    return copy;
}

// Copies every field as it is except ptd, which gets its own task-memory copy that the receiver
// must free with CoTaskMemFree.
FORMATETC CopyFormat(const FORMATETC& format) {
    FORMATETC copy = format;
    copy.ptd = CopyTargetDevice(format.ptd);
    return copy;
}

// IUnknown::QueryInterface of an object with one interface besides IUnknown.
HRESULT QueryOne(IUnknown* self, REFIID iid, REFIID own, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // IUnknown and the one named interface both return the same pointer; the AddRef gives the
    // caller a reference it must release.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, own)) {
        *object = self;
        self->AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The return value comes from the decrement itself, so nothing of self is read after delete.
template <typename Object>
ULONG ReleaseOne(Object* self, std::atomic<ULONG>& references) {
    const ULONG left = --references;
    if (left == 0) {
        delete self;
    }
    return left;
}

}  // namespace

// Duplicates source into destination for global memory, GDI bitmaps, enhanced metafiles and
// metafile pictures. Any other tymed, an empty or unlockable global block, or a failed duplicate
// returns false and leaves destination untouched. pUnkForRelease stays null, so the receiver owns
// the copy and frees it with ReleaseStgMedium.
bool CopyMedium(STGMEDIUM* destination, const STGMEDIUM* source, CLIPFORMAT format) {
    if (destination == nullptr || source == nullptr) {
        return false;
    }
    STGMEDIUM copy = {};
    copy.tymed = source->tymed;
    switch (source->tymed) {
        case TYMED_HGLOBAL: {
            const SIZE_T size = ::GlobalSize(source->hGlobal);
            // A zero-size block counts as a failure and is never locked.
            const void* from = size != 0 ? ::GlobalLock(source->hGlobal) : nullptr;
            if (from == nullptr) {
                return false;
            }
            copy.hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, size);
            void* to = copy.hGlobal != nullptr ? ::GlobalLock(copy.hGlobal) : nullptr;
            if (to != nullptr) {
                std::memcpy(to, from, size);
                ::GlobalUnlock(copy.hGlobal);
            }
            ::GlobalUnlock(source->hGlobal);
            // Both locks are already released here, so the failure path only has to free the new
            // block.
            if (to == nullptr) {
                if (copy.hGlobal != nullptr) {
                    ::GlobalFree(copy.hGlobal);
                }
                return false;
            }
            break;
        }
        case TYMED_GDI:
            // Bitmaps are duplicated through OleDuplicateData under the caller's clipboard format.
            copy.hBitmap = static_cast<HBITMAP>(::OleDuplicateData(source->hBitmap, format, 0));
            if (copy.hBitmap == nullptr) {
                return false;
            }
            break;
        case TYMED_ENHMF:
            copy.hEnhMetaFile = ::CopyEnhMetaFileW(source->hEnhMetaFile, nullptr);
            if (copy.hEnhMetaFile == nullptr) {
                return false;
            }
            break;
        case TYMED_MFPICT:
            // Metafile pictures are duplicated as CF_METAFILEPICT whatever format was passed.
            copy.hMetaFilePict = ::OleDuplicateData(source->hMetaFilePict, CF_METAFILEPICT, 0);
            if (copy.hMetaFilePict == nullptr) {
                return false;
            }
            break;
        default:
            return false;
    }
    *destination = copy;
    return true;
}

// The shell drag-image helper is optional: if it cannot be created, m_helper stays null and every
// drag callback skips it.
CIDropTarget::CIDropTarget(HWND hwnd) : m_hwnd(hwnd) {
    if (FAILED(::CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IDropTargetHelper, reinterpret_cast<void**>(&m_helper)))) {
        m_helper = nullptr;
    }
}

CIDropTarget::~CIDropTarget() {
    if (m_helper != nullptr) {
        m_helper->Release();
    }
    for (FORMATETC& format : m_formats) {
        ::CoTaskMemFree(format.ptd);
    }
}

// The caller keeps ownership of its own ptd. Order matters, because DragEnter picks the first
// format in this list that the data offers.
void CIDropTarget::AddSuportedFormat(const FORMATETC& format) {
    m_formats.push_back(CopyFormat(format));
}

// Turns the allowed effects into one chosen effect. Ctrl+Shift asks for link, Ctrl for copy and
// Shift for move, and a request is granted only if it is allowed; with no modifier, the first
// allowed of copy, move and link is chosen. For example, with allowed COPY|MOVE, Shift gives MOVE
// and Ctrl+Shift gives NONE. If DragEnter accepted no format, the effect is NONE and the result is
// false.
bool CIDropTarget::QueryDrop(DWORD keyState, DWORD* effect) const {
    if (effect == nullptr) {
        return false;
    }
    // *effect carries the allowed effects in and the chosen effect out, so it must be read before
    // it is overwritten.
    const DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    if (!m_accepted) {
        return false;
    }
    DWORD requested = DROPEFFECT_NONE;
    if ((keyState & MK_CONTROL) != 0) {
        requested = (keyState & MK_SHIFT) != 0 ? DROPEFFECT_LINK : DROPEFFECT_COPY;
    } else if ((keyState & MK_SHIFT) != 0) {
        requested = DROPEFFECT_MOVE;
    }
    if (requested != DROPEFFECT_NONE) {
        *effect = (allowed & requested) != 0 ? requested : DROPEFFECT_NONE;
    } else {
        for (const DWORD candidate : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK}) {
            if ((allowed & candidate) != 0) {
                *effect = candidate;
                break;
            }
        }
    }
    return *effect != DROPEFFECT_NONE;
}

HRESULT CIDropTarget::QueryInterface(REFIID iid, void** object) {
    return QueryOne(this, iid, IID_IDropTarget, object);
}

ULONG CIDropTarget::AddRef() {
    return ++m_references;
}

ULONG CIDropTarget::Release() {
    return ReleaseOne(this, m_references);
}

HRESULT CIDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (data == nullptr || effect == nullptr) {
        return E_INVALIDARG;
    }
    if (m_helper != nullptr) {
        POINT at = {point.x, point.y};
        m_helper->DragEnter(m_hwnd, data, &at, *effect);
    }
    // The choice is reset for each drag, so an earlier drag's format never carries over.
    m_accepted = false;
    m_chosen = -1;
    for (size_t i = 0; i < m_formats.size(); ++i) {
        if (data->QueryGetData(&m_formats[i]) == S_OK) {
            m_accepted = true;
            m_chosen = static_cast<int>(i);
            break;
        }
    }
    // The return value is ignored: the effect written back tells OLE whether a drop is possible,
    // and S_OK is returned either way.
    QueryDrop(keyState, effect);
    return S_OK;
}

HRESULT CIDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    if (effect == nullptr) {
        return E_INVALIDARG;
    }
    if (m_helper != nullptr) {
        POINT at = {point.x, point.y};
        m_helper->DragOver(&at, *effect);
    }
    // The format chosen in DragEnter stays; only the modifier keys can change the effect here.
    QueryDrop(keyState, effect);
    return S_OK;
}

HRESULT CIDropTarget::DragLeave() {
    if (m_helper != nullptr) {
        m_helper->DragLeave();
    }
    // Clears the format chosen in DragEnter.
    m_accepted = false;
    m_chosen = -1;
    return S_OK;
}

// Fetches the medium in the format chosen by DragEnter and passes it to the paint manager. If
// OnDrop returns false the medium is kept; if it returns true, or there is no manager, the medium
// is released here.
HRESULT CIDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (data == nullptr || effect == nullptr) {
        return E_INVALIDARG;
    }
    if (m_helper != nullptr) {
        POINT at = {point.x, point.y};
        m_helper->Drop(data, &at, *effect);
    }
    if (QueryDrop(keyState, effect) && m_chosen >= 0) {
        // A plain copy that shares the stored ptd; it is only passed to GetData and is never freed
        // here.
        FORMATETC format = m_formats[static_cast<size_t>(m_chosen)];
        STGMEDIUM medium = {};
        if (data->GetData(&format, &medium) == S_OK) {
            const bool release =
                m_manager != nullptr ? m_manager->OnDrop(&format, &medium, effect) : true;
            if (release) {
                ::ReleaseStgMedium(&medium);
            }
        }
    }
    // Whatever happened, the state is reset and the reported effect is NONE.
    m_accepted = false;
    m_chosen = -1;
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT CIDropSource::QueryInterface(REFIID iid, void** object) {
    return QueryOne(this, iid, IID_IDropSource, object);
}

ULONG CIDropSource::AddRef() {
    return ++m_references;
}

ULONG CIDropSource::Release() {
    return ReleaseOne(this, m_references);
}

// The capture window seen on the first call is remembered, and a later call that finds a different
// one, including none, cancels the drag. If no window held the capture on that first call, capture
// changes never cancel. Escape also cancels.
HRESULT CIDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    const HWND capture = ::GetCapture();
    if (!m_asked) {
        m_asked = true;
        m_capture = capture;
    }
    // Another window taking the mouse away ends the drag: its release would never come.
    if (escapePressed || (m_capture != nullptr && capture != m_capture)) {
        return DRAGDROP_S_CANCEL;
    }
    // Once both mouse buttons are up, the drop happens and m_dropped records it; while either
    // button is held, the drag continues.
    if ((keyState & (MK_LBUTTON | MK_RBUTTON)) == 0) {
        m_dropped = true;
        return DRAGDROP_S_DROP;
    }
    return S_OK;
}

// The system's default drag cursors are always used.
HRESULT CIDropSource::GiveFeedback(DWORD) {
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

CIDataObject::CIDataObject(CIDropSource* dropSource) : m_dropSource(dropSource) {}

CIDataObject::~CIDataObject() {
    for (STGMEDIUM& medium : m_media) {
        ::ReleaseStgMedium(&medium);
    }
    for (FORMATETC& format : m_formats) {
        ::CoTaskMemFree(format.ptd);
    }
}

HRESULT CIDataObject::QueryInterface(REFIID iid, void** object) {
    return QueryOne(this, iid, IID_IDataObject, object);
}

ULONG CIDataObject::AddRef() {
    return ++m_references;
}

ULONG CIDataObject::Release() {
    return ReleaseOne(this, m_references);
}

// Returns the index of the first stored format with the same clipboard format and aspect and at
// least one storage type in common, or -1 for null or no match. ptd and lindex are not compared.
// For example, a stored TYMED_HGLOBAL matches a request for TYMED_HGLOBAL|TYMED_ISTREAM.
int CIDataObject::Find(const FORMATETC* format) const {
    if (format == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < m_formats.size(); ++i) {
        const FORMATETC& held = m_formats[i];
        if (held.cfFormat == format->cfFormat && held.dwAspect == format->dwAspect &&
            (held.tymed & format->tymed) != 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

HRESULT CIDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (format == nullptr || medium == nullptr) {
        return E_INVALIDARG;
    }
    const int found = Find(format);
    if (found < 0) {
        return DV_E_FORMATETC;
    }
    const size_t index = static_cast<size_t>(found);
    // The caller gets its own copy to release, and the stored medium stays for later requests; a
    // copy that fails is reported as STG_E_MEDIUMFULL.
    if (!CopyMedium(medium, &m_media[index], m_formats[index].cfFormat)) {
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

HRESULT CIDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) {
    return E_NOTIMPL;
}

HRESULT CIDataObject::QueryGetData(FORMATETC* format) {
    if (format == nullptr) {
        return E_INVALIDARG;
    }
    return Find(format) >= 0 ? S_OK : DV_E_FORMATETC;
}

HRESULT CIDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
    if (out != nullptr) {
        out->ptd = nullptr;
    }
    return E_NOTIMPL;
}

// When release is set, the object takes over the caller's medium as it is; otherwise it stores a
// copy, and a medium that cannot be copied returns E_OUTOFMEMORY. The stored tymed is narrowed to
// that of the medium actually held, so Find matches on it. A format already present is replaced
// and its old medium and device are freed, which keeps m_formats and m_media parallel index for
// index.
HRESULT CIDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
    if (format == nullptr || medium == nullptr) {
        return E_INVALIDARG;
    }
    STGMEDIUM held = {};
    if (release) {
        held = *medium;
    } else if (!CopyMedium(&held, medium, format->cfFormat)) {
        return E_OUTOFMEMORY;
    }
    FORMATETC kept = CopyFormat(*format);
    kept.tymed = held.tymed;
    const int existing = Find(&kept);
    if (existing >= 0) {
        const size_t index = static_cast<size_t>(existing);
        ::ReleaseStgMedium(&m_media[index]);
        ::CoTaskMemFree(m_formats[index].ptd);
        m_formats[index] = kept;
        m_media[index] = held;
    } else {
        m_formats.push_back(kept);
        m_media.push_back(held);
    }
    return S_OK;
}

// Only the get direction is enumerated. The enumerator deep-copies the formats, so later SetData
// calls do not change it.
HRESULT CIDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
    if (formats == nullptr) {
        return E_INVALIDARG;
    }
    *formats = nullptr;
    if (direction != DATADIR_GET) {
        return E_NOTIMPL;
    }
    *formats = new CEnumFormatEtc(m_formats);
    return S_OK;
}

HRESULT CIDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT CIDataObject::DUnadvise(DWORD) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT CIDataObject::EnumDAdvise(IEnumSTATDATA** advise) {
    if (advise != nullptr) {
        *advise = nullptr;
    }
    return OLE_E_ADVISENOTSUPPORTED;
}

CEnumFormatEtc::CEnumFormatEtc(const std::vector<FORMATETC>& formats) {
    for (const FORMATETC& format : formats) {
        m_formats.push_back(CopyFormat(format));
    }
}

// Like the vector-of-values constructor, but null entries are skipped.
CEnumFormatEtc::CEnumFormatEtc(const std::vector<FORMATETC*>& formats) {
    for (const FORMATETC* format : formats) {
        if (format != nullptr) {
            m_formats.push_back(CopyFormat(*format));
        }
    }
}

CEnumFormatEtc::~CEnumFormatEtc() {
    for (FORMATETC& format : m_formats) {
        ::CoTaskMemFree(format.ptd);
    }
}

HRESULT CEnumFormatEtc::QueryInterface(REFIID iid, void** object) {
    return QueryOne(this, iid, IID_IEnumFORMATETC, object);
}

ULONG CEnumFormatEtc::AddRef() {
    return ++m_references;
}

ULONG CEnumFormatEtc::Release() {
    return ReleaseOne(this, m_references);
}

// Copies up to count formats from the cursor, and each returned FORMATETC has its own ptd for the
// caller to free. fetched may be null only when count is 1. If fewer than count formats are left
// the result is S_FALSE; for example, asking for 3 with 2 left sets *fetched to 2.
HRESULT CEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
    if (formats == nullptr || (count != 1 && fetched == nullptr)) {
        return E_INVALIDARG;
    }
    ULONG copied = 0;
    while (copied < count && m_index < m_formats.size()) {
        formats[copied++] = CopyFormat(m_formats[m_index++]);
    }
    if (fetched != nullptr) {
        *fetched = copied;
    }
    return copied == count ? S_OK : S_FALSE;
}

// Skipping past the end puts the cursor at the end and returns S_FALSE; for example, skipping 5
// with 3 left stops at the end.
HRESULT CEnumFormatEtc::Skip(ULONG count) {
    const size_t left = m_formats.size() - m_index;
    if (count > left) {
        m_index = m_formats.size();
        return S_FALSE;
    }
    m_index += count;
    return S_OK;
}

HRESULT CEnumFormatEtc::Reset() {
    m_index = 0;
    return S_OK;
}

HRESULT CEnumFormatEtc::Clone(IEnumFORMATETC** copy) {
    if (copy == nullptr) {
        return E_INVALIDARG;
    }
    // The clone has its own copies of the formats and the same cursor position, so from then on
    // each advances independently.
    auto* clone = new CEnumFormatEtc(m_formats);
    clone->m_index = m_index;
    *copy = clone;
    return S_OK;
}

// As with the drop target, the helper is optional and stays null if it cannot be created.
CDragSourceHelper::CDragSourceHelper() {
    if (FAILED(::CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IDragSourceHelper, reinterpret_cast<void**>(&m_helper)))) {
        m_helper = nullptr;
    }
}

CDragSourceHelper::~CDragSourceHelper() {
    if (m_helper != nullptr) {
        m_helper->Release();
    }
}

// Passes bitmap to the shell helper as the drag image for data, with cursorOffset placing the
// cursor inside it and background as the colour key. Returns E_FAIL when the helper, bitmap or
// data is missing, and E_INVALIDARG when the bitmap's size cannot be read.
HRESULT CDragSourceHelper::InitializeFromBitmap(HBITMAP bitmap, POINT cursorOffset,
                                                COLORREF background, IDataObject* data) {
    if (m_helper == nullptr || bitmap == nullptr || data == nullptr) {
        return E_FAIL;
    }
    BITMAP info = {};
    if (::GetObjectW(bitmap, sizeof(info), &info) == 0) {
        return E_INVALIDARG;
    }
    SHDRAGIMAGE image = {};
    image.sizeDragImage.cx = info.bmWidth;
    image.sizeDragImage.cy = info.bmHeight;
    image.ptOffset = cursorOffset;
    image.hbmpDragImage = bitmap;
    image.crColorKey = background;
    return m_helper->InitializeFromBitmap(&image, data);
}

}  // namespace Orvo

/*
 * Parses a wide-character XML text into a flat index of element records, then navigates and edits
 * that text in place while keeping the index in step. Index scans the tags once and links each
 * element to its parent, first child and siblings; the first child's previousSibling points to the
 * last child, so the last child is reached in constant time. Every syntax problem sets a flag on
 * record 0 and adds an entry to a capped result log. A cursor of parent, current and child handles
 * drives FindElement, EnterElement and LeaveElement. AddElement and SetAttribute splice text at
 * the cursor and then shift the offsets of every record after the edit.
 */
#include "app/services/xml_doc.h"

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app/services/xml_doc_markup.h"

namespace tavik {
namespace {

using namespace xml_markup;

// A handle splits into a block number (the high bits) and a slot (the low 16 bits). For example,
// handle 70000 is block 1, slot 70000 - 65536 = 4464.
constexpr size_t kBlockBits = 16;
constexpr size_t kBlockSize = size_t{1} << kBlockBits;
// Offsets are 32-bit signed; a text this long keeps every offset and length in range.
constexpr size_t kMaxTextLength = 0x3FFFFFFF;
// Start tags of up to 4194303 characters and end tags of up to 1023 are indexed. Longer ones are
// logged as tag_too_long and skipped without a record.
constexpr size_t kMaxStartTagLength = (size_t{1} << 22) - 1;
constexpr size_t kMaxEndTagLength = (size_t{1} << 10) - 1;
// Handles are 32-bit and 0 is the document itself.
constexpr size_t kMaxRecords = 0xFFFFFFFFu;
// Appending stops once the log holds more than this many characters. The check runs before each
// entry, so the last entry can carry the log past the limit.
constexpr size_t kResultLogLimit = 999;

}  // namespace

// Record 0 stands for the document itself. A fresh document counts as not well formed until
// SetDocText indexes a text.
CXmlDoc::CXmlDoc() {
    ClearIndex();
    MarkNotWellFormed();
}

CXmlDoc::~CXmlDoc() = default;

// The handle must be one that NewRecord or ClearIndex gave out; it is split into block and slot
// without any check.
CXmlDoc::ElementRecord& CXmlDoc::Record(Handle handle) {
    return m_blocks[handle >> kBlockBits][handle & (kBlockSize - 1)];
}

const CXmlDoc::ElementRecord& CXmlDoc::Record(Handle handle) const {
    return m_blocks[handle >> kBlockBits][handle & (kBlockSize - 1)];
}

// m_blocks is empty after the clear, so ReserveRecords pushes a new first block of 8. Record 0
// then spans the whole text, capped at kMaxTextLength, with every flag cleared.
void CXmlDoc::ClearIndex() {
    m_blocks.clear();
    m_recordCount = 0;
    m_recordCapacity = 0;
    ReserveRecords(8);
    m_recordCount = 1;
    Record(0) = ElementRecord{};
    Record(0).length = static_cast<int32_t>(std::min(m_text.size(), kMaxTextLength));
}

void CXmlDoc::ReserveRecords(size_t count) {
    count = std::min(count, kMaxRecords);
    if (count <= m_recordCapacity) {
        return;
    }
    // Below one block the single block is reallocated at the new size; past it, whole
    // blocks are added and the records already indexed never move.
    const size_t firstBlockSize = std::min(count, kBlockSize);
    // While under one block, the first block is rebuilt larger and the used records are copied
    // over; a reference into it is therefore invalid after growth, so none may be held across
    // NewRecord. For example, at capacity 8 a request for 12 rebuilds it with 12 slots, and a
    // request for 70000 grows it to 65536 and then adds one whole block, for 131072.
    if (m_recordCapacity < firstBlockSize) {
        auto block = std::make_unique<ElementRecord[]>(firstBlockSize);
        if (!m_blocks.empty()) {
            std::copy(m_blocks[0].get(), m_blocks[0].get() + m_recordCount, block.get());
            m_blocks[0] = std::move(block);
        } else {
            m_blocks.push_back(std::move(block));
        }
        m_recordCapacity = firstBlockSize;
    }
    while (m_recordCapacity < count) {
        m_blocks.push_back(std::make_unique<ElementRecord[]>(kBlockSize));
        m_recordCapacity += kBlockSize;
    }
}

// Returns 0 when the index is full; 0 never names a new element because it is the document. Growth
// is by half the capacity, at least 8: 8, then 16, 24 and 36.
CXmlDoc::Handle CXmlDoc::NewRecord() {
    if (m_recordCount >= kMaxRecords) {
        return 0;
    }
    if (m_recordCount == m_recordCapacity) {
        ReserveRecords(m_recordCapacity + std::max<size_t>(m_recordCapacity / 2, 8));
    }
    const auto handle = static_cast<Handle>(m_recordCount++);
    Record(handle) = ElementRecord{};
    return handle;
}

// m_parent is the element whose children are walked, m_current the child found among them, and
// m_child the child to return to on the next EnterElement. All three at 0 means the top level,
// before the first find.
void CXmlDoc::ResetCursor() {
    m_parent = 0;
    m_current = 0;
    m_child = 0;
    m_currentKind = NodeKind::kNone;
}

// The flag stays set: only ClearIndex resets record 0, so one error anywhere keeps the document
// not well formed until it is indexed again.
void CXmlDoc::MarkNotWellFormed() {
    Record(0).flags |= kRecordNotWellFormed;
}

bool CXmlDoc::IsWellFormed() const {
    return (Record(0).flags & kRecordNotWellFormed) == 0;
}

bool CXmlDoc::LogIsFull() const {
    return m_result.size() > kResultLogLimit;
}

// Writes one self-closing entry per event, with escaped attribute values, for example
// <lone_end_tag tagname="b" offset="12"/>.
void CXmlDoc::Log(std::wstring_view event,
                  std::initializer_list<std::pair<std::wstring_view, std::wstring>> attributes) {
    if (LogIsFull()) {
        return;
    }
    m_result += L'<';
    m_result += event;
    for (const auto& [name, value] : attributes) {
        m_result += L' ';
        m_result += name;
        m_result += L"=\"";
        m_result += EscapeAttribute(value);
        m_result += L'"';
    }
    m_result += L"/>";
}

void CXmlDoc::LogAtOffset(std::wstring_view event, size_t offset) {
    Log(event, {{L"offset", std::to_wstring(offset)}});
    MarkNotWellFormed();
}

void CXmlDoc::LogUnterminated(std::wstring_view type, size_t offset) {
    Log(L"unterminated_tag_syntax",
        {{L"type", std::wstring(type)}, {L"offset", std::to_wstring(offset)}});
    MarkNotWellFormed();
}

// The name is read from the text on each call: from just after '<' to where ScanTagName stops
// inside the start tag. The document record and a tag with no room after '<' give an empty name.
std::wstring_view CXmlDoc::TagName(Handle element) const {
    if (element == 0) {
        return {};
    }
    const ElementRecord& record = Record(element);
    const size_t start = static_cast<size_t>(record.start);
    const size_t limit = std::min(start + record.startTagLength, m_text.size());
    if (start + 1 >= limit) {
        return {};
    }
    const std::wstring_view text = m_text;
    return text.substr(start + 1, ScanTagName(text, start + 1, limit) - (start + 1));
}

// Relies on the ring: the first child's previousSibling is the last child, while the last child's
// nextSibling is 0.
CXmlDoc::Handle CXmlDoc::LastChild(Handle parent) const {
    const Handle first = Record(parent).firstChild;
    return first == 0 ? 0 : Record(first).previousSibling;
}

// With children a then b appended to p: p.firstChild = a, a.previousSibling = b, b.previousSibling
// = a, a.nextSibling = b and b.nextSibling = 0. Only a carries kRecordFirstChild.
void CXmlDoc::AppendChild(Handle parent, Handle child) {
    ElementRecord& record = Record(child);
    record.parent = parent;
    record.nextSibling = 0;
    const Handle first = Record(parent).firstChild;
    if (first == 0) {
        Record(parent).firstChild = child;
        record.previousSibling = child;
        record.flags |= kRecordFirstChild;
        return;
    }
    const Handle last = Record(first).previousSibling;
    Record(last).nextSibling = child;
    record.previousSibling = last;
    Record(first).previousSibling = child;
}

// When `previous` is the last child, the first child's previousSibling moves to the new element to
// keep the ring. `previous` must already be linked under a parent.
void CXmlDoc::InsertAfter(Handle previous, Handle element) {
    const Handle parent = Record(previous).parent;
    ElementRecord& record = Record(element);
    record.parent = parent;
    record.previousSibling = previous;
    record.nextSibling = Record(previous).nextSibling;
    if (record.nextSibling != 0) {
        Record(record.nextSibling).previousSibling = element;
    } else {
        Record(Record(parent).firstChild).previousSibling = element;
    }
    Record(previous).nextSibling = element;
}

// Walks the tree in document order without a stack. Each first child takes its parent and level
// from the node above it, and each next sibling copies them from its predecessor. Every node's
// parent is set before the walk climbs through it, so climbing follows links that are already
// right.
void CXmlDoc::SetParentsAndLevels() {
    Handle handle = Record(0).firstChild;
    while (handle != 0) {
        const Handle first = Record(handle).firstChild;
        if (first != 0) {
            Record(first).parent = handle;
            Record(first).level = static_cast<uint16_t>(Record(handle).level + 1);
            handle = first;
            continue;
        }
        while (handle != 0 && Record(handle).nextSibling == 0) {
            handle = Record(handle).parent;
        }
        if (handle == 0) {
            return;
        }
        const Handle next = Record(handle).nextSibling;
        Record(next).parent = Record(handle).parent;
        Record(next).level = Record(handle).level;
        handle = next;
    }
}

// An element whose end tag never came ends with its start tag; its children become its
// following siblings. It is the last child of its parent, because it was still open. Only the
// sibling links change here, in constant time; the children's parent and level are set by
// SetParentsAndLevels when the parse is done (nothing reads them before: the parse works on
// the open elements, whose own records stay right).
void CXmlDoc::Unend(Handle element, size_t detectedAt) {
    if (!LogIsFull()) {
        Log(L"unended_start_tag", {{L"tagname", std::wstring(TagName(element))},
                                   {L"offset", std::to_wstring(Record(element).start)},
                                   {L"offset2", std::to_wstring(detectedAt)}});
    }
    MarkNotWellFormed();
    ElementRecord& record = Record(element);
    record.flags |= kRecordUnended;
    // The element now covers only its start tag: a "<a>" at offset 10 ends at 13 whatever it held.
    record.length = static_cast<int32_t>(record.startTagLength);
    const Handle first = record.firstChild;
    if (first == 0) {
        return;
    }
    const Handle parent = record.parent;
    const Handle last = Record(first).previousSibling;
    m_childrenMoved = true;
    // The old first child now follows its former parent as a sibling, so it loses the first-child
    // mark.
    Record(first).flags &= static_cast<uint16_t>(~kRecordFirstChild);
    Record(first).previousSibling = element;
    record.nextSibling = first;
    record.firstChild = 0;
    // The moved children end the parent's ring. For example, p holds a, and a holds x and y: p's
    // children become a, x, y, with the previousSibling of p's first child pointing to y.
    Record(Record(parent).firstChild).previousSibling = last;
}

void CXmlDoc::Index() {
    const std::wstring_view text = m_text;
    const size_t size = text.size();
    ClearIndex();
    // Guesses one element per 64 characters, plus 8, so that most texts need few regrowths of the
    // first block.
    ReserveRecords(size / 64 + 8);

    // The open elements, innermost last, with the hashes of their names so that an end tag
    // is matched without rescanning long names.
    struct OpenElement {
        Handle handle;
        uint32_t nameHash;
    };
    std::vector<OpenElement> open;
    // How many open elements have each name hash: an end tag whose name no open element has
    // is known to be lone without walking the open elements.
    std::unordered_map<uint32_t, uint32_t> openNames;
    // Erasing a count that reaches zero keeps openNames.count(hash) a true test of whether any
    // open element has that hash.
    const auto closed = [&openNames](uint32_t hash) {
        const auto found = openNames.find(hash);
        if (found != openNames.end() && --found->second == 0) {
            openNames.erase(found);
        }
    };
    m_childrenMoved = false;
    auto innermost = [&]() -> Handle { return open.empty() ? 0 : open.back().handle; };
    // Resumes after the next '>', or at the end of the text when there is none.
    auto skipPastClose = [&](size_t from) {
        const size_t close = text.find(L'>', from);
        return close == kNotFound ? size : close + 1;
    };

    size_t position = 0;
    while (position < size) {
        // Only '<' is looked for: the text between tags is not checked.
        position = text.find(L'<', position);
        if (position == kNotFound) {
            break;
        }
        // A '<' as the last character can open nothing and ends the scan.
        if (position + 1 >= size) {
            LogUnterminated(L"tag", position);
            break;
        }
        const wchar_t next = text[position + 1];
        if (next == L'/') {
            const size_t nameStart = position + 2;
            const size_t nameEnd = ScanTagName(text, nameStart, size);
            const size_t close = text.find(L'>', nameEnd);
            if (close == kNotFound) {
                LogUnterminated(L"end_tag", position);
                break;
            }
            const size_t tagLength = close + 1 - position;
            const std::wstring_view name = text.substr(nameStart, nameEnd - nameStart);
            if (tagLength > kMaxEndTagLength) {
                LogAtOffset(L"tag_too_long", position);
                position = close + 1;
                continue;
            }
            const uint32_t hash = NameHash(name);
            // Searches from the innermost element outward, and only when some open element has the
            // hash; equal hashes with different names fall through to the name compare. For
            // example, with html, body and p open, a "</body>" stops at match 2: p is unended and
            // body is closed.
            size_t match = openNames.count(hash) != 0 ? open.size() : 0;
            while (match > 0) {
                const OpenElement& candidate = open[match - 1];
                if (candidate.nameHash == hash && TagName(candidate.handle) == name) {
                    break;
                }
                --match;
            }
            if (match == 0) {
                if (!LogIsFull()) {
                    Log(L"lone_end_tag",
                        {{L"tagname", std::wstring(name)}, {L"offset", std::to_wstring(position)}});
                }
                MarkNotWellFormed();
            } else {
                // Every element opened inside the matched one is unended at this end tag,
                // innermost first.
                while (open.size() > match) {
                    Unend(open.back().handle, position);
                    closed(open.back().nameHash);
                    open.pop_back();
                }
                ElementRecord& record = Record(open.back().handle);
                // The length runs from the start tag's '<' through the end tag's '>'.
                record.length = static_cast<int32_t>(close + 1 - static_cast<size_t>(record.start));
                record.endTagLength = static_cast<uint32_t>(tagLength);
                closed(open.back().nameHash);
                open.pop_back();
            }
            position = close + 1;
        } else if (next == L'?') {
            // A processing instruction is skipped up to its "?>", and its content is not checked.
            const size_t close = text.find(L"?>", position + 2);
            if (close == kNotFound) {
                LogUnterminated(L"processing_instruction", position);
                break;
            }
            position = close + 2;
        } else if (next == L'!') {
            if (position + 2 >= size) {
                LogUnterminated(L"tag", position);
                break;
            }
            const wchar_t kind = text[position + 2];
            if (kind == L'-') {
                // "<!-" without a second '-' is logged and skipped to the next '>'.
                if (position + 3 < size && text[position + 3] == L'-') {
                    const size_t close = text.find(L"-->", position + 4);
                    if (close == kNotFound) {
                        LogUnterminated(L"comment", position);
                        break;
                    }
                    position = close + 3;
                } else {
                    LogAtOffset(L"comment_tag_syntax", position);
                    position = skipPastClose(position + 3);
                }
            } else if (kind == L'[') {
                // Only the 'C' after "<![" is checked before looking for "]]>".
                if (position + 3 < size && text[position + 3] == L'C') {
                    const size_t close = text.find(L"]]>", position + 4);
                    if (close == kNotFound) {
                        LogUnterminated(L"cdata_section", position);
                        break;
                    }
                    position = close + 3;
                } else {
                    LogAtOffset(L"cdata_section_syntax", position);
                    position = skipPastClose(position + 3);
                }
            } else if (kind == L'D') {
                // ScanDocumentType logs its own error and returns kNotFound when the declaration
                // runs to the end of the text.
                position = ScanDocumentType(position);
                if (position == kNotFound) {
                    break;
                }
            } else {
                LogAtOffset(L"exclamation_tag_syntax", position);
                position = skipPastClose(position + 2);
            }
        } else if (OpensStartTag(next)) {
            const size_t nameEnd = ScanTagName(text, position + 1, size);
            size_t close = 0;
            AttributeSpan unused;
            // For an empty-element end, `close` stops one short of the '>' and is stepped onto it
            // below.
            const auto end = ScanAttributes(text, nameEnd, size, false, {}, &close, &unused);
            if (end == AttributeScanEnd::kUnterminated) {
                LogUnterminated(L"start_tag", position);
                break;
            }
            const bool empty = end == AttributeScanEnd::kEmptyTagEnd;
            if (empty) {
                ++close;
            }
            const size_t tagLength = close + 1 - position;
            if (tagLength > kMaxStartTagLength) {
                LogAtOffset(L"tag_too_long", position);
                position = close + 1;
                continue;
            }
            const Handle parent = innermost();
            const size_t level = Record(parent).level + size_t{1};
            // A start tag deeper than kMaxNestingLevel gets no record, and neither does any later
            // start tag at that depth.
            if (level > kMaxNestingLevel) {
                LogAtOffset(L"nesting_too_deep", position);
                position = close + 1;
                continue;
            }
            const Handle element = NewRecord();
            if (element == 0) {
                LogAtOffset(L"index_overflow", position);
                break;
            }
            ElementRecord& record = Record(element);
            record.start = static_cast<int32_t>(position);
            record.length = static_cast<int32_t>(tagLength);
            record.startTagLength = static_cast<uint32_t>(tagLength);
            record.endTagLength = 0;
            record.level = static_cast<uint16_t>(level);
            AppendChild(parent, element);
            // An empty element never opens, so no end tag can match it.
            if (!empty) {
                const uint32_t hash = NameHash(text.substr(position + 1, nameEnd - (position + 1)));
                open.push_back({element, hash});
                ++openNames[hash];
            }
            position = close + 1;
        } else {
            LogAtOffset(L"first_tag_syntax", position);
            position = skipPastClose(position + 1);
        }
    }
    // Elements still open at the end of the text are unended with the text's size as the offset
    // where this was found.
    while (!open.empty()) {
        Unend(open.back().handle, size);
        open.pop_back();
    }
    // Only a moved child has a stale parent and level, so the walk is skipped when Unend moved
    // none.
    if (m_childrenMoved) {
        SetParentsAndLevels();
    }
    // A well-formed document has exactly one top-level element.
    const Handle root = Record(0).firstChild;
    if (root == 0) {
        Log(L"no_root_element");
        MarkNotWellFormed();
    } else if (Record(root).nextSibling != 0) {
        Log(L"root_has_sibling");
        MarkNotWellFormed();
    }
}

// Scans a document type declaration from its "<!D" and returns the position after its ">",
// or kNotFound if it runs to the end of the text. Its internal subset (in brackets) may hold
// only declarations beginning "<!E", "<!A" or "<!N", and comments.
size_t CXmlDoc::ScanDocumentType(size_t start) {
    const std::wstring_view text = m_text;
    const size_t size = text.size();
    bool inSubset = false;
    // Skips "<!D"; the rest of the keyword is not checked.
    size_t index = start + 3;
    while (index < size) {
        const wchar_t c = text[index];
        if (!inSubset) {
            if (c == L'>') {
                return index + 1;
            }
            if (c == L'[') {
                inSubset = true;
            } else if (c == L'"' || c == L'\'') {
                // A quoted literal is skipped whole, so a '>' inside it does not end the
                // declaration. A quote that is never closed makes the declaration unterminated.
                const size_t close = text.find(c, index + 1);
                if (close == kNotFound) {
                    break;
                }
                index = close;
            }
            ++index;
            continue;
        }
        if (c == L']') {
            inSubset = false;
            ++index;
            continue;
        }
        if (c != L'<') {
            ++index;
            continue;
        }
        // Comments inside the subset are skipped up to their "-->".
        if (text.compare(index, 4, L"<!--") == 0) {
            const size_t close = text.find(L"-->", index + 4);
            if (close == kNotFound) {
                break;
            }
            index = close + 3;
            continue;
        }
        if (index + 2 < size && text[index + 1] == L'!' &&
            (text[index + 2] == L'E' || text[index + 2] == L'A' || text[index + 2] == L'N')) {
            // A declaration ends at ">" outside its quoted literals.
            size_t scan = index + 3;
            bool ended = false;
            while (scan < size) {
                const wchar_t d = text[scan];
                if (d == L'>') {
                    ended = true;
                    break;
                }
                if (d == L'"' || d == L'\'') {
                    const size_t close = text.find(d, scan + 1);
                    if (close == kNotFound) {
                        break;
                    }
                    scan = close;
                }
                ++scan;
            }
            if (!ended) {
                break;
            }
            index = scan + 1;
            continue;
        }
        // Any other '<' in the subset is logged and skipped to the next '>'.
        LogAtOffset(L"doctype_tag_syntax", index);
        const size_t close = text.find(L'>', index + 1);
        if (close == kNotFound) {
            break;
        }
        index = close + 1;
    }
    // Reached only when the text ends before the declaration closes; the error is logged once, at
    // the declaration's start.
    LogUnterminated(L"document_type", start);
    return kNotFound;
}

bool CXmlDoc::SetDocText(const wchar_t* text) {
    // A null pointer is taken as an empty text.
    return SetDocText(text == nullptr ? std::wstring_view() : std::wstring_view(text));
}

// The return value is the text's well-formedness: a text is indexed and navigable even when this
// returns false. A text over kMaxTextLength leaves an empty document and logs text_too_long.
bool CXmlDoc::SetDocText(std::wstring_view text) {
    m_result.clear();
    ResetCursor();
    if (text.size() > kMaxTextLength) {
        m_text.clear();
        ClearIndex();
        Log(L"text_too_long", {{L"length", std::to_wstring(text.size())}});
        MarkNotWellFormed();
        return false;
    }
    m_text.assign(text.data(), text.size());
    Index();
    return IsWellFormed();
}

void CXmlDoc::ResetPosition() {
    // Back to the top level, before the first element; the index and the text are kept.
    ResetCursor();
}

bool CXmlDoc::FindElement(std::wstring_view name) {
    // The search starts after the current element, or at the parent's first child when there is
    // none. An empty name matches any element.
    Handle candidate = m_current != 0 ? Record(m_current).nextSibling : Record(m_parent).firstChild;
    for (; candidate != 0; candidate = Record(candidate).nextSibling) {
        if (name.empty() || TagName(candidate) == name) {
            m_current = candidate;
            // A failed search leaves the cursor as it was, so repeated calls visit each matching
            // sibling in turn and then return false. m_child is cleared so that EnterElement
            // starts before the first child.
            m_child = 0;
            m_currentKind = NodeKind::kElement;
            return true;
        }
    }
    return false;
}

// The current element becomes the parent, and the remembered child becomes current (0 unless
// LeaveElement set it). Leaving and entering again therefore returns to the same child.
bool CXmlDoc::EnterElement() {
    if (m_current == 0) {
        return false;
    }
    m_parent = m_current;
    m_current = m_child;
    m_child = 0;
    m_currentKind = m_current != 0 ? NodeKind::kElement : NodeKind::kNone;
    return true;
}

// The element left becomes m_child, so a later EnterElement comes back to it. At the top level
// this fails and nothing changes.
bool CXmlDoc::LeaveElement() {
    if (m_parent == 0) {
        return false;
    }
    m_child = m_current;
    m_current = m_parent;
    m_parent = Record(m_parent).parent;
    m_currentKind = NodeKind::kElement;
    return true;
}

std::wstring CXmlDoc::GetTagName() const {
    return std::wstring(TagName(m_current));
}

// The attribute is found inside the start tag, its quotes are stripped and its entities decoded. A
// missing attribute and a name given without a value both give an empty string, the same as an
// empty value; HasAttribute tells them apart.
std::wstring CXmlDoc::AttributeValue(Handle element, std::wstring_view name) const {
    if (element == 0 || name.empty()) {
        return {};
    }
    const ElementRecord& record = Record(element);
    AttributeSpan span;
    size_t stoppedAt = 0;
    if (!FindAttributeInTag(m_text, static_cast<size_t>(record.start), record.startTagLength, name,
                            &span, &stoppedAt) ||
        !span.hasValue) {
        return {};
    }
    size_t start = span.valueStart;
    size_t end = span.valueEnd;
    if (span.quoted) {
        ++start;
        --end;
    }
    return DecodeAttributeValue(std::wstring_view(m_text).substr(start, end - start));
}

std::wstring CXmlDoc::GetAttribute(std::wstring_view name) const {
    return AttributeValue(m_current, name);
}

// True also for an attribute written without a value.
bool CXmlDoc::HasAttribute(std::wstring_view name) const {
    if (m_current == 0 || name.empty()) {
        return false;
    }
    const ElementRecord& record = Record(m_current);
    AttributeSpan span;
    size_t stoppedAt = 0;
    return FindAttributeInTag(m_text, static_cast<size_t>(record.start), record.startTagLength,
                              name, &span, &stoppedAt);
}

// Rejects a range past the end and a result longer than kMaxTextLength. Capacity grows by half
// again plus 128, so a series of small inserts seldom reallocates: a need of 1000 reserves 1628.
bool CXmlDoc::SpliceText(size_t position, size_t removed, std::wstring_view inserted) {
    const size_t size = m_text.size();
    if (position > size || removed > size - position) {
        return false;
    }
    const size_t needed = size - removed + inserted.size();
    if (needed > kMaxTextLength) {
        return false;
    }
    if (m_text.capacity() < needed) {
        m_text.reserve(needed + needed / 2 + 128);
    }
    m_text.replace(position, removed, inserted.data(), inserted.size());
    return true;
}

// Moves every element that starts at or after `position` by `delta`, and lengthens
// `enclosing` and every element around it.
void CXmlDoc::ShiftAfterEdit(size_t position, int32_t delta, Handle enclosing) {
    // Costs one pass over every record per edit. A record that starts exactly at `position` moves
    // too, which is why callers create the new record only after this shift.
    for (size_t handle = 1; handle < m_recordCount; ++handle) {
        ElementRecord& record = Record(static_cast<Handle>(handle));
        if (static_cast<size_t>(record.start) >= position) {
            record.start += delta;
        }
    }
    for (Handle handle = enclosing; handle != 0; handle = Record(handle).parent) {
        Record(handle).length += delta;
    }
    // The document record always spans the whole text.
    Record(0).length = static_cast<int32_t>(m_text.size());
}

// The lengths follow the markup AddElement writes. "<name/>" is the name plus 3, "<name>" the name
// plus 2 and "</name>" the name plus 3: for "item", the start tag is 6 and the end tag 7.
void CXmlDoc::InitNewElement(Handle element, Handle parent, size_t start, size_t nameLength,
                             size_t length, bool empty) {
    ElementRecord& record = Record(element);
    record.start = static_cast<int32_t>(start);
    record.length = static_cast<int32_t>(length);
    record.startTagLength = static_cast<uint32_t>(nameLength + (empty ? 3 : 2));
    record.endTagLength = static_cast<uint32_t>(empty ? 0 : nameLength + 3);
    record.level = static_cast<uint16_t>(Record(parent).level + 1);
}

bool CXmlDoc::AddElement(std::wstring_view name, const wchar_t* value) {
    return AddElement(name, value == nullptr ? std::wstring_view() : std::wstring_view(value));
}

// Refuses a name IsWritableName rejects, a name too long for an end tag, a parent at the deepest
// level, and a parent that was unended.
bool CXmlDoc::AddElement(std::wstring_view name, std::wstring_view value) {
    if (!IsWritableName(name) || name.size() + 3 > kMaxEndTagLength) {
        return false;
    }
    const Handle parent = m_parent;
    if (Record(parent).level + size_t{1} > kMaxNestingLevel ||
        (Record(parent).flags & kRecordUnended) != 0) {
        return false;
    }
    // An empty value writes a self-closing element.
    const bool empty = value.empty();
    std::wstring element = L"<";
    element += name;
    if (empty) {
        element += L"/>";
    } else {
        element += L'>';
        element += EscapeText(value);
        element += L"</";
        element += name;
        element += L'>';
    }
    // The record covers the element alone; the line end appended next stays between it and
    // whatever follows.
    const size_t elementLength = element.size();
    element += L"\r\n";

    // Without a current element, a parent written as "<x/>" has no place for children until its
    // tag is opened up.
    if (m_current == 0 && parent != 0 && Record(parent).endTagLength == 0) {
        return AddChildToEmptyElement(parent, name, element, empty);
    }

    size_t position = 0;
    Handle previous = 0;
    // The new element goes after the current one and its trailing whitespace, in front of the next
    // item. For example, "<a/>\r\n<b/>" with a current becomes "<a/>\r\n<new/>\r\n<b/>".
    if (m_current != 0) {
        const ElementRecord& current = Record(m_current);
        position = static_cast<size_t>(current.start) + static_cast<size_t>(current.length);
        while (position < m_text.size() && IsSpace(m_text[position])) {
            ++position;
        }
        previous = m_current;
    } else if (parent == 0) {
        // At the top level with no current element, it goes at the end of the text, after the last
        // top-level element.
        position = m_text.size();
        previous = LastChild(0);
    } else {
        const ElementRecord& record = Record(parent);
        // Otherwise it becomes the last child, just in front of the parent's end tag.
        position = static_cast<size_t>(record.start) + static_cast<size_t>(record.length) -
                   record.endTagLength;
        previous = LastChild(parent);
    }
    if (!SpliceText(position, 0, element)) {
        return false;
    }
    // Shifting before the new record exists keeps it from being moved; the parent and its
    // ancestors lengthen.
    ShiftAfterEdit(position, static_cast<int32_t>(element.size()), parent);
    const Handle added = NewRecord();
    if (added == 0) {
        // Without a free record, the inserted text and every shifted offset are put back.
        m_text.erase(position, element.size());
        ShiftAfterEdit(position, -static_cast<int32_t>(element.size()), parent);
        return false;
    }
    InitNewElement(added, parent, position, name.size(), elementLength, empty);
    if (previous != 0) {
        // It follows the current element or the parent's last child. It is appended only when the
        // parent has no children.
        InsertAfter(previous, added);
    } else {
        AppendChild(parent, added);
    }
    // The new element becomes current, so successive calls add siblings in order.
    m_current = added;
    m_child = 0;
    m_currentKind = NodeKind::kElement;
    return true;
}

// The parent is still "<name .../>": its "/>" becomes ">" and a line end, the new element
// follows on its own line, then the parent's end tag.
bool CXmlDoc::AddChildToEmptyElement(Handle parent, std::wstring_view name,
                                     std::wstring_view element, bool empty) {
    const ElementRecord& record = Record(parent);
    // tagEnd is just past the "/>"; "<a/>" is the shortest such tag, at 4 characters.
    const size_t tagEnd = static_cast<size_t>(record.start) + record.startTagLength;
    if (record.startTagLength < 4 || tagEnd > m_text.size() || m_text[tagEnd - 2] != L'/' ||
        m_text[tagEnd - 1] != L'>') {
        return false;
    }
    const std::wstring parentName(TagName(parent));
    if (parentName.size() + 3 > kMaxEndTagLength) {
        return false;
    }
    // A "/" left in front of the new ">" would make it "/>" again, so a space parts them.
    const bool slashBefore = m_text[tagEnd - 3] == L'/';
    std::wstring replacement = slashBefore ? L" >\r\n" : L">\r\n";
    const size_t tagClose = slashBefore ? 1 : 0;
    replacement += element;
    replacement += L"</";
    replacement += parentName;
    replacement += L'>';
    // The two characters "/>" are replaced. For example, "<p/>" at 0 with the element "<x/>\r\n"
    // gives "<p>\r\n<x/>\r\n</p>", a delta of 11. The new start tag is 3 long, and the child
    // starts at 5.
    const size_t position = tagEnd - 2;
    if (!SpliceText(position, 2, replacement)) {
        return false;
    }
    const auto delta = static_cast<int32_t>(replacement.size() - 2);
    // The parent starts before `position` and does not move. Its own length grows below together
    // with its tag lengths, so the shift lengthens only its ancestors.
    ShiftAfterEdit(position, delta, Record(parent).parent);
    ElementRecord& rewritten = Record(parent);
    rewritten.startTagLength = static_cast<uint32_t>(rewritten.startTagLength - 1 + tagClose);
    rewritten.endTagLength = static_cast<uint32_t>(parentName.size() + 3);
    rewritten.length += delta;
    const Handle added = NewRecord();
    if (added == 0) {
        return false;
    }
    // The record leaves out the trailing line end, as in AddElement.
    const size_t elementLength = element.size() - 2;
    InitNewElement(added, parent, tagEnd + 1 + tagClose, name.size(), elementLength, empty);
    AppendChild(parent, added);
    m_current = added;
    m_child = 0;
    m_currentKind = NodeKind::kElement;
    return true;
}

bool CXmlDoc::SetAttribute(std::wstring_view name, const wchar_t* value) {
    // A null value is written as an empty one.
    return SetAttribute(name, value == nullptr ? std::wstring_view() : std::wstring_view(value));
}

// There are three cases. For an attribute with a value, only the value is replaced. For a name
// without a value, "=" and the value go after the name. For a missing attribute, ' name="v"' goes
// where the attribute scan stopped.
bool CXmlDoc::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (m_current == 0 || !IsWritableName(name)) {
        return false;
    }
    AttributeSpan span;
    size_t stoppedAt = 0;
    std::wstring quoted = L"\"";
    quoted += EscapeAttribute(value);
    quoted += L'"';
    size_t position = 0;
    size_t removed = 0;
    std::wstring inserted;
    const ElementRecord& currentRecord = Record(m_current);
    if (FindAttributeInTag(m_text, static_cast<size_t>(currentRecord.start),
                           currentRecord.startTagLength, name, &span, &stoppedAt)) {
        if (span.hasValue) {
            position = span.valueStart;
            removed = span.valueEnd - span.valueStart;
            inserted = std::move(quoted);
        } else {
            position = span.nameEnd;
            inserted = L"=" + quoted;
        }
    } else {
        // In front of "/>" or ">", never past the tag's own ">".
        const ElementRecord& record = Record(m_current);
        const size_t tagClose = static_cast<size_t>(record.start) + record.startTagLength - 1;
        position = std::min(stoppedAt, tagClose);
        // A dangling '=' at the insertion point first gets an empty quoted value, so it cannot
        // take the new attribute as its value.
        if (span.HasDanglingEquals() && span.valueStart == position) {
            inserted = L"\"\"";
        }
        inserted += L" ";
        inserted += name;
        inserted += L'=';
        inserted += quoted;
    }
    const ElementRecord& record = Record(m_current);
    const size_t newTagLength = record.startTagLength - removed + inserted.size();
    // Checked before the text changes, so a refused edit leaves the text and the index untouched.
    if (newTagLength > kMaxStartTagLength) {
        return false;
    }
    if (!SpliceText(position, removed, inserted)) {
        return false;
    }
    const auto delta = static_cast<int32_t>(inserted.size()) - static_cast<int32_t>(removed);
    // The element itself is the enclosing one: its start tag grew, so it and its ancestors
    // lengthen, while it starts before `position` and does not move. For example, setting x from
    // "1" to "22" removes 3 and inserts 4, a delta of 1.
    ShiftAfterEdit(position, delta, m_current);
    Record(m_current).startTagLength = static_cast<uint32_t>(newTagLength);
    return true;
}

}  // namespace tavik

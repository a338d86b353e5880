/*
 * Encodes a profile's button assignments and macros into the byte layouts the mouse takes, and
 * wraps them in command reports. A key table starts from the defaults and each layer-0 assignment
 * is encoded over its slot; EncodeKeySlot needs the macro ids in image order, so the macro image
 * is built first and its macroIds are passed in. The macro image is a 64-byte offset table
 * followed by each macro's events, end record and zero padding, then split into 59-byte write
 * commands. MeasureMacroMemory runs the same builder, so its figures match what is uploaded.
 */
#include "app/device/key_macro_image.h"

#include <algorithm>
#include <string>

#include "app/device/protocol_reports.h"

namespace tavik {

namespace {

// Byte 0 of a key slot: which kind of function the other three bytes describe.
constexpr uint8_t kKeyboardSlot = 0x20;
constexpr uint8_t kMouseSlot = 0x10;
constexpr uint8_t kMultimediaSlot = 0x30;
constexpr uint8_t kMacroSlot = 0x60;
constexpr uint8_t kComputerFunctionSlot = 0x50;

// Bytes 2 and 3 of the record that closes every macro in the image.
constexpr uint8_t kEndRecordFlag = 0x83;
constexpr uint8_t kEndRecordValue = 0x01;
constexpr size_t kEventSize = 4;
// After a macro's end record come four zero bytes.
constexpr size_t kMacroTrailerSize = 8;

// Event types of a macro (MacroEvent::type).
constexpr int kEventKeyDown = 2;
constexpr int kEventKeyUp = 3;
constexpr int kEventButtonDown = 4;
constexpr int kEventButtonUp = 5;
constexpr int kEventWheelUp = 6;
constexpr int kEventWheelDown = 7;
constexpr int kEventPointerLast = 11;
constexpr int kEventMove = 12;

uint8_t LowByte(int value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// usage(x) of the keyboard slot: a usage of one byte, the modifier usages as their bits.
uint8_t SlotUsage(int usage) {
    if (uint8_t bit = UsageModifierBit(usage)) {
        return bit;
    }
    // A value that does not fit the byte names no key; it is not cut to another one.
    return usage >= 0 && usage <= 0xFF ? static_cast<uint8_t>(usage) : 0;
}

// Writes the delay little-endian into bytes 0 and 1, kept to 0 .. 65535 (for example 300 gives
// 0x2C, 0x01); bytes 2 and 3 are left as they are.
void PutDelay(std::array<uint8_t, 4>& bytes, int delay) {
    int clamped = std::clamp(delay, 0, 0xFFFF);
    bytes[0] = static_cast<uint8_t>(clamped & 0xFF);
    bytes[1] = static_cast<uint8_t>(clamped >> 8);
}

// Plain substring search; the scroll checks in EncodeMacroEvent depend on the event description's
// English wording.
bool Contains(const std::wstring& text, const wchar_t* part) {
    return text.find(part) != std::wstring::npos;
}

}  // namespace

KeyTable DefaultKeyTable() {
    KeyTable table{};
    table[0] = {0x10, 0x01, 0x00, 0x00};
    table[1] = {0x10, 0x02, 0x00, 0x00};
    table[2] = {0x10, 0x04, 0x00, 0x00};
    table[3] = {0x10, 0x10, 0x00, 0x00};
    table[4] = {0x10, 0x08, 0x00, 0x00};
    table[5] = {0x10, 0x20, 0x00, 0x00};
    table[6] = {0x10, 0x40, 0x00, 0x00};
    table[7] = {0x1F, 0x01, 0x00, 0x00};
    table[8] = {0x1F, 0x00, 0x00, 0x00};
    return table;
}

bool EncodeKeySlot(const KeyAssignment& assignment, const std::vector<int>& imageMacroIds,
                   KeySlot& slot) {
    // Each case writes only the bytes it names; any other byte keeps what the slot held on entry,
    // which is the default or an earlier row's encoding.
    const int value = assignment.value1;
    switch (assignment.functionType) {
        case kKeyFunctionMouse: {
            bool wholeSlot = false;
            KeySlot bytes{};
            if (!FindMouseFunction(value, wholeSlot, bytes)) {
                // An unknown mouse function still claims the slot, as the mouse kind with zero
                // bytes, and returns true.
                slot = {kMouseSlot, 0x00, 0x00, 0x00};
            } else if (wholeSlot) {
                slot = bytes;
            } else {
                slot = {kMouseSlot, bytes[1], bytes[2], bytes[3]};
            }
            return true;
        }
        case kKeyFunctionKeyboard:
            // A lone modifier (value2 zero) goes into byte 1 as its bit with byte 2 empty;
            // otherwise value2's low byte is byte 1 and value is byte 2. value3 is byte 3 in both
            // forms.
            if (assignment.value2 == 0 && UsageModifierBit(value) != 0) {
                slot = {kKeyboardSlot, UsageModifierBit(value), 0x00, SlotUsage(assignment.value3)};
            } else {
                slot = {kKeyboardSlot, LowByte(assignment.value2), SlotUsage(value),
                        SlotUsage(assignment.value3)};
            }
            return true;
        case kKeyFunctionMultimedia: {
            // Only byte 0 is always written; bytes 1 and 2 take the usage little-endian when
            // MultimediaUsage gives a nonzero one, and byte 3 is kept.
            slot[0] = kMultimediaSlot;
            if (uint16_t usage = MultimediaUsage(value)) {
                slot[1] = static_cast<uint8_t>(usage & 0xFF);
                slot[2] = static_cast<uint8_t>(usage >> 8);
            }
            return true;
        }
        case kKeyFunctionMacro: {
            auto found = std::find(imageMacroIds.begin(), imageMacroIds.end(), value);
            if (found == imageMacroIds.end()) {
                return false;
            }
            // The macro's index in the image table becomes byte 1; the image holds at most 32
            // macros, so the index fits the byte.
            auto position = static_cast<uint8_t>(found - imageMacroIds.begin());
            slot = {kMacroSlot, position, LowByte(assignment.value2), LowByte(assignment.value3)};
            return true;
        }
        case kKeyFunctionShortcut: {
            ShortcutEntry shortcut;
            if (!FindShortcut(value, shortcut)) {
                // An unknown shortcut changes only byte 0 to the keyboard kind and still returns
                // true.
                slot[0] = kKeyboardSlot;
            } else if (shortcut.wholeSlot) {
                slot = shortcut.slot;
            } else {
                slot = {kKeyboardSlot, shortcut.modifiers, shortcut.usage, 0x00};
            }
            return true;
        }
        case kKeyFunctionDisabled:
            slot = {0x00, 0x00, 0x00, 0x00};
            return true;
        case kKeyFunctionLaunchProgram:
        case kKeyFunctionWebAddress:
        case kKeyFunctionTextSnippet:
            // The mouse hands the id back in one byte of its event; an id that does not fit
            // would come back as another program, address or text.
            if (value < 1 || value > 0xFF) {
                return false;
            }
            // Byte 1 repeats the function type, so the mouse's event names both the kind of
            // computer function and its id.
            slot = {kComputerFunctionSlot, static_cast<uint8_t>(assignment.functionType),
                    static_cast<uint8_t>(value), 0x00};
            return true;
        default:
            return false;
    }
}

KeyTable BuildKeyTable(const std::vector<KeyAssignment>& assignments,
                       const std::vector<int>& imageMacroIds) {
    KeyTable table = DefaultKeyTable();
    for (const KeyAssignment& assignment : assignments) {
        // A later row with the same key code is encoded over the slot the earlier one left, not
        // over the default.
        if (assignment.layer != 0 || assignment.keyCode < 0 ||
            assignment.keyCode >= kKeySlotCount) {
            continue;
        }
        // The result is ignored: a failed encode leaves the slot as it was.
        EncodeKeySlot(assignment, imageMacroIds, table[static_cast<size_t>(assignment.keyCode)]);
    }
    return table;
}

ReportBuffer KeyTableReport(const KeyTable& table) {
    // The length byte says 0x20 although the slots take more; the mouse expects it so.
    ReportBuffer report = CommandReport(kCommandWriteKeyTable, 0x20);
    // Slot n lands at payload offset 4n; the 14 slots fill 56 payload bytes.
    for (size_t slot = 0; slot < table.size(); ++slot) {
        std::copy(table[slot].begin(), table[slot].end(),
                  report.begin() + kPayloadStart + 4 * slot);
    }
    return report;
}

bool EncodeMacroEvent(const MacroEvent& event, int& runningDelay, std::array<uint8_t, 4>& bytes) {
    // Byte 0 and 1 are the delay, byte 2 the event kind, byte 3 its value; byte 1 is otherwise
    // only used by moves.
    bytes = {0, 0, 0, 0};
    const bool scrollUp = Contains(event.description, L"Scroll Up");
    const bool scrollDown = Contains(event.description, L"Scroll Down");
    switch (event.type) {
        case kEventKeyDown:
        case kEventKeyUp: {
            const bool modifier = IsModifierVirtualKey(event.value);
            // Bit 0x40 of byte 2 marks the press: a normal key gives 0x42 down and 0x02 up, a
            // modifier 0x41 and 0x01, with the modifier bit instead of a usage in byte 3.
            uint8_t kind = modifier ? 0x01 : 0x02;
            bytes[2] = static_cast<uint8_t>(event.type == kEventKeyDown ? 0x40 + kind : kind);
            bytes[3] =
                modifier ? VirtualKeyModifierBit(event.value) : VirtualKeyToUsage(event.value);
            break;
        }
        case kEventButtonDown:
        case kEventButtonUp:
            // A button event whose description names a scroll direction is sent as a wheel step,
            // but unlike the wheel events it still carries a delay.
            if (scrollUp || scrollDown) {
                bytes[2] = 0x44;
                bytes[3] = scrollUp ? 0x01 : 0xFF;
            } else {
                bytes[2] = event.type == kEventButtonDown ? 0x43 : 0x03;
                bytes[3] = LowByte(event.value);
            }
            break;
        // Wheel, move and pointer events return before the delay step: their delay bytes stay zero
        // and the running delay is not updated, so the next key or button event carries the delay
        // from before them.
        case kEventWheelUp:
            bytes[2] = 0x44;
            bytes[3] = 0x01;
            return true;
        case kEventWheelDown:
            bytes[2] = 0x44;
            bytes[3] = 0xFF;
            return true;
        case kEventMove: {
            // x is the low byte of the value and y the next one, as stored; the mouse's
            // firmware reads byte 3 as (y mod 16) + 16 x kept to a byte, and the signs from
            // byte 1.
            const int x = event.value & 0xFF;
            const int y = (event.value >> 8) & 0xFF;
            bytes[1] = static_cast<uint8_t>((x & 0x80 ? 0x80 : 0) | (y & 0x80 ? 0x40 : 0));
            bytes[2] = 0x06;
            // For example value 0x0305 gives x 5 and y 3, so byte 3 is 3 + 80 = 0x53 and byte 1 is
            // 0; x 0x90 would set bit 0x80 of byte 1.
            bytes[3] = static_cast<uint8_t>(((y % 16) + 16 * x) & 0xFF);
            return true;
        }
        default:
            // Types 8 to 11 are sent with kind 0x06 and the value's low byte.
            if (event.type > kEventWheelDown && event.type <= kEventPointerLast) {
                bytes[2] = 0x06;
                bytes[3] = LowByte(event.value);
                return true;
            }
            return false;
    }
    // Key and button events carry the delay of the event before them.
    PutDelay(bytes, runningDelay);
    runningDelay = event.delayTime;
    return true;
}

std::array<uint8_t, 4> EncodeMacroEnd(int runningDelay) {
    int delay =
        runningDelay <= 0 ? kMinEndDelay : std::clamp(runningDelay, kMinEndDelay, kMaxEndDelay);
    std::array<uint8_t, 4> bytes{};
    PutDelay(bytes, delay);
    bytes[2] = kEndRecordFlag;
    bytes[3] = kEndRecordValue;
    return bytes;
}

MacroImage BuildMacroImage(const std::vector<MacroImageSource>& macros) {
    MacroImage image;
    // The zero-filled table comes first, so an empty list still gives 64 bytes and unused table
    // entries stay zero.
    image.bytes.assign(kMacroTableSize, 0);
    for (const MacroImageSource& macro : macros) {
        // The count limit is checked before encoding, so the 33rd and later macros are never
        // built.
        if (image.macroIds.size() >= static_cast<size_t>(kMaxMacroCount)) {
            break;
        }
        std::vector<uint8_t> encoded;
        encoded.reserve(macro.events.size() * kEventSize + kMacroTrailerSize);
        int runningDelay = kFirstRunningDelay;
        for (const MacroEvent& event : macro.events) {
            std::array<uint8_t, 4> bytes;
            if (EncodeMacroEvent(event, runningDelay, bytes)) {
                encoded.insert(encoded.end(), bytes.begin(), bytes.end());
            }
        }
        std::array<uint8_t, 4> end = EncodeMacroEnd(runningDelay);
        encoded.insert(encoded.end(), end.begin(), end.end());
        // The end record plus four zero bytes: every macro adds 8 bytes after its events, even one
        // with no encodable event.
        encoded.insert(encoded.end(), kMacroTrailerSize - kEventSize, 0);
        // A macro that does not fit whole is dropped with all after it, so the mouse never
        // runs a macro without its end record.
        if (image.bytes.size() + encoded.size() > kMaxMacroImageSize) {
            break;
        }
        size_t position = image.macroIds.size();
        size_t offset = image.bytes.size();
        // Offsets count from the image's start, little-endian: the first macro sits at 64 (0x40,
        // 0x00); one with three events takes 20 bytes, so the next sits at 84.
        image.bytes[2 * position] = static_cast<uint8_t>(offset & 0xFF);
        image.bytes[2 * position + 1] = static_cast<uint8_t>(offset >> 8);
        image.bytes.insert(image.bytes.end(), encoded.begin(), encoded.end());
        image.macroIds.push_back(macro.macroId);
    }
    return image;
}

MacroMemoryUse MeasureMacroMemory(const std::vector<MacroImageSource>& macros) {
    const MacroImage image = BuildMacroImage(macros);
    MacroMemoryUse use;
    use.bytes = image.bytes.size();
    use.macros = static_cast<int>(image.macroIds.size());
    // The image holds a prefix of the list: everything after it was left out.
    for (size_t index = image.macroIds.size(); index < macros.size(); ++index) {
        use.leftOutMacroIds.push_back(macros[index].macroId);
    }
    return use;
}

std::vector<ReportBuffer> MacroImageChunks(const std::vector<uint8_t>& image) {
    std::vector<ReportBuffer> chunks;
    const size_t length = image.size();
    // The loop runs to lastChunk inclusive: a 64-byte image gives 59 bytes at offset 0 and 5 at
    // offset 59, and an empty image one chunk of 0 bytes.
    const size_t lastChunk = length / kMacroChunkSize;
    for (size_t chunk = 0; chunk <= lastChunk; ++chunk) {
        const size_t offset = chunk * kMacroChunkSize;
        const size_t count = chunk < lastChunk ? kMacroChunkSize : length % kMacroChunkSize;
        ReportBuffer report =
            CommandReport(kCommandWriteMacroImage, static_cast<unsigned char>(count));
        // The chunk's offset goes little-endian into report bytes 3 and 4; 4000 bytes need at most
        // offset 3953, which fits.
        report[3] = static_cast<unsigned char>(offset & 0xFF);
        report[4] = static_cast<unsigned char>(offset >> 8);
        std::copy(image.begin() + static_cast<std::ptrdiff_t>(offset),
                  image.begin() + static_cast<std::ptrdiff_t>(offset + count),
                  report.begin() + kPayloadStart);
        chunks.push_back(report);
    }
    return chunks;
}

}  // namespace tavik

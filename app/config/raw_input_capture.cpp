/*
 * Turns raw input records into the captured keys and mouse buttons used for recording:
 * ParseRawInput checks a record's bytes and pulls out the fields, then DecodeRecord names the key
 * or button and sets its code and action. Keyboard key-downs are tracked in m_heldKeys so repeats
 * of a key that is still held are marked to be ignored; Start clears that set, so it must run
 * before decoding begins. Names come from a fixed table first and from the platform's key-name
 * lookup otherwise.
 */
#include "app/config/raw_input_capture.h"

#include <cstring>

#include "app/config/macro_events.h"

namespace tavik {
namespace {

constexpr uint32_t kKeyDown = 256;
constexpr uint32_t kKeyUp = 257;
constexpr uint32_t kSystemKeyDown = 260;
constexpr uint32_t kSystemKeyUp = 261;
constexpr uint16_t kWheelFlag = 0x0400;
constexpr unsigned kExtendedKeyBit = 0x100;

// Keys whose name is fixed, whatever the keyboard layout says; the three generic modifiers
// are also reported as their left-hand keys.
struct FixedKeyName {
    // Generic Shift, Ctrl and Alt (16, 17, 18) map to 160, 162 and 164, so a left modifier gets
    // one code whichever way it arrives.
    int virtualKey;
    int reportedAs;
    const wchar_t* name;
};

constexpr FixedKeyName kFixedKeyNames[] = {
    {16, 160, L"Shift"},       {17, 162, L"Ctrl"},        {18, 164, L"Alt"},
    {19, 19, L"Pause"},        {44, 44, L"Print Screen"}, {91, 91, L"Windows"},
    {92, 92, L"RWindows"},     {93, 93, L"Application"},  {144, 144, L"Num Lock"},
    {160, 160, L"Shift"},      {161, 161, L"RShift"},     {162, 162, L"Ctrl"},
    {163, 163, L"RCtrl"},      {164, 164, L"Alt"},        {165, 165, L"RAlt"},
    {166, 166, L"Backward"},   {167, 167, L"Forward"},    {168, 168, L"Refresh"},
    {169, 169, L"Stop"},       {170, 170, L"Search"},     {171, 171, L"Favorites"},
    {172, 172, L"Home"},       {173, 173, L"Vol Mute"},   {174, 174, L"Vol Down"},
    {175, 175, L"Vol Up"},     {176, 176, L"Next"},       {177, 177, L"Prev"},
    {178, 178, L"Stop"},       {179, 179, L"Play/Pause"}, {180, 180, L"EMail"},
    {181, 181, L"Multimedia"}, {182, 182, L"Computer"},   {183, 183, L"Cal"},
};

// The button flags in the order they are tested; the first set one wins.
struct ButtonFlag {
    uint16_t flag;
    const wchar_t* name;
    int code;
    int action;
};

// Order matters when several flags are set: flags 0x0005 (left down and right down together)
// decode as "LB" down, since 0x0001 comes first.
constexpr ButtonFlag kButtonFlags[] = {
    {0x0001, L"LB", 1, CapturedInput::kDown},       {0x0010, L"MB", 4, CapturedInput::kDown},
    {0x0004, L"RB", 2, CapturedInput::kDown},       {0x0002, L"LB", 1, CapturedInput::kUp},
    {0x0020, L"MB", 4, CapturedInput::kUp},         {0x0008, L"RB", 2, CapturedInput::kUp},
    {0x0040, L"Backward", 8, CapturedInput::kDown}, {0x0080, L"Backward", 8, CapturedInput::kUp},
    {0x0100, L"Forward", 16, CapturedInput::kDown}, {0x0200, L"Forward", 16, CapturedInput::kUp},
};

// memcpy reads a value at any offset without an alignment requirement; callers check the buffer's
// size before calling.
template <typename T>
T ReadAt(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

}  // namespace

bool ParseRawInput(const std::vector<uint8_t>& bytes, RawInputRecord& record) {
    namespace layout = raw_input_layout;
    // The header must fit before the type at offset 0 and the declared size at offset 4 can be
    // read.
    if (bytes.size() < layout::kHeaderSize) {
        return false;
    }
    const uint32_t type = ReadAt<uint32_t>(bytes, 0);
    const uint32_t declaredSize = ReadAt<uint32_t>(bytes, 4);
    // A declared size beyond the buffer would make the later reads go past the received bytes, so
    // such a record is rejected.
    if (declaredSize < layout::kHeaderSize || declaredSize > bytes.size()) {
        return false;
    }
    // Reset first so fields a record type does not carry keep their defaults; a type other than
    // keyboard or mouse passes with only its type set.
    record = RawInputRecord();
    record.type = type;
    if (type == RawInputRecord::kKeyboard) {
        if (declaredSize < layout::kKeyboardSize) {
            return false;
        }
        record.virtualKey = ReadAt<uint16_t>(bytes, layout::kKeyboardVirtualKey);
        record.message = ReadAt<uint32_t>(bytes, layout::kKeyboardMessage);
    } else if (type == RawInputRecord::kMouse) {
        if (declaredSize < layout::kMouseSize) {
            return false;
        }
        record.buttonFlags = ReadAt<uint16_t>(bytes, layout::kMouseButtonFlags);
        // The button data is read as signed, so a wheel delta of -120 comes out negative and
        // decodes as wheel down.
        record.wheelDelta = ReadAt<int16_t>(bytes, layout::kMouseButtonData);
    }
    return true;
}

bool RawInputCapture::Start(void* window) {
    m_heldKeys.clear();
    // A second registration is tried when the first one fails; the result is true when either
    // succeeds.
    return m_platform.RegisterDevices(window) || m_platform.RegisterDevices(window);
}

bool RawInputCapture::Decode(uintptr_t rawInputHandle, CapturedInput& input) {
    std::vector<uint8_t> bytes;
    RawInputRecord record;
    if (!m_platform.ReadRawInput(rawInputHandle, bytes) || !ParseRawInput(bytes, record)) {
        return false;
    }
    DecodeRecord(record, input);
    return true;
}

void RawInputCapture::DecodeRecord(const RawInputRecord& record, CapturedInput& input) {
    // Starts from a default input, so a keyboard message that is neither a key-down nor a key-up
    // leaves the input at its defaults.
    input = CapturedInput();
    switch (record.type) {
        case RawInputRecord::kKeyboard:
            DecodeKeyboard(record, input);
            break;
        case RawInputRecord::kMouse:
            input.kind = CapturedInput::kMouse;
            for (const ButtonFlag& button : kButtonFlags) {
                if ((record.buttonFlags & button.flag) != 0) {
                    input.name = button.name;
                    input.code = button.code;
                    input.action = button.action;
                    break;
                }
            }
            // The wheel's direction is the sign of its delta; one message may carry several
            // notches (240 is two notches up).
            if ((record.buttonFlags & kWheelFlag) != 0 && record.wheelDelta != 0) {
                const bool up = record.wheelDelta > 0;
                input.name = up ? kWheelUpName : kWheelDownName;
                input.code = up ? kWheelUpCode : kWheelDownCode;
                input.action = up ? CapturedInput::kWheelUp : CapturedInput::kWheelDown;
            }
            break;
        default:
            input.kind = CapturedInput::kOtherDevice;
            break;
    }
}

void RawInputCapture::DecodeKeyboard(const RawInputRecord& record, CapturedInput& input) {
    bool down;
    if (record.message == kKeyDown || record.message == kSystemKeyDown) {
        down = true;
    } else if (record.message == kKeyUp || record.message == kSystemKeyUp) {
        down = false;
    } else {
        return;
    }
    int code = record.virtualKey;
    // The name is looked up with the original key, before the remap below, so generic key 16 is
    // named "Shift" and reported as 160.
    input.name = KeyName(code);
    for (const FixedKeyName& fixed : kFixedKeyNames) {
        if (fixed.virtualKey == code) {
            code = fixed.reportedAs;
            break;
        }
    }
    input.kind = CapturedInput::kKeyboard;
    input.action = down ? CapturedInput::kDown : CapturedInput::kUp;
    input.code = code;
    if (down) {
        // A key-down for a key already held fails to insert: holding a key sends repeated downs,
        // and only the first is kept; the key-up erases it so the next press counts again.
        if (!m_heldKeys.insert(code).second) {
            input.kind = CapturedInput::kIgnore;
        }
    } else {
        m_heldKeys.erase(code);
    }
}

std::wstring RawInputCapture::KeyName(int virtualKey) {
    for (const FixedKeyName& fixed : kFixedKeyNames) {
        if (fixed.virtualKey == virtualKey) {
            return fixed.name;
        }
    }
    // The platform turns the virtual key into a scan code for the layout-dependent name.
    unsigned scanCode = m_platform.VirtualKeyToScanCode(static_cast<unsigned>(virtualKey));
    // Page Up … Delete (but not Select, Print, Execute and Print Screen) share their scan
    // codes with the number pad: the extended bit names the navigation key.
    if (virtualKey >= 33 && virtualKey <= 46 && (virtualKey < 41 || virtualKey > 44)) {
        scanCode |= kExtendedKeyBit;
    }
    // Shifting by 16 places the scan code from bit 16 upward, so the extended bit 0x100 lands on
    // bit 24: scan code 0x49 with the bit becomes 0x149, passed as 0x01490000.
    return m_platform.KeyNameText(static_cast<long>(scanCode << 16));
}

}  // namespace tavik

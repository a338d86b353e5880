#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/config/dialogs.h"

namespace tavik {

// The dialogs of the page logic on Windows, owned by the main window. The file dialogs are
// the platform's open and save dialogs; questions and messages use the skinned message box,
// and the colour choice the skinned palette dialog (no colour on cancel or close).
class PlatformDialogs : public Dialogs {
public:
    using TextLookup = std::function<std::wstring(int number)>;

    // `owner` may be null; `texts` looks up the language texts (GetLanguageText when empty);
    // `opening` (may be empty) runs before each dialog shows, so the owner can say that one
    // is about to be open.
    explicit PlatformDialogs(HWND owner, TextLookup texts = {}, std::function<void()> opening = {});

    int Confirm(int titleText, int messageText, int style) override;
    using Dialogs::Message;
    void Message(int titleText, int messageText, const std::vector<std::wstring>& values) override;
    std::optional<std::uint32_t> PickColour(std::uint32_t initial) override;
    std::optional<std::wstring> ChooseFileToOpen(const FileFilter& filter) override;
    std::optional<std::wstring> ChooseFileToSave(const FileFilter& filter) override;

private:
    std::wstring Text(int number) const;
    void Opening() const;
    std::optional<std::wstring> ChooseFile(const FileFilter& filter, bool save);

    HWND m_owner;  // not owned
    TextLookup m_texts;
    std::function<void()> m_opening;
};

}  // namespace tavik

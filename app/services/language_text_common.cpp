/*
 * Keeps the current language id in an atomic, so any thread can read or set it. The default text
 * section and the font family are derived from that id, and only 2052 selects a CJK family.
 */
#include <atomic>

#include "app/services/language_text.h"

namespace tavik {
namespace {

// Starts at 1033, so lookups made before any SetCurrentLanguage read English. SetCurrentLanguage
// stores any id unnormalised, so callers needing 2052 or 1033 go through NormaliseLanguageId.
std::atomic<int> g_currentLanguage{1033};

}  // namespace

int GetCurrentLanguage() {
    return g_currentLanguage;
}

void SetCurrentLanguage(int languageId) {
    g_currentLanguage = languageId;
}

int NormaliseLanguageId(int languageId) {
    return languageId == 2052 ? 2052 : 1033;
}

std::wstring GetLanguageText(int number) {
    return GetLanguageText(L"LAN", number);
}

std::wstring LanguageFontName(int languageId) {
    return NormaliseLanguageId(languageId) == 2052 ? L"Microsoft YaHei" : L"";
}

std::wstring GetLanguageFontName() {
    return LanguageFontName(GetCurrentLanguage());
}

}  // namespace tavik

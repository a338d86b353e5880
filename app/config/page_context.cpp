/*
 * Implements PageContext's forwarding to the settings store, the worker's job queue, the language
 * texts and the profile sink, plus the number-to-text helpers the pages share. Every configuration
 * read and write goes to m_currentProfile, so after SetCurrentProfile all later Config,
 * ConfigNumber and SetConfig calls use the new profile. An empty callback is simply skipped:
 * QueueJob then drops the job and Text returns empty text.
 */
#include "app/config/page_context.h"

#include <climits>
#include <utility>

#include "app/config/dialogs.h"
#include "app/store/settings_database.h"

namespace tavik {

PageContext::PageContext(SettingsDatabase& store, JobSink queueJob, TextLookup texts)
    : m_store(store), m_queueJob(std::move(queueJob)), m_texts(std::move(texts)) {}

void PageContext::QueueJob(int jobCode) const {
    if (m_queueJob) {
        m_queueJob(jobCode);
    }
}

void PageContext::SetCurrentProfile(int profile) {
    m_currentProfile = profile;
    if (m_profileSink) {
        m_profileSink(profile);
    }
}

std::wstring PageContext::Text(int number) const {
    return m_texts ? m_texts(number) : std::wstring();
}

std::wstring PageContext::Config(std::wstring_view key) {
    std::wstring value;
    // The lookup's result is not checked here; `value` starts empty, so a key with no row gives
    // empty text.
    m_store.GetConfigValue(m_currentProfile, key, value);
    return value;
}

int PageContext::ConfigNumber(std::wstring_view key, int fallback) {
    std::wstring value;
    if (!m_store.GetConfigValue(m_currentProfile, key, value)) {
        return fallback;
    }
    // A row that exists but holds no digits reads as 0, not as `fallback`.
    return ReadDecimal(value);
}

bool PageContext::SetConfig(std::wstring_view key, std::wstring_view value) {
    return m_store.SetConfigValue(m_currentProfile, key, value);
}

bool PageContext::SetConfig(std::wstring_view key, int value) {
    return SetConfig(key, DecimalText(value));
}

bool ReportIfNotSaved(bool stored, Dialogs& dialogs) {
    if (!stored) {
        dialogs.Message(kNotSavedTitleText, kNotSavedText);
    }
    return stored;
}

int ReadDecimal(std::wstring_view text) {
    size_t at = 0;
    while (at < text.size() &&
           (text[at] == L' ' || text[at] == L'\t' || text[at] == L'\r' || text[at] == L'\n')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) {
        negative = text[at] == L'-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        value = value * 10 + (text[at] - L'0');
        // Capping at INT_MAX + 1 keeps the long long from overflowing on long digit runs and still
        // lets "-2147483648" reach INT_MIN after negation.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    // For example, "99999999999" is capped at 2147483648 and returns INT_MAX, while " -12abc"
    // stops at 'a' and returns -12.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value < INT_MIN ? INT_MIN : value);
}

std::wstring DecimalText(int value) {
    return std::to_wstring(value);
}

}  // namespace tavik

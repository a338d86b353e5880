#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/config/list_views.h"

namespace tavik::test {

// The name and record lists as the toolkit keeps them: rows in order, one selection that
// out-of-range indexes leave alone, -1 for none.
class FakeNameList : public NameListControl {
public:
    void SetVisible(bool) override {}
    bool IsVisible() override { return true; }
    void SetEnabled(bool enabled) override { enabledState = enabled; }
    bool IsEnabled() override { return enabledState; }

    // Index -1 appends and returns the new row's position, and 0 to size-1 inserts before that
    // row; inserting at the row count itself is refused with -1. With 2 rows, index 2 returns -1
    // and index -1 returns 2.
    int InsertString(int index, const std::wstring& text, int data) override {
        if (index < -1 || index >= static_cast<int>(rows.size())) {
            return -1;
        }
        if (index == -1) {
            rows.push_back({text, data});
            return static_cast<int>(rows.size()) - 1;
        }
        rows.insert(rows.begin() + index, {text, data});
        return index;
    }
    // An out-of-range index reads as data 0 or an empty string instead of failing, so a stale
    // index looks like a blank row.
    int GetItemData(int index) const override { return InRange(index) ? rows[index].second : 0; }
    std::wstring GetItemText(int index) const override {
        return InRange(index) ? rows[index].first : std::wstring();
    }
    void ModifyItemString(int index, const std::wstring& text) override {
        if (InRange(index)) {
            rows[index].first = text;
        }
    }
    // The match is exact and case-sensitive, and the first one wins, so with duplicate names the
    // earlier row's index is returned.
    int FindString(const std::wstring& text) const override {
        for (size_t index = 0; index < rows.size(); ++index) {
            if (rows[index].first == text) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }
    // -1 clears the selection; any other index outside the rows leaves the old selection as it was
    // rather than clamping it.
    void SetCurSel(int index) override {
        if (index >= -1 && index < static_cast<int>(rows.size())) {
            selected = index;
        }
    }
    int GetCurSel() const override { return selected; }
    int GetItemCount() const override { return static_cast<int>(rows.size()); }
    // Removing any row clears the selection, even when another row was selected, so a test must
    // reselect after a delete.
    void DeleteItem(int index) override {
        if (InRange(index)) {
            rows.erase(rows.begin() + index);
            selected = -1;
        }
    }
    void DeleteAllItems() override {
        rows.clear();
        selected = -1;
    }

    // Only the texts, in row order, for comparing list contents in assertions.
    std::vector<std::wstring> Texts() const {
        std::vector<std::wstring> texts;
        for (const auto& row : rows) {
            texts.push_back(row.first);
        }
        return texts;
    }

    // Each row pairs its shown text with its item data.
    std::vector<std::pair<std::wstring, int>> rows;
    int selected = -1;
    bool enabledState = true;

private:
    bool InRange(int index) const { return index >= 0 && index < static_cast<int>(rows.size()); }
};

class FakeRecordList : public RecordListControl {
public:
    void SetVisible(bool) override {}
    bool IsVisible() override { return true; }
    void SetEnabled(bool enabled) override { enabledState = enabled; }
    bool IsEnabled() override { return enabledState; }

    int AddString(const RecordRow& row) override {
        rows.push_back(row);
        return static_cast<int>(rows.size()) - 1;
    }
    // The same bounds as the name list: -1 appends through AddString, and an index equal to the
    // row count is refused.
    int InsertString(int index, const RecordRow& row) override {
        if (index < -1 || index >= static_cast<int>(rows.size())) {
            return -1;
        }
        if (index == -1) {
            return AddString(row);
        }
        rows.insert(rows.begin() + index, row);
        return index;
    }
    // Only the last row's value changes; with no rows nothing changes and false is returned.
    bool UpdateDelayTime(int value) override {
        if (rows.empty()) {
            return false;
        }
        rows.back().value = value;
        return true;
    }
    // The whole row is replaced; an index outside the rows is ignored without an error.
    void SetRow(int index, const RecordRow& row) override {
        if (index >= 0 && index < static_cast<int>(rows.size())) {
            rows[index] = row;
        }
    }
    // The vector is returned by value, so a caller cannot change the rows through it.
    std::vector<RecordRow> GetRecordItems() const override { return rows; }
    int GetCurSel() const override { return selected; }
    int GetItemCount() const override { return static_cast<int>(rows.size()); }
    void DeleteItem(int index) override {
        if (index >= 0 && index < static_cast<int>(rows.size())) {
            rows.erase(rows.begin() + index);
            selected = -1;
        }
    }
    void DeleteAllItems() override {
        rows.clear();
        selected = -1;
    }

    std::vector<RecordRow> rows;
    int selected = -1;
    bool enabledState = true;
};

}  // namespace tavik::test

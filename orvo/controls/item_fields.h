#pragma once

// Field access shared by the item lists: an item's field by index with a value for out of
// range, and the same under the lock that guards items a worker may change.

#include <windows.h>

#include <mutex>
#include <vector>

#include "orvo/geometry.h"

namespace Orvo {

// Item `index`'s field, `missing` out of range.
template <typename Item, typename Value>
Value FieldAt(const std::vector<Item>& items, int index, Value Item::*field, Value missing) {
    return index >= 0 && index < static_cast<int>(items.size())
               ? items[static_cast<size_t>(index)].*field
               : missing;
}

// The index of the first item whose field holds value, -1 without one.
template <typename Item, typename Value>
int IndexOf(const std::vector<Item>& items, Value Item::*field, const Value& value) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].*field == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Sets item `index`'s field; false out of range.
template <typename Item, typename Value>
bool SetField(std::vector<Item>& items, int index, Value Item::*field, const Value& value) {
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return false;
    }
    items[static_cast<size_t>(index)].*field = value;
    return true;
}

// The row under point in a list of count rows of rowHeight stacked from the top of rect
// (both in the parent's coordinates), -1 outside rect or below the last row.
inline int StackedRowAt(const CRect& rect, POINT point, int rowHeight, int count) {
    if (!rect.PtInRect(point) || rowHeight <= 0) {
        return -1;
    }
    const int row = (point.y - rect.top) / rowHeight;
    return row < count ? row : -1;
}

// A copy of a value a worker may change, taken under the lock that guards it.
template <typename Mutex, typename Value>
Value ReadUnder(Mutex& lock, const Value& value) {
    std::lock_guard<Mutex> guard(lock);
    return value;
}

// FieldAt under the items' lock.
template <typename Mutex, typename Item, typename Value>
Value FieldUnder(Mutex& lock, const std::vector<Item>& items, int index, Value Item::*field,
                 Value missing) {
    std::lock_guard<Mutex> guard(lock);
    return FieldAt(items, index, field, missing);
}

// Sets item `index`'s field under the items' lock; false out of range.
template <typename Mutex, typename Item, typename Value>
bool SetFieldUnder(Mutex& lock, std::vector<Item>& items, int index, Value Item::*field,
                   const Value& value) {
    std::lock_guard<Mutex> guard(lock);
    return SetField(items, index, field, value);
}

}  // namespace Orvo

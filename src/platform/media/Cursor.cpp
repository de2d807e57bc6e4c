/*
 * Walks rows held in memory: position_ is the current row, and onRow_, updated by both moves,
 * tells getString whether that row may be read.
 */
#include "platform/media/Cursor.h"

#include <stdexcept>

namespace platform::media {

Cursor::Cursor(std::vector<std::string> columns, std::vector<Row> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

bool Cursor::moveToFirst() {
    position_ = 0;
    onRow_ = !rows_.empty();
    return onRow_;
}

// Stops at the row count: with two rows, position_ goes 0, 1, 2 and stays there. Call moveToFirst
// before it, or the first row is skipped.
bool Cursor::moveToNext() {
    if (position_ < rows_.size()) ++position_;
    onRow_ = position_ < rows_.size();
    return onRow_;
}

int Cursor::getColumnIndex(const std::string& name) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> Cursor::getString(int columnIndex) const {
    if (!onRow_) throw std::out_of_range("the cursor is not on a row");
    if (columnIndex < 0 || static_cast<size_t>(columnIndex) >= columns_.size()) {
        throw std::out_of_range("no column " + std::to_string(columnIndex) + " in this query");
    }
    return rows_[position_][static_cast<size_t>(columnIndex)];
}

}  // namespace platform::media

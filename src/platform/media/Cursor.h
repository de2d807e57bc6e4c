// Cursor: the rows of one media index query, read one row at a time by column index, as the
// game's queries expect of a phone's index. Depends on nothing. Holds its rows itself, so it
// outlives the database connection and never blocks the scanner that writes the index.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::media {

class Cursor {
public:
    using Row = std::vector<std::optional<std::string>>;

    Cursor() = default;
    Cursor(std::vector<std::string> columns, std::vector<Row> rows);

    // Goes to the first row; false when there is none.
    bool moveToFirst();
    // Goes to the next row; false (and past the end) when there is none.
    bool moveToNext();
    // The index of the named column, or -1 when the query did not ask for it.
    int getColumnIndex(const std::string& name) const;
    // The value of the column in the current row as text; nothing when the index holds no
    // value there. Throws std::out_of_range for a column the query did not ask for, or when
    // the cursor is not on a row: asking for what is not there is the caller's fault.
    std::optional<std::string> getString(int columnIndex) const;

    int getCount() const { return static_cast<int>(rows_.size()); }

private:
    std::vector<std::string> columns_;
    std::vector<Row> rows_;
    size_t position_ = 0;
    bool onRow_ = false;
};

}  // namespace platform::media

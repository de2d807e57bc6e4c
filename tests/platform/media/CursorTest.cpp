// Cursor: row walking and reads by column index, as the game's two queries use them.
#include "platform/media/Cursor.h"

#include <gtest/gtest.h>

#include <stdexcept>

using platform::media::Cursor;

namespace {

// The second row has no duration, so column 1 holds both a present and a missing value.
Cursor TwoRows() {
    return Cursor({"_data", "duration"},
                  {{std::string("/a.mp3"), std::string("50000")}, {std::string("/b.mp3"), std::nullopt}});
}

}  // namespace

TEST(CursorTest, WalksEveryRowOnceAndStopsAtTheEnd) {
    Cursor c = TwoRows();
    ASSERT_TRUE(c.moveToFirst());
    EXPECT_EQ(c.getString(c.getColumnIndex("_data")), "/a.mp3");
    ASSERT_TRUE(c.moveToNext());
    EXPECT_EQ(c.getString(0), "/b.mp3");
    EXPECT_FALSE(c.moveToNext());
    // A further step past the end answers false again, neither wrapping round nor throwing.
    EXPECT_FALSE(c.moveToNext());
    // Back to the start for a second pass.
    ASSERT_TRUE(c.moveToFirst());
    EXPECT_EQ(c.getString(1), "50000");
}

TEST(CursorTest, NoRowsMeansNoFirstRow) {
    Cursor c({"_data"}, {});
    EXPECT_FALSE(c.moveToFirst());
    EXPECT_EQ(c.getCount(), 0);
    // Column 0 exists, so it is the lack of a row that makes this throw.
    EXPECT_THROW(c.getString(0), std::out_of_range);
}

TEST(CursorTest, AMissingValueReadsAsNothingNotAsText) {
    Cursor c = TwoRows();
    c.moveToFirst();
    c.moveToNext();
    EXPECT_FALSE(c.getString(c.getColumnIndex("duration")).has_value());
}

TEST(CursorTest, AColumnTheQueryDidNotAskForIsAnError) {
    Cursor c = TwoRows();
    c.moveToFirst();
    EXPECT_EQ(c.getColumnIndex("artist"), -1);
    // The -1 for an unknown column, passed on unchecked, throws; so does 2, as two columns have
    // indexes 0 and 1.
    EXPECT_THROW(c.getString(-1), std::out_of_range);
    EXPECT_THROW(c.getString(2), std::out_of_range);
}

TEST(CursorTest, ReadingBeforeTheFirstRowOrPastTheLastIsAnError) {
    Cursor c = TwoRows();
    EXPECT_THROW(c.getString(0), std::out_of_range);
    c.moveToFirst();
    c.moveToNext();
    // The step before reached the second row; this one leaves it, so the cursor stands past the
    // last.
    c.moveToNext();
    EXPECT_THROW(c.getString(0), std::out_of_range);
}

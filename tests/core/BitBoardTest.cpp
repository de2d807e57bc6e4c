// Lane bitboards: the worked values and the edges of the shift arithmetic.
#include <gtest/gtest.h>

#include <limits>

#include "core/BitBoard.h"

using spectrail::BitBoard;

// Pins lane masks as exact integers: lanes repeat every three bits, so lane 0 over three rows is 1
// + 8 + 64 = 73, and row 1, lane 2 is bit 1 * 3 + 2, or 32.
TEST(BitBoardTest, WorkedValues) {
    EXPECT_EQ(BitBoard::GetNoteBitBoard(0), 1);
    EXPECT_EQ(BitBoard::GetNoteBitBoard(1), 2);
    EXPECT_EQ(BitBoard::GetNoteBitBoard(2), 4);
    EXPECT_EQ(BitBoard::GetActionBitBoard(3, 0), 73);
    EXPECT_EQ(BitBoard::GetActionBitBoard(3, 1), 146);
    EXPECT_EQ(BitBoard::GetActionBitBoard(3, 2), 292);
    EXPECT_EQ(BitBoard::GetActionBitBoard(1, 2), 4);
    EXPECT_EQ(BitBoard::SetCellState(0, 1, 2), 32);
    EXPECT_EQ(BitBoard::UnSetCellState(365, 73), 292);
    EXPECT_TRUE(BitBoard::HitBitboard(73, 1));
    EXPECT_FALSE(BitBoard::HitBitboard(73, 2));
    EXPECT_TRUE(BitBoard::HitBitboard(365, 4));
}

TEST(BitBoardTest, Edges) {
    EXPECT_EQ(BitBoard::GetActionBitBoard(0, 1), 0);
    EXPECT_EQ(BitBoard::GetActionBitBoard(-5, 2), 0);
    EXPECT_EQ(BitBoard::GetNoteBitBoard(63), std::numeric_limits<int64_t>::min());
    // The index wraps at 64 bits, so 64 lands on bit 0 again.
    EXPECT_EQ(BitBoard::GetNoteBitBoard(64), 1);
    EXPECT_EQ(BitBoard::UnSetCellState(146, 0), 146);
    // 146 and 73 share no bit, so nothing is cleared; an XOR would give 219 here.
    EXPECT_EQ(BitBoard::UnSetCellState(146, 73), 146);
    EXPECT_FALSE(BitBoard::HitBitboard(0, 7));
    EXPECT_FALSE(BitBoard::HitBitboard(7, 0));
}

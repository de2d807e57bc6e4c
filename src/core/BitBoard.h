// BitBoard: lanes as bits of a 64-bit mask, read as a grid of three columns (one per lane);
// cell (row r, column k) is bit 3r + k. A note sits in row 0 of its lane; the player's action
// on a lane covers rows 0 to 2 of its column. Shift counts are taken modulo 64.
#pragma once

#include <cstdint>

namespace spectrail {

class BitBoard {
public:
    BitBoard() = default;

    static int64_t GetNoteBitBoard(int pos);
    static int64_t GetActionBitBoard(int noteCount, int pos);
    static int64_t SetCellState(int64_t bitBoard, int row, int col);
    static int64_t UnSetCellState(int64_t bitBoard, int64_t unsetBitBoard);
    static bool HitBitboard(int64_t bitBoardA, int64_t bitBoardB);
};

}  // namespace spectrail

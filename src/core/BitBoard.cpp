#include "core/BitBoard.h"

namespace spectrail {

namespace {
// Shifting through unsigned keeps bit 63 well defined; the count wraps like a 64-bit shift.
int64_t Shifted(uint64_t value, int count) { return static_cast<int64_t>(value << (count & 63)); }
}  // namespace

int64_t BitBoard::GetNoteBitBoard(int pos) { return Shifted(1, pos); }

int64_t BitBoard::GetActionBitBoard(int noteCount, int pos) {
    uint64_t column = 0;
    for (int i = 0; i < noteCount; ++i) column |= static_cast<uint64_t>(Shifted(1, 3 * i));
    return Shifted(column, pos);
}

int64_t BitBoard::SetCellState(int64_t bitBoard, int row, int col) { return bitBoard | Shifted(1, 3 * row + col); }

int64_t BitBoard::UnSetCellState(int64_t bitBoard, int64_t unsetBitBoard) { return bitBoard & ~unsetBitBoard; }

bool BitBoard::HitBitboard(int64_t bitBoardA, int64_t bitBoardB) { return (bitBoardA & bitBoardB) != 0; }

}  // namespace spectrail

/*
 * Turns the controls into one of three lanes and keeps a bitboard of the lanes lately entered.
 * Each Update reads either the touch flags or the keys and axis, never both, and SelectLane acts
 * on a change: it records the time, sets the lane's bits and sends TrackChange. UpdateTrigger then
 * clears the lanes the player has left once their time is up.
 */
#include "input/PlayerInputHandler.h"

#include <cmath>

#include "core/BitBoard.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"

namespace spectrail {

namespace {
// These numbers also index tapData and are the positions handed to BitBoard, so they run from the
// right.
constexpr int RIGHT_LANE = 0;
constexpr int CENTER_LANE = 1;
constexpr int LEFT_LANE = 2;
constexpr int ACTION_ROWS = 3;
}  // namespace

platform::SingletonSlot<PlayerInputHandler> PlayerInputHandler::_i;

void PlayerInputHandler::Awake() {
    if (!_i.Claim(*this) || !ClaimLanes()) return;
    inputMobile = testMobileControl || platform::Input::IsAndroid();
    SetCenter();
}

void PlayerInputHandler::Update() {
    if (!inputActive) return;
    UpdateScreenInput();
    UpdateNormalInput();
    // Comes last, so that it spares the lane chosen in this frame.
    UpdateTrigger();
}

void PlayerInputHandler::EnablePlayerInput() {
    if (!inputActive) inputActive = true;
}

// Update then skips the expiry too, so bits already set stay until input is enabled again.
void PlayerInputHandler::DisablePlayerInput() {
    if (inputActive) inputActive = false;
}

// The control pressed last wins; releasing one clears only its own flag.
void PlayerInputHandler::TurnLeft(bool value) {
    rollLeft = value;
    if (value) {
        SetLeft();
        rollRight = false;
    }
}

// Pressing right while left is held clears rollLeft, so letting go of right leads to the centre
// even if left is still down.
void PlayerInputHandler::TurnRight(bool value) {
    rollRight = value;
    if (value) {
        SetRight();
        rollLeft = false;
    }
}

void PlayerInputHandler::SetLeft() { SelectLane(LEFT_LANE); }
void PlayerInputHandler::SetCenter() { SelectLane(CENTER_LANE); }
void PlayerInputHandler::SetRight() { SelectLane(RIGHT_LANE); }

void PlayerInputHandler::SelectLane(int lane) {
    // The input methods call this every frame; without this return a held control would renew its
    // time and send the event each time.
    if (CurrentTrack == lane) return;
    CurrentTrack = lane;
    SetPlayerAction(lane);
    GameEvents::TrackChange(lane);
}

void PlayerInputHandler::SetPlayerAction(int pos) {
    const int64_t mask = BitBoard::GetActionBitBoard(ACTION_ROWS, pos);
    tapData[pos] = TapData{Now(), pos, mask};
    PlayerBitBoard |= mask;
}

void PlayerInputHandler::UpdateScreenInput() {
    if (!inputMobile) return;
    if (rollRight) {
        SetRight();
    } else if (rollLeft) {
        SetLeft();
    } else {
        SetCenter();
    }
}

void PlayerInputHandler::UpdateNormalInput() {
    if (inputMobile) return;
    const platform::Input& input = GetEngine().GetInput();
    float axis = input.GetAxis("Horizontal");
    // The player's own lean keys hold as the arrows do.
    if (const GameSettings* settings = GameSettings::Instance()) {
        const PlayerSettings& player = settings->Player();
        const bool right = player.Held(input, PlayerSettings::Action::LeanRight);
        const bool left = player.Held(input, PlayerSettings::Action::LeanLeft);
        // Both keys together, or neither, leave the axis as it was read.
        if (right != left) axis = right ? 1.0f : -1.0f;
    }
    if (std::fabs(axis) > hSensitivity) {
        if (axis > 0.0f) {
            SetRight();
        } else {
            SetLeft();
        }
    } else {
        SetCenter();
    }
}

void PlayerInputHandler::UpdateTrigger() {
    for (const TapData& entry : tapData) {
        if (entry.pos == CurrentTrack) continue;
        // The time runs from entering the lane, not from leaving it: with a stay of 0.3 s, a lane
        // left after 0.1 s keeps its bits about 0.2 s more, and one left after 1 s loses them at
        // once.
        if (Now() > entry.time + stayTimeLength) {
            PlayerBitBoard = BitBoard::UnSetCellState(PlayerBitBoard, entry.bitBoard);
        }
    }
}

float PlayerInputHandler::Now() const { return GetEngine().GetTime().RealtimeSinceStartup(); }

}  // namespace spectrail

// PlayerInputHandler: turns the side controls or the keyboard axis into the lane the player
// leans into and into the player's lane bitboard. A lane just entered stays armed for a
// short grace time after the player leaves it, so a quick tap still catches its note.
#pragma once

#include <array>
#include <cstdint>

#include "core/LaneInput.h"
#include "platform/engine/Ref.h"

namespace spectrail {

class PlayerInputHandler : public LaneInput {
public:
    struct TapData {
        float time = 0.0f;
        int pos = 0;
        int64_t bitBoard = 0;
    };

    float hSensitivity = 0.15f;
    bool testMobileControl = false;
    float stayTimeLength = 0.35f;
    std::array<TapData, 3> tapData{};
    int64_t PlayerBitBoard = 0;
    int CurrentTrack = 0;
    bool inputMobile = false;
    bool inputActive = false;
    bool rollLeft = false;
    bool rollRight = false;

    static PlayerInputHandler* I() { return _i.Get(); }

    void Awake() override;
    void Update() override;

    void EnablePlayerInput() override;
    void DisablePlayerInput() override;
    void TurnLeft(bool value);
    void TurnRight(bool value);

    void SetLeft();
    void SetCenter();
    void SetRight();
    void SetPlayerAction(int pos);
    void UpdateScreenInput();
    void UpdateNormalInput();
    void UpdateTrigger();

private:
    void SelectLane(int lane);
    float Now() const;
    // Its own slot beside the core one, so it is found without a cast.
    static platform::SingletonSlot<PlayerInputHandler> _i;
};

}  // namespace spectrail

// PlayerInputHandler: turns the side controls or the keyboard axis into the lane the player
// leans into and into the player's lane bitboard. A lane just entered stays armed for a
// short grace time after the player leaves it, so a quick tap still catches its note.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class PlayerInputHandler : public platform::Behaviour {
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

    static PlayerInputHandler* I();

    void Awake() override;
    void Update() override;

    void EnablePlayerInput();
    void DisablePlayerInput();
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
    static platform::SingletonSlot<PlayerInputHandler> instance_;
};

}  // namespace spectrail

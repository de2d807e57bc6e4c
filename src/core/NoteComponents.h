// The note components: plain value records that a note entity carries. They are kept in one
// header because each is a single field (or none, for tags) and they only make sense together.
// Times are absolute moments of real time since start-up, in seconds.
#pragma once

#include <cstdint>

namespace spectrail {

struct NoteTag {};         // not judged yet
struct NoteComboTag {};    // a combo note
struct MoveForwardTag {};  // moved by the movement system
struct MoveSpeed {
    float Value;  // along +z, world units per second
};
struct RotationSpeed {
    float Value;  // about the entity's own up axis, radians per second
};
struct NoteBeatTimeComponent {
    float Value;
};
struct LifeTimeComponent {
    float Value;
};
struct BitBoardComponent {
    int64_t Value;
};
struct NoteIndexComponent {
    int32_t Value;
};

}  // namespace spectrail

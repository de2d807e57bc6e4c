// Tuning: the values that the scenes give the settings and the note generator. Each number
// was chosen by measuring charts of real songs (notes per second, lane shares, how many notes
// land on an onset); the figures and the way to repeat them are in docs/tuning.md.
#pragma once

#include <array>

namespace spectrail {

struct DifficultyTuning {
    float noteSpeed;       // distance units per second
    float beatDelay;       // seconds between analysis steps; 0 = every frame
    float preRenderDelay;  // how far the analysed copy runs ahead of the audible one
    float noteSpacing;     // shortest real time between two notes
    float tunedRate;       // Tuned style: the notes per second the difficulty promises
    float tunedSpacing;    // Tuned style: shortest real time between two notes
    float tunedFloor;      // Tuned style: the fewest notes per second while the song has onsets
};

struct GeneratorTuning {
    bool useBuffer;     // smoothed bands blur onsets: raw bands mark them sharply
    float peakMultipy;  // how far above the running mean the loudest band must stand
    int harmonicRange;
    int midRange;
    int bassRange;
};

struct TunedTuning {
    // How long after a sound begins the Tuned rule places its onset (the spectrum's window
    // and the frame it is read in); the scene takes it out of the notes' delay.
    float analysisLag;
};

class Tuning {
public:
    // Indexed by the difficulty's value, BABY to EXPERT.
    static const std::array<DifficultyTuning, 5>& Difficulties();
    static const GeneratorTuning& Generator();
    static const TunedTuning& Tuned();
};

}  // namespace spectrail

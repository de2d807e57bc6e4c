// LaneTertiles: gives each note a lane by how bright its onset is against the notes just
// before it: the brightest third goes to lane 0, the deepest third to lane 2, the middle to
// lane 1 (the outer lanes take 36 % of the ranks each, the centre 28 %, so a player who never
// moves catches less). Running ranks keep every lane in use on any song, whatever its sound.
// No engine.
#pragma once

#include <cstddef>
#include <vector>

namespace spectrail {

class LaneTertiles {
public:
    // How many recent notes the thirds are taken over: long enough to be steady, short
    // enough to follow a song that changes its sound.
    static constexpr size_t HISTORY = 48;
    // Each outer lane takes this share of the ranks, the centre the rest: a little less for
    // the centre, where a player who never moves stands, than for the sides.
    static constexpr double OUTER_SHARE = 0.36;

    LaneTertiles();
    // The lane for a note of this brightness; it then joins the history.
    int Lane(float brightness);

private:
    std::vector<float> history_;  // a ring of the last HISTORY brightnesses
    size_t next_ = 0;
    size_t count_ = 0;
    int tieTurn_ = 0;
};

}  // namespace spectrail

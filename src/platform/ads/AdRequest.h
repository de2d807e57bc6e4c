// AdRequest: what an ad is loaded with. Ours carries no options (no targeting, no keywords),
// as the game asks for none; the builder keeps the shape callers expect of an ads layer.
#pragma once

namespace platform::ads {

class AdRequest {
public:
    class Builder {
    public:
        AdRequest Build() const { return AdRequest(); }
    };

private:
    AdRequest() = default;
};

}  // namespace platform::ads

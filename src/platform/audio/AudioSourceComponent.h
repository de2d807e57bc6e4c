// AudioSourceComponent: puts a mixer voice on a scene object, the way a scene gives an
// object its audio source. The voice stops when the object goes.
#pragma once

#include <memory>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace platform::audio {

class AudioSourceComponent : public Component {
public:
    explicit AudioSourceComponent(std::shared_ptr<AudioSource> source) : source_(std::move(source)) {}
    ~AudioSourceComponent() override {
        if (source_) source_->Stop();
    }
    AudioSource& Source() const { return *source_; }

private:
    std::shared_ptr<AudioSource> source_;
};

}  // namespace platform::audio

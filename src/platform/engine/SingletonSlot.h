// SingletonSlot: where a one-of-a-kind object keeps itself. It reads as empty once the object
// is destroyed or asked to be, and Claim keeps a second copy from taking over: the copy made
// later destroys itself, so the first one and its state stay in force.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace platform {

template <class T>
class SingletonSlot {
public:
    T* Get() const {
        T* live = ref_.Get();
        return live && !live->GetObject().IsDestroyed() ? live : nullptr;
    }

    // Takes the slot for `self`; false (and `self`'s object destroyed) when another live
    // instance holds it.
    bool Claim(T& self) {
        if (T* live = Get(); live && live != &self) {
            self.GetEngine().Destroy(self.GetObject());
            return false;
        }
        ref_ = &self;
        return true;
    }

private:
    Ref<T> ref_;
};

}  // namespace platform

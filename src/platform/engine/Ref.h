// Ref: a non-owning handle to an object or component that reads as empty once its target is
// destroyed. Singletons keep their instance in a Ref, so "no live instance" is a plain test.
#pragma once

#include <memory>

namespace platform {

// Anything a Ref can point at carries a life token that dies with it.
class LifeToken {
public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : token_(std::make_shared<char>(0)) {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<char> Watch() const { return token_; }
    void Expire() { token_.reset(); }
    bool Alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) watch_ = target->Life().Watch();
    }
    T* Get() const { return watch_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool Is(const T* other) const { return other != nullptr && Get() == other; }
    void Reset() {
        target_ = nullptr;
        watch_.reset();
    }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> watch_;
};

}  // namespace platform

// InlineFunction: a move-only callable kept inside the object itself, never on the heap.
// Tween callbacks use it so that starting a tween allocates nothing: a capture that does
// not fit is a compile error, not a hidden allocation. Depends on the standard library only.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform::tween {

template <class Signature, std::size_t Capacity>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: reads like an empty std::function

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: implicit on purpose, lambdas convert like to std::function
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity, "the capture is too big to keep inline; capture less");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "the capture is over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "the capture must move without throwing");
        if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored>) {
            if (f == nullptr) return;
        }
        ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
        invoke_ = [](void* self, Args... args) -> R {
            return (*static_cast<Stored*>(self))(std::forward<Args>(args)...);
        };
        manage_ = [](void* self, void* into) noexcept {
            auto* stored = static_cast<Stored*>(self);
            if (into) ::new (into) Stored(std::move(*stored));
            stored->~Stored();
        };
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) { return invoke_(storage_, std::forward<Args>(args)...); }

    void Reset() {
        if (manage_) manage_(storage_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

private:
    void TakeFrom(InlineFunction& other) {
        if (!other.manage_) return;
        other.manage_(other.storage_, storage_);
        invoke_ = std::exchange(other.invoke_, nullptr);
        manage_ = std::exchange(other.manage_, nullptr);
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(void*, void*) noexcept = nullptr;
};

}  // namespace platform::tween

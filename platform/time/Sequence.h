#pragma once
// Timed sequences as C++20 coroutines:
//
//   Sequence GameTable::Countdown() {
//       co_await Wait(3.0);
//       ...
//   }
//   StartCoroutine(Countdown());
//
// A sequence runs at once up to its first wait, is resumed by the frame loop in the first
// frame whose game time has reached the end of the wait, and ends with the component that
// started it. Nothing else cancels it.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// An older libc++ (the web build's) has them under std::experimental; the compiler finds them there.
#include <experimental/coroutine>
namespace std {
using experimental::coroutine_handle;
using experimental::suspend_always;
using experimental::suspend_never;
} // namespace std
#endif
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

class Sequence {
public:
    struct promise_type {
        int64_t wakeAtMicros = 0;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

// Suspends the sequence for a number of seconds of game time.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace eng

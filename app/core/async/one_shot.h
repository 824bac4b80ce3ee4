#pragma once

#include <cassert>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace corvane {

namespace detail {

// What a one-shot keeps whatever its value type: whether it is resolved and
// the coroutine waiting for it.
struct OneShotCore {
    bool resolved = false;
    std::coroutine_handle<> waiting;
};

// Resumes the coroutine waiting on `core` (if any) from the event loop, so
// that it never runs inside the call that resolved it (a click handler, a
// signal, a destructor). A waiter whose frame is destroyed before that is
// not resumed (one_shot.cpp).
void resumeWaiterLater(const std::shared_ptr<OneShotCore> &core);

}  // namespace detail

// An answer that comes once, awaited by one coroutine:
//
//   OneShot<QVariant> answer;            // kept by whoever will answer
//   ...
//   std::optional<QVariant> value = co_await answer.wait();
//
// resolve(value) or resolveNone() settles it; the first call wins and later
// ones do nothing. A one-shot destroyed unresolved answers none, so a waiter
// never hangs because its resolver went away. The waiter resumes from the
// event loop; if its coroutine frame is destroyed while it waits, nothing is
// resumed. The awaiter keeps the shared state, so the one-shot itself may
// go first. Main thread only.
template <typename T>
class OneShot {
    struct State : detail::OneShotCore {
        std::optional<T> value;
    };

public:
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        Awaiter(Awaiter &&other) noexcept
            : m_state(std::move(other.m_state)), m_handle(std::exchange(other.m_handle, {})) {}
        Awaiter(const Awaiter &) = delete;
        Awaiter &operator=(const Awaiter &) = delete;
        Awaiter &operator=(Awaiter &&) = delete;
        ~Awaiter() {
            // Destroyed while suspended (its coroutine frame went): a later
            // resolve must not resume a dead frame.
            if (m_state && m_handle && m_state->waiting == m_handle) {
                m_state->waiting = {};
            }
        }

        bool await_ready() const noexcept { return m_state->resolved; }
        void await_suspend(std::coroutine_handle<> handle) noexcept {
            // One waiter at a time: a second one would never be resumed.
            assert(!m_state->waiting);
            m_handle = handle;
            m_state->waiting = handle;
        }
        std::optional<T> await_resume() const { return m_state->value; }

    private:
        std::shared_ptr<State> m_state;
        std::coroutine_handle<> m_handle;
    };

    OneShot() : m_state(std::make_shared<State>()) {}
    ~OneShot() { resolveNone(); }
    OneShot(OneShot &&other) noexcept = default;
    OneShot &operator=(OneShot &&other) noexcept {
        if (this != &other) {
            resolveNone();
            m_state = std::move(other.m_state);
        }
        return *this;
    }
    OneShot(const OneShot &) = delete;
    OneShot &operator=(const OneShot &) = delete;

    // Settles with a value; false when it was settled before.
    bool resolve(T value) {
        if (!m_state || m_state->resolved) {
            return false;
        }
        m_state->value.emplace(std::move(value));
        return settle();
    }
    // Settles with no value; false when it was settled before.
    bool resolveNone() {
        if (!m_state || m_state->resolved) {
            return false;
        }
        return settle();
    }
    bool isResolved() const { return m_state && m_state->resolved; }
    // The value it was resolved with; none before or when resolved with none.
    std::optional<T> value() const { return m_state ? m_state->value : std::nullopt; }

    Awaiter wait() const { return Awaiter(m_state); }

private:
    bool settle() {
        m_state->resolved = true;
        detail::resumeWaiterLater(m_state);
        return true;
    }

    std::shared_ptr<State> m_state;
};

}  // namespace corvane

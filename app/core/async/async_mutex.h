#pragma once

#include <coroutine>
#include <deque>
#include <utility>

namespace corvane {

// Lets coroutines on one thread take turns, first come first served:
//
//   auto turn = co_await m_mutex.lock();   // released when `turn` goes
//
// The mutex must outlive every coroutine that waits for it.
class AsyncMutex {
public:
    class Guard {
    public:
        Guard() = default;
        explicit Guard(AsyncMutex *mutex) : m_mutex(mutex) {}
        Guard(Guard &&other) noexcept : m_mutex(std::exchange(other.m_mutex, nullptr)) {}
        Guard &operator=(Guard &&other) noexcept {
            if (this != &other) {
                release();
                m_mutex = std::exchange(other.m_mutex, nullptr);
            }
            return *this;
        }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        ~Guard() { release(); }

        void release() {
            if (auto *mutex = std::exchange(m_mutex, nullptr)) {
                mutex->unlock();
            }
        }

    private:
        AsyncMutex *m_mutex = nullptr;
    };

    class LockAwaiter {
    public:
        explicit LockAwaiter(AsyncMutex *mutex) : m_mutex(mutex) {}
        bool await_ready() const noexcept {
            if (!m_mutex->m_locked) {
                m_mutex->m_locked = true;
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> handle) { m_mutex->m_waiting.push_back(handle); }
        Guard await_resume() const noexcept { return Guard(m_mutex); }

    private:
        AsyncMutex *m_mutex;
    };

    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex &) = delete;
    AsyncMutex &operator=(const AsyncMutex &) = delete;

    LockAwaiter lock() { return LockAwaiter(this); }
    bool locked() const { return m_locked; }

private:
    void unlock() {
        if (m_waiting.empty()) {
            m_locked = false;
            return;
        }
        // The turn passes straight to the next waiter; the mutex stays locked.
        auto next = m_waiting.front();
        m_waiting.pop_front();
        next.resume();
    }

    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

}  // namespace corvane

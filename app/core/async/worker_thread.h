#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane {

// Runs a pure computation on the global thread pool and resumes the awaiting
// coroutine on the main thread's event loop with its result:
//
//   const auto encode = [keys] { return encodeKeyList(keys); };
//   QByteArray text = co_await onWorkerThread(encode);
//
// The function must touch nothing the main thread changes meanwhile (pass
// implicitly shared copies). Its exception is rethrown at the co_await.
// Without an application object (no event loop to resume on) it runs at
// once on the calling thread. The awaiting coroutine is resumed by a
// queued call, so something must run the event loop until then.
template <typename Function>
class WorkerThreadAwaiter {
public:
    using Result = std::invoke_result_t<Function &>;

    explicit WorkerThreadAwaiter(Function function) : m_function(std::move(function)) {}

    bool await_ready() {
        if (QCoreApplication::instance() != nullptr) {
            return false;
        }
        run();
        return true;
    }

    void await_suspend(std::coroutine_handle<> waiter) {
        QObject *mainThread = QCoreApplication::instance();
        QThreadPool::globalInstance()->start([this, waiter, mainThread] {
            run();
            // The awaiter lives in the suspended frame until it resumes.
            QMetaObject::invokeMethod(
                mainThread, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        });
    }

    Result await_resume() {
        if (m_error) {
            std::rethrow_exception(m_error);
        }
        if constexpr (!std::is_void_v<Result>) {
            return std::move(*m_result);
        }
    }

private:
    void run() {
        try {
            if constexpr (std::is_void_v<Result>) {
                m_function();
            } else {
                m_result.emplace(m_function());
            }
        } catch (...) {
            m_error = std::current_exception();
        }
    }

    struct Nothing {};
    Function m_function;
    std::optional<std::conditional_t<std::is_void_v<Result>, Nothing, Result>> m_result;
    std::exception_ptr m_error;
};

template <typename Function>
WorkerThreadAwaiter<std::decay_t<Function>> onWorkerThread(Function &&function) {
    return WorkerThreadAwaiter<std::decay_t<Function>>(std::forward<Function>(function));
}

}  // namespace corvane

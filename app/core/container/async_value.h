#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <utility>

#include "core/errors/errors.h"

namespace corvane {

// The state of an asynchronous provider: loading, data or error.
//
// A reload keeps what the provider had before (its data, its error, or both)
// and only raises isLoading(), so a screen can keep showing the old value with
// a spinner. A load that succeeds holds its data and no error. A load that
// fails holds its error and keeps the data of the last good load beside it:
// a failed refresh of the session must not make a signed-in user look signed
// out. value() reports the last outcome (the error when the last load
// failed); valueOrNull() and valueOr() give whatever data there is.
template <class T>
class AsyncValue {
public:
    // Loading, with nothing to show yet.
    AsyncValue() = default;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue result;
        result.m_value.emplace(std::move(value));
        result.m_loading = false;
        return result;
    }
    static AsyncValue error(std::exception_ptr error) {
        AsyncValue result;
        result.m_error = std::move(error);
        result.m_loading = false;
        return result;
    }

    // The outcome of a failed load: the error, beside the data this value
    // already had (when it had any).
    AsyncValue failedWith(std::exception_ptr error) const {
        AsyncValue result = *this;
        result.m_error = std::move(error);
        result.m_loading = false;
        return result;
    }

    // The same value, loading again.
    AsyncValue reloading() const {
        AsyncValue result = *this;
        result.m_loading = true;
        return result;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_error != nullptr; }

    // The data of the last load; rethrows its error when it failed (also when
    // earlier data is kept), or raises StateError while nothing has loaded yet.
    const T &value() const {
        if (m_error) {
            std::rethrow_exception(m_error);
        }
        if (m_value) {
            return *m_value;
        }
        throw StateError(QStringLiteral("The value has not loaded yet"));
    }
    // The data when there is any: also while reloading and after a failed
    // reload; nullptr while nothing has loaded or no load succeeded yet.
    const T *valueOrNull() const { return m_value ? &*m_value : nullptr; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    std::exception_ptr error() const { return m_error; }
    // Display text of the error; empty without one.
    QString errorText() const { return m_error ? errorDisplayText(m_error) : QString(); }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_loading = true;
};

}  // namespace corvane

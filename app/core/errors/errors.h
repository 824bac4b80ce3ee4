#pragma once

#include <QString>
#include <chrono>
#include <exception>
#include <optional>
#include <string>

namespace corvane {

// Base of every failure the app raises. Screens show displayText(); the
// summary rules and redaction work on it as well.
class AppError : public std::exception {
public:
    ~AppError() override = default;
    virtual QString displayText() const = 0;
    const char *what() const noexcept override;

private:
    mutable std::string m_what;
};

// "Bad state: " + message
class StateError : public AppError {
public:
    explicit StateError(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }
    QString displayText() const override;

private:
    QString m_message;
};

// "FormatException: " + message
class FormatError : public AppError {
public:
    explicit FormatError(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }
    QString displayText() const override;

private:
    QString m_message;
};

// A time-out. Raised by a time limit it reads
// "TimeoutException after 0:00:10.000000: Future not completed"; raised
// without one, "TimeoutException: " + message.
class TimeoutError : public AppError {
public:
    // The error a time limit raises when the awaited operation did not finish.
    explicit TimeoutError(std::chrono::milliseconds limit,
                          QString message = QStringLiteral("Future not completed"))
        : m_message(std::move(message)), m_limit(limit) {}
    // A time-out reported by other means than a time limit.
    static TimeoutError withoutLimit(QString message);

    const QString &message() const { return m_message; }
    std::optional<std::chrono::milliseconds> limit() const { return m_limit; }
    QString displayText() const override;

private:
    TimeoutError(QString message, std::nullopt_t) : m_message(std::move(message)) {}
    QString m_message;
    std::optional<std::chrono::milliseconds> m_limit;
};

// "FileSystemException: " + message + ", path = '" + path + "'"
class FileSystemError : public AppError {
public:
    FileSystemError(QString message, QString path)
        : m_message(std::move(message)), m_path(std::move(path)) {}
    const QString &message() const { return m_message; }
    const QString &path() const { return m_path; }
    QString displayText() const override;

private:
    QString m_message;
    QString m_path;
};

// The tunnel core may not be started on this machine as it is set up (no
// right to start it, no core installed, an unsafe core). The message says
// what is wrong and how to put it right; it is shown as it is.
class CoreAccessError : public AppError {
public:
    explicit CoreAccessError(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }
    QString displayText() const override { return m_message; }

private:
    QString m_message;
};

// Formats a duration the way time-out texts show it: H:MM:SS.ffffff.
QString formatDurationText(std::chrono::microseconds duration);

// The display text of any exception: AppError::displayText(), otherwise what().
QString errorDisplayText(const std::exception &error);
QString errorDisplayText(const std::exception_ptr &error);

}  // namespace corvane

/*
 * Builds the display text of each app error and of any std::exception, and formats durations as
 * H:MM:SS.ffffff. what() is derived from displayText(), and errorDisplayText prefers displayText()
 * over what() whenever the exception is an AppError.
 */
#include "core/errors/errors.h"

namespace corvane {

const char *AppError::what() const noexcept {
    // Caches the text in the mutable member so the returned pointer stays valid until this object
    // is destroyed or what() is called again.
    m_what = displayText().toStdString();
    return m_what.c_str();
}

QString StateError::displayText() const {
    return QStringLiteral("Bad state: ") + m_message;
}

QString FormatError::displayText() const {
    return QStringLiteral("FormatException: ") + m_message;
}

TimeoutError TimeoutError::withoutLimit(QString message) {
    return TimeoutError(std::move(message), std::nullopt);
}

QString TimeoutError::displayText() const {
    if (m_limit) {
        return QStringLiteral("TimeoutException after %1: %2")
            .arg(formatDurationText(*m_limit), m_message);
    }
    return QStringLiteral("TimeoutException: ") + m_message;
}

QString FileSystemError::displayText() const {
    return QStringLiteral("FileSystemException: %1, path = '%2'").arg(m_message, m_path);
}

QString formatDurationText(std::chrono::microseconds duration) {
    qint64 micros = duration.count();
    QString sign;
    // Works on the magnitude and prefixes the sign once, so the modulo parts never come out
    // negative.
    if (micros < 0) {
        sign = QStringLiteral("-");
        micros = -micros;
    }
    // For example, 10 s is 10,000,000 microseconds, giving hours 0, minutes 0, seconds 10 and
    // fraction 0, which reads "0:00:10.000000"; hours are not wrapped.
    const qint64 hours = micros / 3'600'000'000LL;
    const qint64 minutes = (micros / 60'000'000LL) % 60;
    const qint64 seconds = (micros / 1'000'000LL) % 60;
    const qint64 fraction = micros % 1'000'000LL;
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(sign)
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(fraction, 6, 10, QLatin1Char('0'));
}

QString errorDisplayText(const std::exception &error) {
    if (const auto *appError = dynamic_cast<const AppError *>(&error)) {
        return appError->displayText();
    }
    return QString::fromUtf8(error.what());
}

QString errorDisplayText(const std::exception_ptr &error) {
    // A null pointer has nothing to rethrow, so it yields an empty text.
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorDisplayText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace corvane

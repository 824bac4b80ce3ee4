/*
 * Formats log lines and writes them to standard error in one of two shapes chosen by configure.
 * The short form has the level word and whole seconds since construction. The long form has the
 * UTC offset, the local date and time, and the level word. write drops lines below the minimum
 * level and all lines when disabled, while fatal and raw print regardless of both settings.
 */
#include "core_log.h"

#include <QDateTime>
#include <cstdio>
#include <optional>

namespace standin {

CoreLog::CoreLog() {
    m_started.start();
}

void CoreLog::configure(const QString &level, bool timestamp, bool disabled) {
    m_minimum = parseLevel(level).value_or(Info);
    m_timestamp = timestamp;
    m_disabled = disabled;
}

// The names follow the order of the Level enum, so a name's position is its enum value: "warn"
// sits at index 3, which is Warn. "warning" is also accepted. Any other name, including one in
// different case, gives nullopt, and configure turns that into Info.
std::optional<CoreLog::Level> CoreLog::parseLevel(const QString &name) {
    static const char *const names[] = {"trace", "debug", "info", "warn",
                                        "error", "fatal", "panic"};
    for (int index = 0; index < 7; ++index) {
        if (name == QLatin1String(names[index])) {
            return static_cast<Level>(index);
        }
    }
    if (name == QLatin1String("warning")) {
        return Warn;
    }
    return std::nullopt;
}

QString CoreLog::levelWord(Level level) const {
    static const char *const words[] = {"TRACE", "DEBUG", "INFO", "WARN",
                                        "ERROR", "FATAL", "PANIC"};
    // ANSI colour codes, indexed by level in the same way as the words.
    static const int colours[] = {37, 37, 36, 33, 31, 31, 31};
    const QString word = QString::fromLatin1(words[level]);
    if (!m_colour) {
        return word;
    }
    return QStringLiteral("\x1b[%1m%2\x1b[0m").arg(colours[level]).arg(word);
}

// Whole seconds since the log was constructed, zero-padded to four digits: 12.7 s gives "[0012]".
// Past 9999 s the field simply grows wider.
QString CoreLog::secondsField() const {
    return QStringLiteral("[%1]").arg(m_started.elapsed() / 1000, 4, 10, QLatin1Char('0'));
}

void CoreLog::write(Level level, const QString &message) const {
    if (m_disabled || level < m_minimum) {
        return;
    }
    QString line;
    if (m_timestamp) {
        const QDateTime now = QDateTime::currentDateTime();
        // The offset is printed as hours and minutes: +480 minutes gives "+0800", and -330 gives
        // the sign '-' with 330 split into "05" and "30".
        const int offsetMinutes = now.offsetFromUtc() / 60;
        const QChar sign = offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+');
        const int absolute = qAbs(offsetMinutes);
        line = QStringLiteral("%1%2%3 %4 %5 %6")
                   .arg(sign)
                   .arg(absolute / 60, 2, 10, QLatin1Char('0'))
                   .arg(absolute % 60, 2, 10, QLatin1Char('0'))
                   .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), levelWord(level),
                        message);
    } else {
        line = levelWord(level) + secondsField() + QLatin1Char(' ') + message;
    }
    raw(line.toUtf8());
}

void CoreLog::fatal(const QString &message) const {
    raw((levelWord(Fatal) + secondsField() + QLatin1Char(' ') + message).toUtf8());
}

// The stream is flushed after every line, so a process reading the pipe sees each line as soon as
// it is written.
void CoreLog::raw(const QByteArray &line) const {
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace standin

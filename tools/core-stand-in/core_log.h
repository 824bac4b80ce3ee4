#pragma once

#include <QElapsedTimer>
#include <QString>
#include <optional>

namespace standin {

// Log lines in the tunnel core's format. Without timestamps:
//   INFO[0012] message
// with timestamps ("log"."timestamp": true):
//   +0800 2024-11-21 11:12:21 INFO message
// The level word is wrapped in ANSI colour codes unless colour is disabled,
// whether or not the output is a terminal, as the core does.
class CoreLog {
public:
    enum Level { Trace, Debug, Info, Warn, Error, Fatal, Panic };

    CoreLog();

    void configure(const QString &level, bool timestamp, bool disabled);
    void setColour(bool colour) { m_colour = colour; }

    void write(Level level, const QString &message) const;
    // The one line a fatal error prints, always in the short form.
    void fatal(const QString &message) const;
    // A raw line, written as it is (used for the log flood).
    void raw(const QByteArray &line) const;

    static std::optional<Level> parseLevel(const QString &name);

private:
    QString levelWord(Level level) const;
    QString secondsField() const;

    QElapsedTimer m_started;
    Level m_minimum = Info;
    bool m_timestamp = false;
    bool m_disabled = false;
    bool m_colour = true;
};

}  // namespace standin

#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace corvane {

// One speed measurement: megabits per second (one megabit = 1,048,576 bits,
// one decimal), ping in whole milliseconds, and whether the tunnel was up
// while it ran (what its card is labelled by).
struct SpeedTestResult {
    SpeedTestResult(double mbps = 0, qint64 pingMilliseconds = 0, bool viaVpn = false)
        : speedMbps(mbps), pingMs(pingMilliseconds), withVpn(viaVpn) {}

    double speedMbps;
    qint64 pingMs;
    bool withVpn;

    bool operator==(const SpeedTestResult &) const = default;
};

// bytes × 8 / 1,048,576 / seconds, one decimal (halves up), where seconds
// are whole milliseconds / 1000. None when nothing arrived or no time
// passed: such a run measured nothing.
std::optional<double> downloadSpeedMbps(qint64 bytes, qint64 elapsedMs);

// Share of the gauge's sweep: speed / 200, clamped to 0..1.
double speedGaugeFraction(double speedMbps);

// Rounded to the nearest whole number, halves up: "40", "250".
QString wholeSpeedText(double speedMbps);

// The comparison of a run without the tunnel and one with it.
struct SpeedComparison {
    SpeedComparison(int speedPercent = 0, qint64 pingDelta = 0)
        : speedChangePercent(speedPercent), pingDeltaMs(pingDelta) {}

    // round((with − without) / without × 100), halves away from zero; 0 when
    // the speed without the tunnel is 0.
    int speedChangePercent;
    // with − without.
    qint64 pingDeltaMs;

    // More than a fifth slower through the tunnel.
    bool slow() const { return speedChangePercent < -20; }
    // "+0%", "-24%".
    QString speedChangeText() const;
    // "+15" / "-40" (the caller adds its unit).
    QString pingDeltaNumber() const;
};

SpeedComparison compareSpeeds(const SpeedTestResult &withoutVpn, const SpeedTestResult &withVpn);

}  // namespace corvane

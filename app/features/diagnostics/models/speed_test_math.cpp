/*
 * Turns a timed download into megabits per second, maps a speed onto the gauge sweep and into
 * whole-number text, and compares a run without the tunnel to one with it. The one-decimal speed
 * and the whole-number text both go through roundHalfUp.
 */
#include "features/diagnostics/models/speed_test_math.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

double roundHalfUp(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The small nudge keeps 0.05-style halves that binary fractions store a
    // hair below .5 on the upper side.
    return std::floor(value * scale + 0.5 + 1e-9) / scale;
}

}  // namespace

std::optional<double> downloadSpeedMbps(qint64 bytes, qint64 elapsedMs) {
    if (bytes <= 0 || elapsedMs <= 0) {
        return std::nullopt;
    }
    const double seconds = double(elapsedMs) / 1000.0;
    // Example: 2,621,440 bytes in 2000 ms gives 2,621,440 × 8 / 1,048,576 = 20 megabits over 2
    // seconds, which is 10.0.
    return roundHalfUp(double(bytes) * 8.0 / 1048576.0 / seconds, 1);
}

double speedGaugeFraction(double speedMbps) {
    return std::clamp(speedMbps / 200.0, 0.0, 1.0);
}

QString wholeSpeedText(double speedMbps) {
    return QString::number(qint64(roundHalfUp(speedMbps, 0)));
}

QString SpeedComparison::speedChangeText() const {
    return (speedChangePercent >= 0 ? QStringLiteral("+") : QString()) +
           QString::number(speedChangePercent) + QLatin1Char('%');
}

QString SpeedComparison::pingDeltaNumber() const {
    return (pingDeltaMs >= 0 ? QStringLiteral("+") : QString()) + QString::number(pingDeltaMs);
}

SpeedComparison compareSpeeds(const SpeedTestResult &withoutVpn, const SpeedTestResult &withVpn) {
    int percent = 0;
    if (withoutVpn.speedMbps > 0) {
        // Example: 100 without the tunnel and 76 with it gives (76 − 100) / 100 × 100 = −24.
        // std::round would turn a −24.5 into −25.
        percent = int(
            std::round((withVpn.speedMbps - withoutVpn.speedMbps) / withoutVpn.speedMbps * 100.0));
    }
    return SpeedComparison(percent, withVpn.pingMs - withoutVpn.pingMs);
}

}  // namespace corvane

/*
 * Measures one speed test against the site root with two bounded GETs in order. The first is a
 * ping whose elapsed time becomes the latency. The second is a download of sizeMb mebibytes that
 * is counted but not kept. downloadSpeedMbps turns the download's bytes and milliseconds into the
 * speed, and errors from either request reach the caller.
 */
#include "features/diagnostics/services/speed_test.h"

#include "core/errors/errors.h"
#include "features/diagnostics/services/limited_get.h"

namespace corvane {

QCoro::Task<SpeedTestResult> runSpeedTest(SpeedTestOptions options) {
    QString root = options.siteRoot;
    if (root.endsWith(QLatin1Char('/'))) {
        root.chop(1);
    }
    // The ping body is only counted, and reading stops at 64 KiB.
    const LimitedGetLimits pingLimits(options.overallLimit, options.idleLimit, 64 * 1024, false);
    const QString pingUrl = root + QStringLiteral("/tools/speedtest/ping");
    const LimitedGetResult ping = co_await limitedGet(pingUrl, pingLimits, options.cancel);

    // Widened to qint64 before multiplying, so a large sizeMb cannot overflow int; the default 10
    // gives 10485760 bytes.
    const qint64 size = qint64(options.sizeMb) * 1024 * 1024;
    const LimitedGetLimits downloadLimits(options.overallLimit, options.idleLimit, size, false);
    const QString downloadUrl = root + QStringLiteral("/tools/speedtest/download?size_mb=") +
                                QString::number(options.sizeMb);
    const LimitedGetResult download =
        co_await limitedGet(downloadUrl, downloadLimits, options.cancel);

    const std::optional<double> speed = downloadSpeedMbps(download.bytes, download.elapsedMs);
    // An empty speed becomes a StateError that carries the byte count and milliseconds measured.
    if (!speed) {
        throw StateError(QStringLiteral("The download measured nothing (%1 bytes in %2 ms)")
                             .arg(download.bytes)
                             .arg(download.elapsedMs));
    }
    co_return SpeedTestResult(*speed, ping.elapsedMs, options.withVpn);
}

}  // namespace corvane

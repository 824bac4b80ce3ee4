#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <memory>

#include "features/diagnostics/models/speed_test_math.h"

namespace corvane {

class HttpCancelToken;

struct SpeedTestOptions {
    SpeedTestOptions() = default;

    // The service's site root (VpnApiService::baseUrl()).
    QString siteRoot;
    int sizeMb = 10;
    // Per request: the longest wait for the next byte, and the whole request.
    std::chrono::milliseconds idleLimit{15'000};
    std::chrono::milliseconds overallLimit{30'000};
    // Whether the tunnel is up while this runs (the result's label).
    bool withVpn = false;
    std::shared_ptr<HttpCancelToken> cancel;
};

// Times "/tools/speedtest/ping", then downloads "/tools/speedtest/download"
// (size_mb) as a stream that is counted, never kept, and stops at the size
// asked for. Raises the client's errors, TimeoutError when a limit ran out,
// and StateError when the download measured nothing (no bytes or no time).
QCoro::Task<SpeedTestResult> runSpeedTest(SpeedTestOptions options);

}  // namespace corvane

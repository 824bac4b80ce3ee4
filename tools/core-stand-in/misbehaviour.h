#pragma once

#include <QString>
#include <optional>

namespace standin {

// Ways to misbehave on purpose, read once from the environment (see README.md).
struct Misbehaviour {
    bool checkFails = false;                 // STANDIN_CHECK_FAIL
    QString checkFailMessage;                //   its value when not "1"
    bool checkHangs = false;                 // STANDIN_CHECK_HANG
    std::optional<QString> fatalAtStart;     // STANDIN_FATAL
    bool fatalKeepsRunning = false;          // STANDIN_FATAL_KEEP_RUNNING
    bool apiNeverOpens = false;              // STANDIN_NO_API
    double apiDelaySeconds = 0;              // STANDIN_API_DELAY
    std::optional<double> exitAfterSeconds;  // STANDIN_EXIT_AFTER
    bool probesFail = false;                 // STANDIN_PROBE_FAIL
    bool ignoreSigterm = false;              // STANDIN_IGNORE_SIGTERM
    int floodLines = 0;                      // STANDIN_LOG_FLOOD
    std::optional<double> logEverySeconds;   // STANDIN_LOG_EVERY
    qint64 trafficRate = 0;                  // STANDIN_TRAFFIC_RATE (bytes per second)
    QString timingFile;                      // STANDIN_TIMING_FILE

    static Misbehaviour fromEnvironment();
};

}  // namespace standin

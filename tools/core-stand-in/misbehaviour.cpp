/*
 * Reads every misbehaviour switch from the environment once, using three small readers: text for
 * the raw value, flag for on or off, and seconds for durations that must not be negative.
 */
#include "misbehaviour.h"

#include <QByteArray>

namespace standin {
namespace {

QString text(const char *name) {
    return QString::fromUtf8(qgetenv(name));
}

// Unset, empty and "0" mean off; any other value, "false" included, means on.
bool flag(const char *name) {
    const QString value = text(name);
    return !value.isEmpty() && value != QLatin1String("0");
}

// Unset, non-numeric and negative values give nullopt; "1.5" gives 1.5.
std::optional<double> seconds(const char *name) {
    bool ok = false;
    const double value = text(name).toDouble(&ok);
    if (!ok || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

Misbehaviour Misbehaviour::fromEnvironment() {
    Misbehaviour result;
    result.checkFails = flag("STANDIN_CHECK_FAIL");
    // Any set value other than "1" doubles as the message that check prints.
    if (result.checkFails && text("STANDIN_CHECK_FAIL") != QLatin1String("1")) {
        result.checkFailMessage = text("STANDIN_CHECK_FAIL");
    }
    result.checkHangs = flag("STANDIN_CHECK_HANG");
    // A set but empty value still counts, giving an empty fatal message.
    if (qEnvironmentVariableIsSet("STANDIN_FATAL")) {
        result.fatalAtStart = text("STANDIN_FATAL");
    }
    result.fatalKeepsRunning = flag("STANDIN_FATAL_KEEP_RUNNING");
    result.apiNeverOpens = flag("STANDIN_NO_API");
    result.apiDelaySeconds = seconds("STANDIN_API_DELAY").value_or(0);
    result.exitAfterSeconds = seconds("STANDIN_EXIT_AFTER");
    result.probesFail = flag("STANDIN_PROBE_FAIL");
    result.ignoreSigterm = flag("STANDIN_IGNORE_SIGTERM");
    // Negative or non-numeric values give zero, which means no flood.
    result.floodLines = qMax(0, text("STANDIN_LOG_FLOOD").toInt());
    result.logEverySeconds = seconds("STANDIN_LOG_EVERY");
    // A zero interval is treated as unset, so no heartbeat timer runs.
    if (result.logEverySeconds && *result.logEverySeconds <= 0) {
        result.logEverySeconds.reset();
    }
    result.trafficRate = qMax<qint64>(0, text("STANDIN_TRAFFIC_RATE").toLongLong());
    result.timingFile = text("STANDIN_TIMING_FILE");
    return result;
}

}  // namespace standin

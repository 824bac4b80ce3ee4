// corvane regions / corvane up: the signed-in account's regions, and a
// headless connection made the way the connect button makes it: the
// account's access (reused or created), connected through the controller,
// with the subscription watched, until Ctrl-C or SIGTERM.
#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <optional>

#include "command.h"
#include "core/api/region_model.h"
#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/container/provider_container.h"
#include "core/errors/errors.h"
#include "core/providers/settings.h"
#include "core/utils/diagnostic_text.h"
#include "features/vpn/services/access_reuse.h"
#include "features/vpn/services/desktop_vpn_engine.h"
#include "features/vpn/services/vpn_service.h"
#include "stop_signals.h"

namespace corvane::cli {
namespace {

// The redacted display text, then the one line of advice.
void printFailure(const std::exception_ptr &error) {
    // Writes two lines: the redacted display text, then the one line of advice for the same
    // exception.
    writeErr(QStringLiteral("error: ") + redactVpnLog(errorDisplayText(error)) + QLatin1Char('\n') +
             connectionErrorSummary(error, false) + QLatin1Char('\n'));
}

QCoro::Task<int> listRegions(std::shared_ptr<VpnApiService> api) {
    QList<RegionModel> regions;
    try {
        // A failed request prints the error and advice, then returns kExitFailure, the code
        // runRegions returns.
        regions = co_await api->getRegions();
    } catch (...) {
        printFailure(std::current_exception());
        co_return kExitFailure;
    }
    // Inactive regions are skipped. Each line is the id, title and country separated by tabs,
    // which a script can split.
    for (const RegionModel &region : regions) {
        if (region.isActive) {
            writeOut(
                QStringLiteral("%1\t%2\t%3\n").arg(region.id).arg(region.title, region.country));
        }
    }
    co_return kExitOk;
}

int runRegions(const QStringList &arguments) {
    if (!arguments.isEmpty()) {
        return usageError("regions");
    }
    ProviderContainer container;
    std::shared_ptr<VpnApiService> api;
    try {
        // Creating the service may throw, and that is reported like a failed request.
        api = container.read(vpnApiServiceProvider);
    } catch (...) {
        printFailure(std::current_exception());
        return kExitFailure;
    }
    return QCoro::waitFor(listRegions(api));
}

struct UpSession {
    VpnNotifier *notifier = nullptr;
    QString lastStatus;
    bool wasConnected = false;
    bool stopping = false;
};

// Disconnects and ends the program with code (or 1 when stopping fails).
QCoro::Task<void> stopUp(std::shared_ptr<UpSession> session, int code) {
    // Only the first stop disconnects; later calls, such as a second signal, return at once.
    if (session->stopping) {
        co_return;
    }
    session->stopping = true;
    // Cancelling the lookup lets a startUp still waiting for access end with
    // ProfileLookupCancelled, which startUp ignores.
    session->notifier->cancelProfileLookup();
    try {
        co_await session->notifier->disconnect();
    } catch (...) {
        printFailure(std::current_exception());
        code = kExitFailure;
    }
    // The exit is not deferred to a later event-loop pass.
    QCoreApplication::exit(code);
}

QCoro::Task<void> startUp(std::shared_ptr<UpSession> session, std::shared_ptr<VpnApiService> api,
                          std::optional<qint64> regionId) {
    try {
        // The token from beginProfileLookup goes to accessForConnection, and stopUp ends that
        // lookup through cancelProfileLookup.
        const auto isCurrent = session->notifier->beginProfileLookup();
        const VpnAccessModel access = co_await accessForConnection(api, isCurrent, regionId);
        // The region is printed before connecting, as "unknown" when the access carries none.
        writeOut(QStringLiteral("region: %1\n")
                     .arg(access.regionId ? QString::number(*access.regionId)
                                          : QStringLiteral("unknown")));
        co_await session->notifier->connect(access.accessValue, access.regionId);
    } catch (const ProfileLookupCancelled &) {
        // A stop came first; it ends the program.
    } catch (...) {
        // A failure during a stop is left to stopUp. Any other failure prints error and advice,
        // then stops with kExitFailure.
        if (!session->stopping) {
            printFailure(std::current_exception());
            stopUp(session, kExitFailure);
        }
    }
}

void onState(const std::shared_ptr<UpSession> &session, const VpnState &state) {
    // A line is printed only when the status text changes, so repeated states with the same status
    // stay silent.
    if (state.status != session->lastStatus) {
        session->lastStatus = state.status;
        writeOut(state.status + QLatin1Char('\n'));
    }
    if (state.isConnected()) {
        session->wasConnected = true;
    }
    if (session->stopping) {
        return;
    }
    // An expired subscription ends the run even before the first connection.
    if (state.subscriptionExpired) {
        writeErr(
            QStringLiteral("error: subscription_expired\n"
                           "The service no longer lets this account use the VPN.\n"));
        stopUp(session, kExitFailure);
    } else if (state.status == QLatin1String("error") && session->wasConnected) {
        // After a good start, an error means the engine gave the tunnel up.
        const QString text = state.errorMessage.value_or(QString());
        // With no error message the text is empty, and the advice is looked up for the empty text.
        writeErr(QStringLiteral("error: ") + text + QLatin1Char('\n') +
                 connectionErrorSummary(text, false) + QLatin1Char('\n'));
        stopUp(session, kExitFailure);
    }
}

int runUp(const QStringList &arguments) {
    QString corePath;
    std::optional<qint64> regionId;
    // --core PATH, --core=PATH, --region ID and --region=ID are accepted, and the last of each
    // wins. A flag with no following value, or any other word, is a usage error.
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        QString regionText;
        if (argument == QLatin1String("--core") && index + 1 < arguments.size()) {
            corePath = arguments.at(++index);
            continue;
        }
        if (argument.startsWith(QLatin1String("--core="))) {
            // mid(7) skips the seven characters of "--core="; mid(9) below skips "--region=".
            corePath = argument.mid(7);
            continue;
        }
        if (argument == QLatin1String("--region") && index + 1 < arguments.size()) {
            regionText = arguments.at(++index);
        } else if (argument.startsWith(QLatin1String("--region="))) {
            regionText = argument.mid(9);
        } else {
            return usageError("up");
        }
        bool ok = false;
        // Read in base 10, so "007" gives 7. "0", "-3" and "abc" exit with kExitBadInput.
        const qint64 value = regionText.toLongLong(&ok, 10);
        if (!ok || value <= 0) {
            writeErr(
                QStringLiteral("error: the region must be a positive number (see "
                               "corvane regions)\n"));
            return kExitBadInput;
        }
        regionId = value;
    }

    ProviderContainer container;
    // The container's engine is replaced only when --core is given; otherwise its own engine is
    // used.
    if (!corePath.isEmpty()) {
        VpnEngineOptions options;
        options.corePath = corePath;
        container.overrideWithValue(vpnEngineProvider, std::make_shared<WindowsVpnEngine>(options));
    }
    std::shared_ptr<VpnApiService> api;
    auto session = std::make_shared<UpSession>();
    try {
        api = container.read(vpnApiServiceProvider);
        // The settings load from the store while the access is looked up.
        container.read(settingsProvider);
        session->notifier = container.notifier(vpnNotifierProvider);
    } catch (...) {
        printFailure(std::current_exception());
        return kExitFailure;
    }

    // States reach onState through this subscription. It is cancelled once exec returns, so no
    // state is handled after the run ends.
    Subscription states = container.listen(
        vpnNotifierProvider, [session](const VpnState &state) { onState(session, state); });

    QTimer statsTimer;
    statsTimer.setInterval(1000);
    // Figures come from the notifier's state each second and are printed only while it is
    // connected and has figures.
    QObject::connect(&statsTimer, &QTimer::timeout, &statsTimer, [session] {
        const VpnState &state = session->notifier->state();
        if (!state.isConnected() || state.stats.isEmpty()) {
            return;
        }
        QStringList parts;
        for (const VpnStats::Entry &entry : state.stats.entries()) {
            parts.append(QStringLiteral("%1=%2").arg(entry.first).arg(entry.second));
        }
        writeOut(parts.join(QLatin1Char(' ')) + QLatin1Char('\n'));
    });
    statsTimer.start();

    // A requested stop exits with 0 unless the disconnect fails.
    if (!watchStopSignals([session] { stopUp(session, kExitOk); })) {
        writeErr(QStringLiteral("error: cannot watch for Ctrl-C\n"));
        return kExitFailure;
    }
    // startUp runs on the event loop started below. The run ends when stopUp calls
    // QCoreApplication::exit.
    startUp(session, api, regionId);
    const int code = QCoreApplication::exec();
    states.cancel();
    return code;
}

const CommandRegistration regionsCommand({"regions", "", runRegions});
const CommandRegistration upCommand({"up", "[--core PATH] [--region ID]", runUp});

}  // namespace
}  // namespace corvane::cli

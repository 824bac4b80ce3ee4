/*
 * Backs the speed-test screen. runTest runs two downloads one after the other through
 * runSpeedTest, and each is labelled by whether the tunnel was up when it began. The comparison
 * rows appear only when one run was with the tunnel and the other without. Progress steps through
 * 0.1, 0.5, 0.6 and 1.0. The gauge and the centre figure show the second result once it exists,
 * and the first before that. A cancel token stops a running download when the view model is
 * destroyed, and a QPointer ends the task after any await if the object is gone.
 */
#include "features/diagnostics/screens/speed_test_view_model.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QPointer>

#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/errors/errors.h"
#include "core/http/http_client.h"
#include "features/diagnostics/services/speed_test.h"
#include "features/vpn/services/vpn_service.h"

namespace corvane {

SpeedTestViewModel::SpeedTestViewModel(QObject *parent) : AppViewModel(parent) {
    connect(this, &AppViewModel::textsChanged, this, &SpeedTestViewModel::changed);
}

SpeedTestViewModel::~SpeedTestViewModel() {
    // A download still running stops with the screen.
    if (m_cancel) {
        // m_cancel is the token that runTestTask passes to both downloads.
        m_cancel->cancel();
    }
}

void SpeedTestViewModel::setResults(std::optional<SpeedTestResult> first,
                                    std::optional<SpeedTestResult> second) {
    m_first = first;
    m_second = second;
    emit changed();
}

void SpeedTestViewModel::setLimits(std::chrono::milliseconds idle,
                                   std::chrono::milliseconds overall) {
    m_idleLimit = idle;
    m_overallLimit = overall;
}

double SpeedTestViewModel::gaugeFraction() const {
    // The latest finished run is shown: the second if present, otherwise the first, otherwise
    // zero.
    const std::optional<SpeedTestResult> &shown = m_second ? m_second : m_first;
    return shown ? speedGaugeFraction(shown->speedMbps) : 0.0;
}

QString SpeedTestViewModel::centreSpeed() const {
    const std::optional<SpeedTestResult> &shown = m_second ? m_second : m_first;
    return wholeSpeedText(shown ? shown->speedMbps : 0.0);
}

QString SpeedTestViewModel::buttonText() const {
    return m_first ? QCoreApplication::translate("SpeedTestViewModel", "Retry")
                   : QCoreApplication::translate("SpeedTestViewModel", "Run test");
}

QString SpeedTestViewModel::speedText(const std::optional<SpeedTestResult> &result) const {
    return result ? wholeSpeedText(result->speedMbps) + QLatin1Char(' ') +
                        QCoreApplication::translate("SpeedTestViewModel", "Mbps")
                  : QString();
}

QString SpeedTestViewModel::pingText(const std::optional<SpeedTestResult> &result) const {
    return result ? QCoreApplication::translate("SpeedTestViewModel", "Ping") +
                        QStringLiteral(": ") + QString::number(result->pingMs) +
                        QCoreApplication::translate("SpeedTestViewModel", "ms")
                  : QString();
}

QString SpeedTestViewModel::labelText(const std::optional<SpeedTestResult> &result) const {
    if (!result) {
        return QString();
    }
    return result->withVpn ? QCoreApplication::translate("SpeedTestViewModel", "With VPN")
                           : QCoreApplication::translate("SpeedTestViewModel", "Without VPN");
}

std::optional<SpeedComparison> SpeedTestViewModel::comparison() const {
    // Two runs in the same mode give no comparison, so the change, ping delta and rating all stay
    // empty.
    if (!m_first || !m_second || m_first->withVpn == m_second->withVpn) {
        return std::nullopt;
    }
    // Either order works: whichever run had the tunnel is passed as the "with" side.
    const SpeedTestResult &without = m_first->withVpn ? *m_second : *m_first;
    const SpeedTestResult &with = m_first->withVpn ? *m_first : *m_second;
    return compareSpeeds(without, with);
}

QString SpeedTestViewModel::speedChange() const {
    const std::optional<SpeedComparison> figures = comparison();
    return figures ? figures->speedChangeText() : QString();
}

bool SpeedTestViewModel::speedSlow() const {
    const std::optional<SpeedComparison> figures = comparison();
    return figures && figures->slow();
}

QString SpeedTestViewModel::pingDelta() const {
    const std::optional<SpeedComparison> figures = comparison();
    return figures ? figures->pingDeltaNumber() +
                         QCoreApplication::translate("SpeedTestViewModel", "ms")
                   : QString();
}

QString SpeedTestViewModel::rating() const {
    const std::optional<SpeedComparison> figures = comparison();
    if (!figures) {
        return QString();
    }
    return figures->slow() ? QCoreApplication::translate("SpeedTestViewModel", "⚠️ Slow")
                           : QCoreApplication::translate("SpeedTestViewModel", "✅ Normal");
}

bool SpeedTestViewModel::tunnelUp() const {
    ProviderContainer *providers = container();
    // Without a container the tunnel counts as down.
    return providers != nullptr && providers->read(vpnNotifierProvider).isConnected();
}

QString SpeedTestViewModel::measuringText(bool withVpn) const {
    return withVpn ? QCoreApplication::translate("SpeedTestViewModel", "Measuring with VPN...")
                   : QCoreApplication::translate("SpeedTestViewModel", "Measuring without VPN...");
}

void SpeedTestViewModel::runTest() {
    ProviderContainer *providers = container();
    // m_running is set inside runTestTask before its first await, so a second call sees it set.
    if (m_running || providers == nullptr) {
        return;
    }
    const QString root = providers->read(vpnApiServiceProvider)->baseUrl();
    QCoro::connect(runTestTask(root), this, [] {});
}

QCoro::Task<void> SpeedTestViewModel::runTestTask(QString siteRoot) {
    QPointer<SpeedTestViewModel> self(this);
    m_cancel = std::make_shared<HttpCancelToken>();
    // A local copy of the token stays with the task even if a later run replaces m_cancel.
    const std::shared_ptr<HttpCancelToken> cancel = m_cancel;
    m_running = true;
    m_progress = 0.1;
    m_first.reset();
    m_second.reset();
    m_errorText.clear();

    SpeedTestOptions options;
    options.siteRoot = siteRoot;
    options.idleLimit = m_idleLimit;
    options.overallLimit = m_overallLimit;
    options.cancel = cancel;
    // The mode of the first run is sampled here. The second run samples it again after the pause,
    // so turning the tunnel on or off in between yields one run each way.
    options.withVpn = tunnelUp();
    m_statusText = measuringText(options.withVpn);
    emit changed();

    std::optional<QString> failure;
    try {
        const SpeedTestResult first = co_await runSpeedTest(options);
        if (!self) {
            co_return;
        }
        self->m_first = first;
        self->m_progress = 0.5;
        emit self->changed();

        // The 800 ms pause is an await like the others, so self is checked again after it.
        co_await QCoro::sleepFor(std::chrono::milliseconds(800));
        if (!self) {
            co_return;
        }
        options.withVpn = self->tunnelUp();
        self->m_statusText = self->measuringText(options.withVpn);
        self->m_progress = 0.6;
        emit self->changed();

        const SpeedTestResult second = co_await runSpeedTest(options);
        if (!self) {
            co_return;
        }
        self->m_second = second;
        self->m_progress = 1.0;
    } catch (...) {
        // A failure in either run lands here. A first result already stored stays shown, while
        // m_second stays empty.
        failure = errorDisplayText(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        self->m_errorText = QCoreApplication::translate("SpeedTestViewModel", "Error: ") + *failure;
    }
    // This is reached on success and on failure alike, and it clears the running flag and the
    // status line.
    self->m_running = false;
    self->m_statusText.clear();
    emit self->changed();
}

}  // namespace corvane

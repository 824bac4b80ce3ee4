/*
 * Backs the leak-test screen. runTest asks VpnApiService for a JSON result and stores it in
 * m_result, and every displayed property derives from that one object through text and flag. With
 * no result the verdict is "none" and the rows show placeholders. A result whose status is
 * anything other than exactly "protected" reads as a warning. The running flag blocks overlapping
 * runs and is cleared when the task returns.
 */
#include "features/diagnostics/screens/leak_test_view_model.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/api/vpn_api_providers.h"
#include "core/api/vpn_api_service.h"
#include "core/errors/errors.h"

namespace corvane {

LeakTestViewModel::LeakTestViewModel(QObject *parent) : AppViewModel(parent) {
    connect(this, &AppViewModel::textsChanged, this, &LeakTestViewModel::changed);
}

std::optional<QString> LeakTestViewModel::text(const char *key) const {
    if (!m_result) {
        return std::nullopt;
    }
    // Only string members count. A number or object at the key also reads as none.
    const JsonValue value = m_result->value(QString::fromLatin1(key));
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

bool LeakTestViewModel::flag(const char *key) const {
    if (!m_result) {
        return false;
    }
    const JsonValue value = m_result->value(QString::fromLatin1(key));
    // A string such as "true", or a number, reads as false.
    return value.isBool() && value.toBool();
}

QString LeakTestViewModel::verdict() const {
    if (!m_result) {
        return QStringLiteral("none");
    }
    // A missing or non-string status also yields "warning", because an empty optional never equals
    // the literal.
    return text("status") == QStringLiteral("protected") ? QStringLiteral("protected")
                                                         : QStringLiteral("warning");
}

QString LeakTestViewModel::symbol() const {
    const QString current = verdict();
    if (current == QLatin1String("none")) {
        return QStringLiteral("🔍");
    }
    return current == QLatin1String("protected") ? QStringLiteral("✅") : QStringLiteral("⚠️");
}

QString LeakTestViewModel::headline() const {
    const QString current = verdict();
    if (current == QLatin1String("none")) {
        return QCoreApplication::translate("LeakTestViewModel", "Check your protection");
    }
    return current == QLatin1String("protected")
               ? QCoreApplication::translate("LeakTestViewModel", "No leaks detected")
               : QCoreApplication::translate("LeakTestViewModel", "VPN may not be working");
}

QString LeakTestViewModel::subline() const {
    if (!m_result) {
        return QCoreApplication::translate("LeakTestViewModel",
                                           "Test will check IP, DNS and IPv6 leaks");
    }
    // A result without a string ip_address reads "IP: " followed by the translated unknown.
    return QStringLiteral("IP: ") +
           text("ip_address").value_or(QCoreApplication::translate("LeakTestViewModel", "unknown"));
}

QString LeakTestViewModel::ipValue() const {
    return text("ip_address").value_or(QStringLiteral("—"));
}

bool LeakTestViewModel::vpnDetected() const {
    return flag("is_vpn_detected");
}

QString LeakTestViewModel::country() const {
    return text("country").value_or(QStringLiteral("—"));
}

QString LeakTestViewModel::isp() const {
    return text("isp").value_or(QStringLiteral("—"));
}

QString LeakTestViewModel::ipv6Leak() const {
    return flag("ipv6_leak") ? QCoreApplication::translate("LeakTestViewModel", "Detected")
                             : QCoreApplication::translate("LeakTestViewModel", "No");
}

QString LeakTestViewModel::tor() const {
    return flag("is_tor") ? QCoreApplication::translate("LeakTestViewModel", "Yes")
                          : QCoreApplication::translate("LeakTestViewModel", "No");
}

void LeakTestViewModel::setResult(const JsonObject &result) {
    m_result = result;
    emit changed();
}

void LeakTestViewModel::runTest() {
    if (m_running || container() == nullptr) {
        return;
    }
    m_running = true;
    // The previous result is dropped, so the screen goes back to the "none" verdict while the test
    // runs.
    m_result.reset();
    emit changed();
    QCoro::connect(runTestTask(), this, [] {});
}

QCoro::Task<void> LeakTestViewModel::runTestTask() {
    QPointer<LeakTestViewModel> self(this);
    const std::shared_ptr<VpnApiService> api = container()->read(vpnApiServiceProvider);
    std::optional<JsonObject> result;
    QString failure;
    try {
        result = co_await api->runLeakTest();
    } catch (...) {
        failure = errorDisplayText(std::current_exception());
    }
    // If the view model was destroyed during the request, nothing is touched.
    if (!self) {
        co_return;
    }
    self->m_running = false;
    // A failed run leaves m_result empty and shows the caught exception's display text through
    // showFailure.
    self->m_result = result;
    if (!result) {
        self->showFailure(QCoreApplication::translate("LeakTestViewModel", "Error: ") + failure);
    }
    emit self->changed();
}

}  // namespace corvane

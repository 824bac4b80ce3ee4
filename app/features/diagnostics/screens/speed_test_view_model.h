#pragma once

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>
#include <optional>

#include "features/diagnostics/models/speed_test_math.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

class HttpCancelToken;

// The speed test ("/speed-test"): two measurements one after the other,
// each labelled by whether the tunnel was up while it ran; the comparison
// shows only when one ran with the tunnel and one without.
//
// For the screen:
//   app; running; statusText; progress (0..1); errorText ("Error: …" or empty)
//   gaugeFraction (target of the gauge's animation); centreSpeed
//   buttonText ("Run test" / "Retry")
//   hasFirst, firstSpeed, firstPing, firstLabel, firstWithVpn; the same for second
//   hasComparison, speedChange, speedSlow, pingDelta, rating
//   runTest()
class SpeedTestViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(double gaugeFraction READ gaugeFraction NOTIFY changed)
    Q_PROPERTY(QString centreSpeed READ centreSpeed NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool hasFirst READ hasFirst NOTIFY changed)
    Q_PROPERTY(QString firstSpeed READ firstSpeed NOTIFY changed)
    Q_PROPERTY(QString firstPing READ firstPing NOTIFY changed)
    Q_PROPERTY(QString firstLabel READ firstLabel NOTIFY changed)
    Q_PROPERTY(bool firstWithVpn READ firstWithVpn NOTIFY changed)
    Q_PROPERTY(bool hasSecond READ hasSecond NOTIFY changed)
    Q_PROPERTY(QString secondSpeed READ secondSpeed NOTIFY changed)
    Q_PROPERTY(QString secondPing READ secondPing NOTIFY changed)
    Q_PROPERTY(QString secondLabel READ secondLabel NOTIFY changed)
    Q_PROPERTY(bool secondWithVpn READ secondWithVpn NOTIFY changed)
    Q_PROPERTY(bool hasComparison READ hasComparison NOTIFY changed)
    Q_PROPERTY(QString speedChange READ speedChange NOTIFY changed)
    Q_PROPERTY(bool speedSlow READ speedSlow NOTIFY changed)
    Q_PROPERTY(QString pingDelta READ pingDelta NOTIFY changed)
    Q_PROPERTY(QString rating READ rating NOTIFY changed)

public:
    explicit SpeedTestViewModel(QObject *parent = nullptr);
    ~SpeedTestViewModel() override;

    bool running() const { return m_running; }
    QString statusText() const { return m_statusText; }
    double progress() const { return m_progress; }
    QString errorText() const { return m_errorText; }
    double gaugeFraction() const;
    QString centreSpeed() const;
    QString buttonText() const;
    bool hasFirst() const { return m_first.has_value(); }
    QString firstSpeed() const { return speedText(m_first); }
    QString firstPing() const { return pingText(m_first); }
    QString firstLabel() const { return labelText(m_first); }
    bool firstWithVpn() const { return m_first && m_first->withVpn; }
    bool hasSecond() const { return m_second.has_value(); }
    QString secondSpeed() const { return speedText(m_second); }
    QString secondPing() const { return pingText(m_second); }
    QString secondLabel() const { return labelText(m_second); }
    bool secondWithVpn() const { return m_second && m_second->withVpn; }
    bool hasComparison() const { return comparison().has_value(); }
    QString speedChange() const;
    bool speedSlow() const;
    QString pingDelta() const;
    QString rating() const;

    Q_INVOKABLE void runTest();

    // For tests: results as if they had been measured; shorter limits.
    void setResults(std::optional<SpeedTestResult> first, std::optional<SpeedTestResult> second);
    void setLimits(std::chrono::milliseconds idle, std::chrono::milliseconds overall);

signals:
    void changed();

private:
    QCoro::Task<void> runTestTask(QString siteRoot);
    bool tunnelUp() const;
    QString measuringText(bool withVpn) const;
    QString speedText(const std::optional<SpeedTestResult> &result) const;
    QString pingText(const std::optional<SpeedTestResult> &result) const;
    QString labelText(const std::optional<SpeedTestResult> &result) const;
    std::optional<SpeedComparison> comparison() const;

    bool m_running = false;
    QString m_statusText;
    double m_progress = 0;
    QString m_errorText;
    std::optional<SpeedTestResult> m_first;
    std::optional<SpeedTestResult> m_second;
    std::shared_ptr<HttpCancelToken> m_cancel;
    std::chrono::milliseconds m_idleLimit{15'000};
    std::chrono::milliseconds m_overallLimit{30'000};
};

}  // namespace corvane

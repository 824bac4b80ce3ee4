#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace corvane {

class CorvaneVpnApp;

// The stealth-mode screen ("/stealth"): whether the platform's stealth mode
// is on, and switching it. On opening it asks the stealth channel once (a
// failure there is silent: the switch stays off). Switching on asks the user
// to confirm first, since the launch code is then the only way in;
// switching off does not ask. A failed switch leaves the state as it was and
// shows the failure in a snack bar.
//
// For the screen:
//   app          set to App; the status is asked for when it is set
//   enabled      stealth mode is on
//   busy         the channel is being asked (the switch shows a ring)
//   launchCode   the dialer code shown while enabled
//   features     the rows of "What Stealth Mode does": picture, icon,
//                color, title, text (in the active language)
//   toggle()     the switch: does nothing while busy or asking
class StealthModeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QObject *app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString launchCode READ launchCode CONSTANT)
    Q_PROPERTY(QVariantList features READ features NOTIFY featuresChanged)

public:
    explicit StealthModeViewModel(QObject *parent = nullptr);
    ~StealthModeViewModel() override;

    QObject *app() const;
    void setApp(QObject *app);
    bool isEnabled() const { return m_enabled; }
    bool isBusy() const { return m_busy; }
    static QString launchCode();
    QVariantList features() const;

    Q_INVOKABLE void toggle();

signals:
    void appChanged();
    void enabledChanged();
    void busyChanged();
    void featuresChanged();

private:
    QCoro::Task<void> loadStatus();
    QCoro::Task<void> runToggle(bool target);
    void setEnabled(bool enabled);
    void setBusy(bool busy);

    QPointer<CorvaneVpnApp> m_app;
    bool m_enabled = false;
    bool m_busy = true;
    // The confirmation dialog is open.
    bool m_asking = false;
    bool m_statusAsked = false;
};

}  // namespace corvane

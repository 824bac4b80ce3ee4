#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace corvane {

class CorvaneVpnApp;

// State and behaviour of the onboarding screen: the four pages in the active
// language and the finish steps (store the flag, refresh the onboarding
// value, go to sign-in).
class OnboardingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QObject *app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QVariantList pages READ pages NOTIFY pagesChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(bool finishing READ finishing NOTIFY finishingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit OnboardingViewModel(QObject *parent = nullptr);

    QObject *app() const;
    void setApp(QObject *app);
    // Each page: icon, startColor, endColor, title, text.
    QVariantList pages() const;
    int pageCount() const { return 4; }
    bool finishing() const { return m_finishing; }
    QString errorText() const { return m_errorText; }

    // "Skip" and "Get Started". A failed write leaves the screen as it is,
    // with the error in errorText.
    Q_INVOKABLE void finish();

signals:
    void appChanged();
    void pagesChanged();
    void finishingChanged();
    void errorTextChanged();
    void finished();

private:
    QCoro::Task<void> runFinish();
    void setFinishing(bool finishing);
    void setErrorText(const QString &text);

    QPointer<CorvaneVpnApp> m_app;
    bool m_finishing = false;
    QString m_errorText;
};

}  // namespace corvane

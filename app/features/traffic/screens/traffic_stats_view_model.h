#pragma once

#include <QVariantList>

#include "core/container/provider_container.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

// The traffic statistics screen ("/traffic"): the statistics of one period
// (7, 14, 30 or 90 days; 30 at first), each period fetched once and then
// served from the cache. A period whose load failed loads again when it is
// chosen again or the list is pulled; pulling reloads any period.
//
// For the screen:
//   app; period (7, 14, 30 or 90)
//   loading (nothing to show yet), hasError, errorText ("Error: …")
//   hasData, downloadText, uploadText, totalText, hasDays
//   days ([{label, fraction, value}])
//   selectPeriod(days), refresh()
class TrafficStatsViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int period READ period NOTIFY periodChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY changed)
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(bool hasDays READ hasDays NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)

public:
    explicit TrafficStatsViewModel(QObject *parent = nullptr);

    int period() const { return m_period; }
    bool loading() const;
    bool refreshing() const;
    bool hasError() const;
    QString errorText() const;
    bool hasData() const;
    QString downloadText() const;
    QString uploadText() const;
    QString totalText() const;
    bool hasDays() const;
    QVariantList days() const;

    Q_INVOKABLE void selectPeriod(int days);
    Q_INVOKABLE void refresh();

signals:
    void periodChanged();
    void changed();

protected:
    void attached() override;

private:
    void follow();

    int m_period = 30;
    Subscription m_subscription;
};

}  // namespace corvane

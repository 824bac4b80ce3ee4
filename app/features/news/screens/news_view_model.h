#pragma once

#include <QCoro/QCoroTask>
#include <QVariantList>

#include "shared/view_models/app_view_model.h"

namespace corvane {

// The news screen ("/news"): the service's active announcements as cards.
//
// For the screen:
//   app          set to App
//   loading      the first load runs (no list yet)
//   errorText    "Failed to load news: …" when the list could not be read
//   items        one map per card: title, body, imageUrl, ctaText, ctaUrl,
//                date (texts; empty when absent)
//   refreshing   a pull-to-refresh runs
//   refresh()    the pull: loads the list again
//   openLink(url)  a card's call to action: opened only for https, http and
//                tg; anything else, and a failure, is ignored
// The list is loaded once per run of the application; only a pull loads it
// again.
class NewsViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool loading READ loading NOTIFY newsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY newsChanged)
    Q_PROPERTY(QVariantList items READ items NOTIFY newsChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    explicit NewsViewModel(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString errorText() const;
    QVariantList items() const { return m_items; }
    bool refreshing() const { return m_refreshing; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openLink(const QString &url);

signals:
    void newsChanged();
    void refreshingChanged();

protected:
    void attached() override;

private:
    void read();
    QCoro::Task<void> runRefresh();

    bool m_loading = false;
    bool m_hasError = false;
    QString m_error;
    QVariantList m_items;
    bool m_refreshing = false;
};

}  // namespace corvane

#pragma once

#include <QCoro/QCoroTask>
#include <QVariantList>
#include <optional>

#include "shared/view_models/app_view_model.h"

namespace corvane {

// The regions screen ("/regions"): search, "Auto", the service's active
// regions in its order, and the button that connects to the pick, switches
// to it while connected, or disconnects. The pick is the connection
// controller's (VpnState::regionChoice), so home shows and connects the same.
//
// For the screen:
//   app            set to App
//   loading        the first load of the list runs
//   errorText      "Error loading regions: …" ("" for none)
//   rows           one map per listed region: id, code, title, country,
//                  selected
//   autoSelected   "Auto" is the pick
//   query          the search text as typed (kept lower-cased for matching)
//   emptyText      shown when no row is left ("" while rows exist)
//   tilesEnabled   taps on tiles count (nothing is connecting)
//   buttonKind     "busy", "disconnect" or "connect"
//   buttonText     its caption
//   refreshing     a refresh runs
//   selectAuto(), selectRegion(id), connectPressed(), refresh(), clearQuery()
class RegionsViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY listChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY listChanged)
    Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool tilesEnabled READ tilesEnabled NOTIFY buttonChanged)
    Q_PROPERTY(QString buttonKind READ buttonKind NOTIFY buttonChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY buttonChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    explicit RegionsViewModel(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString errorText() const;
    QVariantList rows() const { return m_rows; }
    bool autoSelected() const;
    QString emptyText() const;
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool tilesEnabled() const;
    QString buttonKind() const;
    QString buttonText() const;
    bool refreshing() const { return m_refreshing; }

    Q_INVOKABLE void selectAuto();
    Q_INVOKABLE void selectRegion(qint64 id);
    Q_INVOKABLE void connectPressed();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void clearQuery() { setQuery(QString()); }

signals:
    void listChanged();
    void queryChanged();
    void buttonChanged();
    void refreshingChanged();

protected:
    void attached() override;
    void languageChanged() override;

private:
    void rebuild();
    void rebuildSoon();
    void choose(std::optional<qint64> id);
    void setBusy(bool busy);
    std::optional<qint64> bestRegionId() const;
    QCoro::Task<void> provisionAndConnect(qint64 regionId);
    QCoro::Task<void> runDisconnect();
    QCoro::Task<void> runRefresh();

    bool m_loading = false;
    bool m_hasError = false;
    QString m_error;
    QVariantList m_rows;
    bool m_autoSelected = true;
    QString m_query;
    bool m_busy = false;
    bool m_refreshing = false;
    QString m_buttonKind;
    bool m_tilesEnabled = true;
};

}  // namespace corvane

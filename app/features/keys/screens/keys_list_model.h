#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <utility>

#include "features/keys/models/external_vpn_key.h"

namespace corvane {

// The badge of a protocol: a left-to-right gradient (opaque RGB).
std::pair<QColor, QColor> protocolBadgeColors(VpnKeyProtocol protocol);

// The card subtitle: "VLESS · 203.0.113.5:443".
QString keyCardSubtitle(const ExternalVpnKey &key);

// The stored keys as rows for the list. A new load is applied as the
// smallest change it can find (one row inserted at the top, one row
// removed, rows renamed in place), so the view keeps its delegates and its
// scroll position; anything else resets the model. The list view creates
// delegates only for the rows it shows, so 10,000 keys cost no QML work.
class KeysListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyIdRole = Qt::UserRole + 1,
        NameRole,
        ProtocolLabelRole,
        BadgeLetterRole,
        BadgeStartRole,
        BadgeEndRole,
        SubtitleRole,
    };

    explicit KeysListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_keys.size()); }
    const QList<ExternalVpnKey> &keys() const { return m_keys; }
    // The key with the id, or null.
    const ExternalVpnKey *find(const QString &id) const;

    void setKeys(const QList<ExternalVpnKey> &keys);

signals:
    void countChanged();

private:
    void resetTo(const QList<ExternalVpnKey> &keys);

    QList<ExternalVpnKey> m_keys;
};

}  // namespace corvane

/*
 * Backs the keys list in QML with ExternalVpnKey rows, giving each row roles for the name,
 * protocol label, badge letter and colours, and subtitle. setKeys compares the new list with the
 * current one by id. One inserted key, one removed key or the same ids produce the matching row
 * signals, and anything else causes a full reset. Past that point it emits dataChanged only for
 * rows whose content differs.
 */
#include "features/keys/screens/keys_list_model.h"

namespace corvane {

std::pair<QColor, QColor> protocolBadgeColors(VpnKeyProtocol protocol) {
    switch (protocol) {
        case VpnKeyProtocol::Vless:
            return {QColor(0x6C, 0x63, 0xFF), QColor(0x3A, 0x8E, 0xFF)};
        case VpnKeyProtocol::Vmess:
            return {QColor(0x00, 0xC8, 0x97), QColor(0x00, 0xA0, 0xB0)};
        case VpnKeyProtocol::Trojan:
            return {QColor(0xFF, 0x6B, 0x6B), QColor(0xFF, 0x3B, 0x30)};
        case VpnKeyProtocol::Shadowsocks:
            return {QColor(0xFF, 0xA7, 0x26), QColor(0xFF, 0x70, 0x43)};
    }
    // Only reached for a value outside the four protocols; it shares the Vless colours.
    return {QColor(0x6C, 0x63, 0xFF), QColor(0x3A, 0x8E, 0xFF)};
}

QString keyCardSubtitle(const ExternalVpnKey &key) {
    // For example, a VLESS key on example.org port 443 reads "VLESS · example.org:443".
    return key.protocol.label() + QStringLiteral(" · ") + key.server + QLatin1Char(':') +
           QString::number(key.port);
}

KeysListModel::KeysListModel(QObject *parent) : QAbstractListModel(parent) {}

int KeysListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant KeysListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) {
        return {};
    }
    const ExternalVpnKey &key = m_keys.at(index.row());
    switch (role) {
        case KeyIdRole:
            return key.id;
        case Qt::DisplayRole:
        case NameRole:
            return key.name;
        case ProtocolLabelRole:
            return key.protocol.label();
        case BadgeLetterRole:
            // The first letter of the label, e.g. "V" for both VLESS and VMess.
            return key.protocol.label().left(1);
        case BadgeStartRole:
            return protocolBadgeColors(key.protocol).first;
        case BadgeEndRole:
            return protocolBadgeColors(key.protocol).second;
        case SubtitleRole:
            return keyCardSubtitle(key);
        default:
            return {};
    }
}

QHash<int, QByteArray> KeysListModel::roleNames() const {
    return {
        {KeyIdRole, "keyId"},
        {NameRole, "name"},
        {ProtocolLabelRole, "protocolLabel"},
        {BadgeLetterRole, "badgeLetter"},
        {BadgeStartRole, "badgeStart"},
        {BadgeEndRole, "badgeEnd"},
        {SubtitleRole, "subtitle"},
    };
}

const ExternalVpnKey *KeysListModel::find(const QString &id) const {
    for (const ExternalVpnKey &key : m_keys) {
        if (key.id == id) {
            // The pointer points into m_keys and holds only until the next setKeys.
            return &key;
        }
    }
    return nullptr;
}

void KeysListModel::setKeys(const QList<ExternalVpnKey> &keys) {
    const qsizetype before = m_keys.size();
    // The first row where the ids part.
    qsizetype row = 0;
    // row ends at the length of the common id prefix; e.g. old [a,b,c] and new [a,x,b,c] give row
    // 1.
    while (row < keys.size() && row < before && keys.at(row).id == m_keys.at(row).id) {
        ++row;
    }
    // The ids from `row` on match with the new list shifted by `shift`.
    const auto restMatches = [&](qsizetype shift) {
        for (qsizetype i = row; i < before && i + shift < keys.size(); ++i) {
            // Indices before row are already in the prefix; shift 1 compares old i with new i+1,
            // so [a,b,c] against [a,x,b,c] checks b with b and c with c.
            if (i + shift >= row && keys.at(i + shift).id != m_keys.at(i).id) {
                return false;
            }
        }
        return true;
    };
    // With shift 1 the inserted key is keys[row], the one new id.
    if (keys.size() == before + 1 && restMatches(1)) {
        // One new key (at the top, where adding puts it).
        beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
        m_keys.insert(row, keys.at(row));
        endInsertRows();
        emit countChanged();
    } else if (keys.size() + 1 == before && row < before) {
        bool matches = true;
        for (qsizetype i = row; i < keys.size(); ++i) {
            matches = matches && keys.at(i).id == m_keys.at(i + 1).id;
        }
        if (!matches) {
            resetTo(keys);
            return;
        }
        beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
        m_keys.remove(row);
        endRemoveRows();
        emit countChanged();
    } else if (keys.size() != before || row != before) {
        resetTo(keys);
        return;
    }
    // Same rows now: tell the view only about those whose content changed.
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        // The comparison covers every member, so a rename updates only its own row.
        if (!(m_keys.at(i) == keys.at(i))) {
            m_keys[i] = keys.at(i);
            const QModelIndex at = index(static_cast<int>(i));
            emit dataChanged(at, at);
        }
    }
}

void KeysListModel::resetTo(const QList<ExternalVpnKey> &keys) {
    const qsizetype before = m_keys.size();
    beginResetModel();
    m_keys = keys;
    endResetModel();
    // countChanged fires only when the reset changes the size.
    if (before != m_keys.size()) {
        emit countChanged();
    }
}

}  // namespace corvane

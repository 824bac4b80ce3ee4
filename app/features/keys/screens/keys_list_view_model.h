#pragma once

#include <QCoro/QCoroTask>
#include <exception>

#include "core/container/provider_container.h"
#include "features/keys/models/external_vpn_key.h"
#include "shared/view_models/app_view_model.h"

namespace corvane {

class KeysListModel;

// The key list ("/keys").
//
// For the screen:
//   app          set to App
//   model        the keys, newest first (KeysListModel roles: keyId, name,
//                protocolLabel, badgeLetter, badgeStart, badgeEnd, subtitle)
//   loading      the first load runs (a spinner in place of the list)
//   refreshing   a reload runs while the list shows
//   errorText    "Loading error: …" when the load failed, else empty
//   empty        loaded, no key: the empty state
//   connected    a connection is up: every card offers Disconnect
//   busy         a connect or disconnect runs: the card buttons are off
//   addKey(), refresh(), connectKey(id), disconnect(), renameKey(id),
//   deleteKey(id), copyUri(id)
// Every change to the store is followed by a reload of the key list.
class KeysListViewModel : public corvane::AppViewModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QObject *model READ model CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY keysStateChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY keysStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY keysStateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY keysStateChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY connectionChanged)

public:
    explicit KeysListViewModel(QObject *parent = nullptr);
    ~KeysListViewModel() override;

    QObject *model() const;
    KeysListModel *keys() const { return m_model; }
    bool loading() const { return m_loading; }
    bool refreshing() const { return m_refreshing; }
    QString errorText() const;
    bool empty() const;
    bool connected() const { return m_connected; }
    bool busy() const { return m_vpnBusy || m_connecting; }

    Q_INVOKABLE void addKey();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void connectKey(const QString &id);
    Q_INVOKABLE void disconnect();
    Q_INVOKABLE void renameKey(const QString &id);
    Q_INVOKABLE void deleteKey(const QString &id);
    Q_INVOKABLE void copyUri(const QString &id);

signals:
    void keysStateChanged();
    void connectionChanged();

protected:
    void attached() override;

private:
    void followKeys();
    void followConnection();
    QCoro::Task<void> connectWith(ExternalVpnKey key);
    QCoro::Task<void> runDisconnect();
    QCoro::Task<void> renameDialog(ExternalVpnKey key);
    QCoro::Task<void> confirmDelete(ExternalVpnKey key);

    KeysListModel *m_model = nullptr;
    Subscription m_keysSubscription;
    Subscription m_vpnSubscription;
    bool m_loading = true;
    bool m_refreshing = false;
    bool m_hasValue = false;
    std::exception_ptr m_error;
    bool m_connected = false;
    bool m_vpnBusy = false;
    bool m_connecting = false;
};

}  // namespace corvane

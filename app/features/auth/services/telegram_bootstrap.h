#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <memory>

namespace corvane {

class HttpClient;
class ProviderContainer;
class SecureStore;
struct TelegramLoginLease;

// The identifier of this installation that the Telegram sign-in bootstrap
// sends as "device_id": 32 bytes from the operating system's secure random
// source in URL-safe Base64 with padding (44 characters). Made once and
// stored before it is first sent, so the service sees the same installation
// across restarts; sign-out keeps it.
QString newInstallationId();
// The stored identifier, or a new one that is stored first. A failed write
// fails the call: an identifier that would change with the next start is
// never sent.
QCoro::Task<QString> readOrCreateInstallationId(std::shared_ptr<SecureStore> store);

// POST "/auth/telegram/bootstrap" {"username", "device_id"} through the
// service client. HTTP failures are raised as they come (the tunnel shows
// one general text for every start failure); the answer is read strictly.
QCoro::Task<TelegramLoginLease> requestTelegramLoginLease(std::shared_ptr<HttpClient> client,
                                                          QString username, QString installationId);

// The code screen's bootstrap step: refuses while a VPN connection is up or
// being set up ("VPN already active"), then reads or creates the
// installation id and asks the service for a lease.
QCoro::Task<TelegramLoginLease> bootstrapTelegramLogin(QPointer<ProviderContainer> container,
                                                       QString username);

}  // namespace corvane

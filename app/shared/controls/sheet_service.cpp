/*
 * Queues bottom sheets that view-models await and exposes the one that shows, with its QML source
 * and arguments, to the host. open() wraps each sheet in a shared Pending that watches its owner,
 * queues it, and shows it when no sheet is current. showNext() promotes the front of the queue and
 * counts up m_serial; finish() settles the current sheet and moves on. Pending::settle resolves at
 * most once and turns a null value into no result, so close, dismiss, owner destruction and
 * teardown all end the same awaited OneShot.
 */
#include "shared/controls/sheet_service.h"

#include <QPointer>
#include <algorithm>

#include "core/async/one_shot.h"
#include "core/router/route_page.h"

namespace corvane {

// One opened sheet: its content, who opened it, and the result it awaits.
// The opening coroutine resumes from the event loop, never inside the
// close() that answered it.
struct SheetService::Pending {
    QUrl source;
    QVariantMap arguments;
    QPointer<QObject> owner;
    QMetaObject::Connection ownerWatch;
    OneShot<QVariant> result;

    // The first call wins and later calls return early. Disconnecting stops a later destroyed()
    // from calling ownerGone with this key.
    void settle(const QVariant &value) {
        if (result.isResolved()) {
            return;
        }
        QObject::disconnect(ownerWatch);
        // undefined and null from QML count as no value.
        if (!value.isNull()) {
            result.resolve(value);
        } else {
            result.resolveNone();
        }
    }
};

SheetService::SheetService(QObject *parent) : QObject(parent) {}

// Teardown answers "no result" to the shown sheet and every queued one, so no opener is left
// waiting.
SheetService::~SheetService() {
    if (m_current) {
        m_current->settle(QVariant());
    }
    for (const auto &pending : m_waiting) {
        pending->settle(QVariant());
    }
}

QCoro::Task<std::optional<QVariant>> SheetService::open(QObject *owner, QUrl source,
                                                        QVariantMap arguments) {
    auto pending = std::make_shared<Pending>();
    pending->source = std::move(source);
    pending->arguments = std::move(arguments);
    pending->owner = owner;
    // A sheet without an owner is never shown; it resolves with no result at once.
    if (owner == nullptr) {
        pending->settle(QVariant());
    } else {
        // The raw pointer is only a lookup key, so the connection does not keep the Pending alive;
        // with this as the context, the connection is dropped with the service.
        const Pending *key = pending.get();
        pending->ownerWatch =
            connect(owner, &QObject::destroyed, this, [this, key] { ownerGone(key); });
        m_waiting.push_back(pending);
        if (!m_current) {
            showNext();
        }
    }
    // The service may be gone when this resumes; the awaiter holds the result.
    co_return co_await pending->result.wait();
}

QCoro::Task<std::optional<QVariant>> SheetService::open(QObject *owner, QUrl source) {
    return open(owner, std::move(source), QVariantMap());
}

// moduleFileUrl turns the module path into the URL that the host loads.
QCoro::Task<std::optional<QVariant>> SheetService::open(QObject *owner, const QString &moduleFile,
                                                        QVariantMap arguments) {
    return open(owner, moduleFileUrl(moduleFile), std::move(arguments));
}

QCoro::Task<std::optional<QVariant>> SheetService::open(QObject *owner, const QString &moduleFile) {
    return open(owner, moduleFileUrl(moduleFile), QVariantMap());
}

// A shown sheet is closed so that the next one appears; a queued one is only removed and answered
// "no result", with no currentChanged.
void SheetService::ownerGone(const Pending *pending) {
    if (m_current.get() == pending) {
        finish(QVariant());
        return;
    }
    const auto found = std::find_if(m_waiting.begin(), m_waiting.end(),
                                    [pending](const auto &item) { return item.get() == pending; });
    if (found != m_waiting.end()) {
        const std::shared_ptr<Pending> gone = *found;
        m_waiting.erase(found);
        gone->settle(QVariant());
    }
}

// A close for an earlier sheet carries its old serial and is ignored: serial 4 arriving while
// sheet 5 shows does nothing.
void SheetService::close(int serial, const QVariant &result) {
    if (m_current && serial == m_serial) {
        finish(result);
    }
}

void SheetService::dismiss(int serial) {
    if (m_current && serial == m_serial) {
        finish(QVariant());
    }
}

void SheetService::finish(const QVariant &result) {
    const std::shared_ptr<Pending> done = std::move(m_current);
    m_current.reset();
    done->settle(result);
    showNext();
}

// currentChanged fires even when the queue is empty, so the host closes the sheet that just
// finished.
void SheetService::showNext() {
    if (!m_waiting.empty()) {
        m_current = m_waiting.front();
        m_waiting.pop_front();
        ++m_serial;
    }
    emit currentChanged();
}

QUrl SheetService::source() const {
    return m_current ? m_current->source : QUrl();
}

QVariantMap SheetService::arguments() const {
    return m_current ? m_current->arguments : QVariantMap();
}

const Provider<std::shared_ptr<SheetService>> sheetServiceProvider{
    QStringLiteral("sheetServiceProvider"), [](Ref) { return std::make_shared<SheetService>(); }};

}  // namespace corvane

#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "core/container/provider_container.h"

namespace corvane {

// Shows one provider to QML (or to a view-model) as plain properties.
//
//   auto *me = ProviderWatcher::watch(container, meProvider, this,
//                                     [](const UserModel &user) { return user.toVariantMap(); });
//   // QML: me.loading, me.hasValue, me.hasError, me.errorText, me.value; onChanged
//
// An AsyncProvider maps its AsyncValue (loading keeps the previous value, and
// so does an error: hasError and hasValue may both be true); any
// other provider is never loading and has a value, or an error when its build
// threw. value is the converted value (QVariant::fromValue by default). The
// watcher keeps an auto-dispose provider alive while it exists.
class ProviderWatcher : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariant value READ value NOTIFY changed)

public:
    struct Snapshot {
        bool loading = false;
        bool hasValue = false;
        bool hasError = false;
        QString errorText;
        QVariant value;
    };

    template <class P, class Convert>
    static ProviderWatcher *watch(ProviderContainer &container, const P &provider, QObject *parent,
                                  Convert convert);
    template <class P>
    static ProviderWatcher *watch(ProviderContainer &container, const P &provider,
                                  QObject *parent = nullptr) {
        return watch(container, provider, parent,
                     [](const auto &value) { return QVariant::fromValue(value); });
    }

    bool loading() const { return m_snapshot.loading; }
    bool hasValue() const { return m_snapshot.hasValue; }
    bool hasError() const { return m_snapshot.hasError; }
    QString errorText() const { return m_snapshot.errorText; }
    QVariant value() const { return m_snapshot.value; }

signals:
    void changed();

private:
    ProviderWatcher(std::function<Snapshot()> read, QObject *parent);
    void refresh();

    std::function<Snapshot()> m_read;
    Snapshot m_snapshot;
    Subscription m_subscription;
};

template <class P, class Convert>
ProviderWatcher *ProviderWatcher::watch(ProviderContainer &container, const P &provider,
                                        QObject *parent, Convert convert) {
    QPointer<ProviderContainer> guard(&container);
    auto read = [guard, provider, convert]() -> Snapshot {
        Snapshot snapshot;
        if (!guard) {
            return snapshot;
        }
        try {
            const auto current = guard->read(provider);
            if constexpr (detail::IsAsyncValue<std::remove_cvref_t<decltype(current)>>::value) {
                snapshot.loading = current.isLoading();
                snapshot.hasError = current.hasError();
                snapshot.errorText = current.errorText();
                if (const auto *data = current.valueOrNull()) {
                    snapshot.hasValue = true;
                    snapshot.value = convert(*data);
                }
            } else {
                snapshot.hasValue = true;
                snapshot.value = convert(current);
            }
        } catch (const std::exception &error) {
            snapshot.hasError = true;
            snapshot.errorText = errorDisplayText(error);
        } catch (...) {
            snapshot.hasError = true;
            snapshot.errorText = errorDisplayText(std::current_exception());
        }
        return snapshot;
    };
    auto *watcher = new ProviderWatcher(std::move(read), parent);
    QPointer<ProviderWatcher> self(watcher);
    watcher->m_subscription = container.listenChanges(provider, [self] {
        if (self) {
            self->refresh();
        }
    });
    watcher->m_snapshot = watcher->m_read();
    return watcher;
}

}  // namespace corvane

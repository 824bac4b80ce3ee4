#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "core/container/provider_container.h"

namespace corvane {

// One message of the snack bar host.
struct SnackBarMessage {
    enum class Kind { Neutral, Failure, Success, Information };

    SnackBarMessage(QString messageText = QString(), Kind messageKind = Kind::Neutral,
                    int duration = 4000)
        : text(std::move(messageText)), kind(messageKind), durationMs(duration) {}

    QString text;  // shown as plain text
    Kind kind = Kind::Neutral;
    int durationMs = 4000;
    bool closable = false;  // a close icon
    // One action at most: its label and what it does.
    QString actionLabel;
    std::function<void()> action;
};

// The queue behind the window's one snack bar host. View-models post
// messages here (through snackBarServiceProvider) without knowing QML; the
// host (SnackBarHost.qml, above every page) shows `current*` and calls
// dismiss() or triggerAction(). One message shows at a time, each for its
// duration, the next after it; failures are red, successes green,
// information blue.
class SnackBarService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showing READ isShowing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    // "neutral", "failure", "success" or "information".
    Q_PROPERTY(QString kind READ kindName NOTIFY currentChanged)
    Q_PROPERTY(bool closable READ isClosable NOTIFY currentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)
    // Counts up with every message shown, so the host can restart its
    // entrance even when two equal texts follow each other.
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)

public:
    explicit SnackBarService(QObject *parent = nullptr);
    ~SnackBarService() override;

    // Queues a message; it shows when those before it are done.
    void post(SnackBarMessage message);
    // Hides the current message at once (if any) and shows this one next.
    void replace(SnackBarMessage message);
    void failure(const QString &text) { post({text, SnackBarMessage::Kind::Failure}); }
    void success(const QString &text) { post({text, SnackBarMessage::Kind::Success}); }
    void information(const QString &text) { post({text, SnackBarMessage::Kind::Information}); }

    bool isShowing() const { return m_current != nullptr; }
    QString text() const;
    QString kindName() const;
    bool isClosable() const;
    QString actionLabel() const;
    int serial() const { return m_serial; }
    // Messages waiting behind the current one.
    int queued() const { return static_cast<int>(m_queue.size()); }

    // Hides the current message (its time ran out, the close icon, Escape).
    Q_INVOKABLE void dismiss();
    // Hides the current message and drops every waiting one (a new attempt
    // makes the messages of the last one stale).
    Q_INVOKABLE void clear();
    // Runs the current message's action, then hides it.
    Q_INVOKABLE void triggerAction();

signals:
    void currentChanged();

private:
    void showNext();

    std::deque<SnackBarMessage> m_queue;
    std::unique_ptr<SnackBarMessage> m_current;
    QTimer m_timer;
    int m_serial = 0;
};

extern const Provider<std::shared_ptr<SnackBarService>> snackBarServiceProvider;

}  // namespace corvane

#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <memory>
#include <optional>

#include "core/container/provider_container.h"

namespace corvane {

// How a dialog ended.
enum class DialogAnswer {
    Accepted,   // the confirming button
    Dismissed,  // the other button, Escape or a click outside
    Gone,       // the screen that asked was closed first
};

// The questions a view-model asks the user and awaits, without knowing QML:
//
//   const DialogAnswer answer = co_await dialogs->confirm(this, request);
//
// One dialog shows at a time (DialogHost.qml above every page draws the
// current one and calls accept()/dismiss()); later ones wait their turn. The
// `owner` is the asking view-model: when it is destroyed its dialogs close
// and answer Gone, so a late step never acts on the page beneath.
class DialogService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showing READ isShowing NOTIFY currentChanged)
    // "confirm" or "prompt".
    Q_PROPERTY(QString kind READ kind NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(QString acceptLabel READ acceptLabel NOTIFY currentChanged)
    Q_PROPERTY(QString dismissLabel READ dismissLabel NOTIFY currentChanged)
    // The accepting button does something that cannot be undone (red).
    Q_PROPERTY(bool destructive READ isDestructive NOTIFY currentChanged)
    // A prompt's field: its label and the text it starts with.
    Q_PROPERTY(QString fieldLabel READ fieldLabel NOTIFY currentChanged)
    Q_PROPERTY(QString initialText READ initialText NOTIFY currentChanged)
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)

public:
    struct Request {
        QString title;
        QString text;
        QString acceptLabel;
        QString dismissLabel;
        bool destructive = false;
        // Prompts only.
        QString fieldLabel;
        QString initialText;
    };
    // The answer of a prompt: the text when accepted.
    struct PromptAnswer {
        DialogAnswer answer = DialogAnswer::Dismissed;
        QString text;
    };
    struct Pending;

    explicit DialogService(QObject *parent = nullptr);
    ~DialogService() override;

    QCoro::Task<DialogAnswer> confirm(QObject *owner, Request request);
    QCoro::Task<PromptAnswer> prompt(QObject *owner, Request request);

    bool isShowing() const;
    QString kind() const;
    QString title() const;
    QString text() const;
    QString acceptLabel() const;
    QString dismissLabel() const;
    bool isDestructive() const;
    QString fieldLabel() const;
    QString initialText() const;
    int serial() const { return m_serial; }

    // Answers the dialog that is shown; `text` is a prompt's field. A call
    // for a dialog that is no longer shown (serial differs) does nothing.
    Q_INVOKABLE void accept(int serial, const QString &text = QString());
    Q_INVOKABLE void dismiss(int serial);

signals:
    void currentChanged();

private:
    QCoro::Task<PromptAnswer> ask(QObject *owner, Request request, bool isPrompt);
    void finish(DialogAnswer answer, const QString &text);
    void showNext();
    void ownerGone(const Pending *pending);

    std::deque<std::shared_ptr<Pending>> m_waiting;
    std::shared_ptr<Pending> m_current;
    int m_serial = 0;
};

extern const Provider<std::shared_ptr<DialogService>> dialogServiceProvider;

}  // namespace corvane

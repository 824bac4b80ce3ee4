/*
 * Queues the confirm and prompt questions that view-models await, shows them one at a time to QML
 * through read-only properties, and turns the host's accept or dismiss into the awaited answer.
 * ask() wraps each request in a shared Pending that watches its owner's destruction, appends it to
 * m_waiting, and shows it at once when nothing else is current. showNext() moves the front of the
 * queue into m_current and counts up m_serial; finish() settles the current dialog and moves on.
 * Every answer passes through Pending::settle, which resolves at most once, so a click, the
 * owner's death and the service's teardown cannot answer the same dialog twice.
 */
#include "shared/controls/dialog_service.h"

#include <algorithm>

#include "core/async/one_shot.h"

namespace corvane {

// One asked dialog: what to show, who asked, and the answer it awaits. The
// asking coroutine resumes from the event loop, never inside the click that
// answered it.
struct DialogService::Pending {
    Request request;
    bool isPrompt = false;
    QPointer<QObject> owner;
    QMetaObject::Connection ownerWatch;
    OneShot<PromptAnswer> answer;

    // The first of click, owner destruction or teardown wins, and later calls return early.
    // Disconnecting the watch stops a later destroyed() from reaching ownerGone with this key.
    // Text passed with Dismissed or Gone is dropped, so only an accepted prompt carries text.
    void settle(DialogAnswer kind, const QString &text) {
        if (answer.isResolved()) {
            return;
        }
        QObject::disconnect(ownerWatch);
        answer.resolve(PromptAnswer{kind, kind == DialogAnswer::Accepted ? text : QString()});
    }
};

DialogService::DialogService(QObject *parent) : QObject(parent) {}

// Answers Gone to the shown dialog and every queued one, so no awaiting coroutine is left waiting
// when the service goes; no currentChanged is emitted here.
DialogService::~DialogService() {
    if (m_current) {
        m_current->settle(DialogAnswer::Gone, QString());
    }
    for (const auto &pending : m_waiting) {
        pending->settle(DialogAnswer::Gone, QString());
    }
}

// Uses the same queue as prompt and keeps only the kind of answer.
QCoro::Task<DialogAnswer> DialogService::confirm(QObject *owner, Request request) {
    const PromptAnswer answer = co_await ask(owner, std::move(request), false);
    co_return answer.answer;
}

QCoro::Task<DialogService::PromptAnswer> DialogService::prompt(QObject *owner, Request request) {
    return ask(owner, std::move(request), true);
}

QCoro::Task<DialogService::PromptAnswer> DialogService::ask(QObject *owner, Request request,
                                                            bool isPrompt) {
    // Shared ownership lets both the queue and this coroutine frame hold the Pending; the frame's
    // copy keeps the OneShot alive after the service drops it.
    auto pending = std::make_shared<Pending>();
    pending->request = std::move(request);
    pending->isPrompt = isPrompt;
    pending->owner = owner;
    // Without an owner the request is never queued or shown; it settles Gone at once.
    if (owner == nullptr) {
        pending->settle(DialogAnswer::Gone, QString());
    } else {
        // The raw pointer is captured instead of the shared_ptr, so the connection does not keep
        // the Pending alive; it serves only as a lookup key in ownerGone. With this as the
        // context, the connection ends with the service.
        const Pending *key = pending.get();
        pending->ownerWatch =
            connect(owner, &QObject::destroyed, this, [this, key] { ownerGone(key); });
        m_waiting.push_back(pending);
        // When a dialog already shows, the new one waits, and finish() will show it later.
        if (!m_current) {
            showNext();
        }
    }
    const std::optional<PromptAnswer> answer = co_await pending->answer.wait();
    if (answer) {
        co_return *answer;
    }
    // Every path settles with an answer; none would mean nobody is left to ask.
    PromptAnswer gone;
    gone.answer = DialogAnswer::Gone;
    co_return gone;
}

// A shown dialog is finished so that the next one appears; a queued one is only removed and
// answered Gone, with no currentChanged, because what shows has not changed.
void DialogService::ownerGone(const Pending *pending) {
    if (m_current.get() == pending) {
        finish(DialogAnswer::Gone, QString());
        return;
    }
    const auto found = std::find_if(m_waiting.begin(), m_waiting.end(),
                                    [pending](const auto &item) { return item.get() == pending; });
    if (found != m_waiting.end()) {
        const std::shared_ptr<Pending> gone = *found;
        m_waiting.erase(found);
        gone->settle(DialogAnswer::Gone, QString());
    }
}

// The host passes the serial it read when the dialog appeared: if dialog 3 shows and a late click
// carries 2, the check fails and nothing happens.
void DialogService::accept(int serial, const QString &text) {
    if (m_current && serial == m_serial) {
        finish(DialogAnswer::Accepted, text);
    }
}

void DialogService::dismiss(int serial) {
    if (m_current && serial == m_serial) {
        finish(DialogAnswer::Dismissed, QString());
    }
}

void DialogService::finish(DialogAnswer answer, const QString &text) {
    // The current dialog is taken out before it is settled, so anything reached from settle no
    // longer finds it shown.
    const std::shared_ptr<Pending> done = std::move(m_current);
    m_current.reset();
    done->settle(answer, text);
    showNext();
}

// currentChanged fires even when the queue is empty, so the host hides the dialog that just
// finished.
void DialogService::showNext() {
    if (!m_waiting.empty()) {
        m_current = m_waiting.front();
        m_waiting.pop_front();
        ++m_serial;
    }
    emit currentChanged();
}

bool DialogService::isShowing() const {
    return m_current != nullptr;
}

// With nothing shown, it reports "confirm".
QString DialogService::kind() const {
    return m_current && m_current->isPrompt ? QStringLiteral("prompt") : QStringLiteral("confirm");
}

QString DialogService::title() const {
    return m_current ? m_current->request.title : QString();
}

QString DialogService::text() const {
    return m_current ? m_current->request.text : QString();
}

QString DialogService::acceptLabel() const {
    return m_current ? m_current->request.acceptLabel : QString();
}

QString DialogService::dismissLabel() const {
    return m_current ? m_current->request.dismissLabel : QString();
}

bool DialogService::isDestructive() const {
    return m_current && m_current->request.destructive;
}

QString DialogService::fieldLabel() const {
    return m_current ? m_current->request.fieldLabel : QString();
}

QString DialogService::initialText() const {
    return m_current ? m_current->request.initialText : QString();
}

const Provider<std::shared_ptr<DialogService>> dialogServiceProvider{
    QStringLiteral("dialogServiceProvider"), [](Ref) { return std::make_shared<DialogService>(); }};

}  // namespace corvane

/*
 * Keeps a first-in, first-out queue of snack bar messages, with at most one current message shown
 * at a time. post() adds to the back and replace() adds to the front. showNext() moves the front
 * message into m_current, raises the serial, starts the single-shot timer with the message's
 * duration and emits currentChanged. When the timer runs out it calls dismiss(), which drops the
 * current message and calls showNext() again, so each message leads into the next. The getters
 * report the current message, or an empty or "neutral" value when nothing is shown.
 */
#include "shared/controls/snack_bar_service.h"

#include <algorithm>

namespace corvane {

SnackBarService::SnackBarService(QObject *parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    // Each timeout calls dismiss(), which ends the current message and shows the next queued one.
    connect(&m_timer, &QTimer::timeout, this, &SnackBarService::dismiss);
}

SnackBarService::~SnackBarService() = default;

void SnackBarService::post(SnackBarMessage message) {
    m_queue.push_back(std::move(message));
    if (!m_current) {
        showNext();
    }
}

void SnackBarService::replace(SnackBarMessage message) {
    // The message goes to the front, and dismiss() itself calls showNext(), so this message is the
    // very next one shown either way.
    m_queue.push_front(std::move(message));
    if (m_current) {
        dismiss();
    } else {
        showNext();
    }
}

QString SnackBarService::text() const {
    return m_current ? m_current->text : QString();
}

QString SnackBarService::kindName() const {
    if (!m_current) {
        return QStringLiteral("neutral");
    }
    switch (m_current->kind) {
        case SnackBarMessage::Kind::Failure:
            return QStringLiteral("failure");
        case SnackBarMessage::Kind::Success:
            return QStringLiteral("success");
        case SnackBarMessage::Kind::Information:
            return QStringLiteral("information");
        case SnackBarMessage::Kind::Neutral:
            break;
    }
    // Neutral breaks out of the switch to this shared default.
    return QStringLiteral("neutral");
}

bool SnackBarService::isClosable() const {
    return m_current && m_current->closable;
}

QString SnackBarService::actionLabel() const {
    return m_current ? m_current->actionLabel : QString();
}

void SnackBarService::dismiss() {
    if (!m_current) {
        return;
    }
    m_timer.stop();
    m_current.reset();
    showNext();
}

void SnackBarService::clear() {
    // The queue is emptied first, so the showNext() inside dismiss() finds nothing and only emits
    // currentChanged; if nothing is showing, dismiss() returns early and no signal fires.
    m_queue.clear();
    dismiss();
}

void SnackBarService::triggerAction() {
    if (!m_current) {
        return;
    }
    // Taken out first: the action may post the next message.
    const std::function<void()> action = std::move(m_current->action);
    dismiss();
    if (action) {
        action();
    }
}

void SnackBarService::showNext() {
    if (!m_queue.empty()) {
        m_current = std::make_unique<SnackBarMessage>(std::move(m_queue.front()));
        m_queue.pop_front();
        ++m_serial;
        // Zero or negative durations become 1 ms; for example, a durationMs of 0 or -5 starts a 1
        // ms timer, so the message is dismissed almost at once.
        m_timer.start(std::max(m_current->durationMs, 1));
    }
    // This also fires when the queue was empty: that is how dismissing the last message tells the
    // host the bar is now empty.
    emit currentChanged();
}

// The factory ignores its Ref argument and builds a service with no QObject parent.
const Provider<std::shared_ptr<SnackBarService>> snackBarServiceProvider{
    QStringLiteral("snackBarServiceProvider"),
    [](Ref) { return std::make_shared<SnackBarService>(); }};

}  // namespace corvane

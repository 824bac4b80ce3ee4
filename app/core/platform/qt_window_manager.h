/*
 * Declares the WindowManager that runs on a QQuickWindow. It overrides every interface operation,
 * watches the window through an event filter for close and minimise events, and uses a private
 * helper that flips one window-state flag at a time.
 */
#pragma once

#include <QPointer>

#include "core/platform/window_manager.h"

class QQuickWindow;

namespace corvane {

// Window management on a QQuickWindow.
class QtWindowManager final : public WindowManager {
    Q_OBJECT

public:
    explicit QtWindowManager(QQuickWindow *window, QObject *parent = nullptr);

    QCoro::Task<void> ensureInitialized() override;
    QCoro::Task<void> waitUntilReadyToShow() override;
    void setTitleBarStyleNormal() override;
    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;
    bool isMaximized() const override;
    void unmaximize() override;
    bool isMinimized() const override;
    void restore() override;
    void setSize(QSize size) override;
    void center() override;
    void setMinimumSize(QSize size) override;
    void setBackgroundColor(QColor color) override;
    void setSkipTaskbar(bool skip) override;
    void setTitle(const QString &title) override;
    void show() override;
    void hide() override;
    void focus() override;
    bool isVisible() const override;
    void setPreventClose(bool prevent) override;
    void destroy() override;

protected:
    // The constructor installs this filter on the window. While prevent-close is on, a close is
    // consumed here and reported instead.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setState(Qt::WindowState state, bool on);

    // Becomes null when the window is destroyed, and every method checks it before touching the
    // window.
    QPointer<QQuickWindow> m_window;
    // Only eventFilter reads this flag; destroy() resets it before its own close.
    bool m_preventClose = false;
};

}  // namespace corvane

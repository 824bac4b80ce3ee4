#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QSize>
#include <QString>

namespace corvane {

// The operations the application needs on its one top-level window. Sizes are
// logical pixels; the implementation applies the display's scale factor.
//
// With prevent-close on, a close request (title-bar button, Alt+F4, system
// menu) is not carried out but reported through closeRequested(). Minimising
// is reported through minimized().
class WindowManager : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~WindowManager() override = default;

    virtual QCoro::Task<void> ensureInitialized() = 0;
    // Completes once the window can be shown (its content is loaded).
    virtual QCoro::Task<void> waitUntilReadyToShow() = 0;

    // The normal system title bar with its window buttons.
    virtual void setTitleBarStyleNormal() = 0;
    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual bool isMaximized() const = 0;
    virtual void unmaximize() = 0;
    virtual bool isMinimized() const = 0;
    virtual void restore() = 0;
    virtual void setSize(QSize size) = 0;
    // Centres on the display that holds the mouse pointer (the primary one
    // when none does).
    virtual void center() = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setBackgroundColor(QColor color) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void focus() = 0;
    virtual bool isVisible() const = 0;
    virtual void setPreventClose(bool prevent) = 0;
    // Closes the window for good; the host then ends the process.
    virtual void destroy() = 0;

signals:
    void closeRequested();
    void minimized();
};

}  // namespace corvane

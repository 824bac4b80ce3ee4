#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace corvane {

// One entry of the tray's context menu. Every entry carries the identifier
// the tray reports back when it is clicked.
struct TrayMenuItem {
    enum class Kind { Normal, Separator };

    int id = 0;
    QString key;  // empty for a separator
    QString label;
    Kind kind = Kind::Normal;
    bool enabled = true;

    bool operator==(const TrayMenuItem &other) const = default;
};

// Hands out menu item identifiers, counting up from 1024.
class TrayMenuIds {
public:
    int next() { return m_next++; }

private:
    int m_next = 1024;
};

// The notification-area icon with its context menu. Every setter raises an
// AppError when the platform refuses it.
class TrayService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~TrayService() override = default;

    virtual void setIcon(const QString &absolutePath) = 0;
    virtual void setToolTip(const QString &toolTip) = 0;
    virtual void setContextMenu(const QList<TrayMenuItem> &items) = 0;
    // The menu installed last (empty before the first one).
    virtual QList<TrayMenuItem> contextMenu() const = 0;
    virtual void popUpContextMenu() = 0;
    // Removes the icon and its menu.
    virtual void destroy() = 0;

signals:
    void leftMouseDown();
    void rightMouseDown();
    void menuItemClicked(int id);
};

}  // namespace corvane

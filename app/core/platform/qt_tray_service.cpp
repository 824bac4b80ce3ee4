/*
 * Adapts a QSystemTrayIcon to TrayService. It uses the icon it is given, or creates and owns one.
 * It turns activations into leftMouseDown and rightMouseDown. It builds a menu whose actions emit
 * menuItemClicked with each item's id. destroy hides the icon and deletes it only when owned.
 */
#include "core/platform/qt_tray_service.h"

#include <QCursor>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include "core/errors/errors.h"

namespace corvane {

QtTrayService::QtTrayService(QSystemTrayIcon *icon, QObject *parent)
    : TrayService(parent), m_icon(icon) {
    // m_ownsIcon decides whether destroy deletes the icon. An icon passed in is only hidden.
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        m_ownsIcon = true;
    }
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only Trigger and Context are mapped; a double or middle click emits nothing.
                if (reason == QSystemTrayIcon::Trigger) {
                    emit leftMouseDown();
                } else if (reason == QSystemTrayIcon::Context) {
                    emit rightMouseDown();
                }
            });
}

QtTrayService::~QtTrayService() {
    destroy();
}

// Every setter goes through this, so after the icon has been deleted they throw instead of
// touching it.
QSystemTrayIcon *QtTrayService::icon() {
    if (!m_icon) {
        throw StateError(QStringLiteral("The tray icon was removed"));
    }
    return m_icon;
}

void QtTrayService::setIcon(const QString &absolutePath) {
    QIcon picture(absolutePath);
    // The path must be a regular file, and the icon must report at least one size. The icon is
    // shown only after a readable picture is set.
    if (!QFileInfo(absolutePath).isFile() || picture.availableSizes().isEmpty()) {
        throw FileSystemError(QStringLiteral("Cannot read the tray icon"), absolutePath);
    }
    QSystemTrayIcon *tray = icon();
    tray->setIcon(picture);
    tray->show();
}

void QtTrayService::setToolTip(const QString &toolTip) {
    icon()->setToolTip(toolTip);
}

void QtTrayService::setContextMenu(const QList<TrayMenuItem> &items) {
    // Called only so that a removed icon throws before any menu is built.
    icon();
    auto menu = std::make_unique<QMenu>();
    for (const TrayMenuItem &item : items) {
        if (item.kind == TrayMenuItem::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item.label);
        action->setEnabled(item.enabled);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { emit menuItemClicked(id); });
    }
    // The menu replaces the previous one, whose actions and connections go with it. It is never
    // attached to the icon, so it appears only through popUpContextMenu.
    m_menu = std::move(menu);
    m_items = items;
}

void QtTrayService::popUpContextMenu() {
    // Does nothing before the first setContextMenu or after destroy.
    if (m_menu) {
        m_menu->popup(QCursor::pos());
    }
}

void QtTrayService::destroy() {
    m_menu.reset();
    m_items.clear();
    if (m_icon) {
        m_icon->hide();
        if (m_ownsIcon) {
            delete m_icon.data();
        }
    }
}

}  // namespace corvane

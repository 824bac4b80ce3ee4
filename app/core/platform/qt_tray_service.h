#pragma once

#include <QPointer>
#include <memory>

#include "core/platform/tray_service.h"

class QMenu;
class QSystemTrayIcon;

namespace corvane {

// The tray on QSystemTrayIcon; the context menu is a QMenu popped up on a
// right click (the icon has no menu of its own, so the click reaches us).
class QtTrayService final : public TrayService {
    Q_OBJECT

public:
    // Uses icon when given (the host's), otherwise creates one.
    explicit QtTrayService(QSystemTrayIcon *icon = nullptr, QObject *parent = nullptr);
    ~QtTrayService() override;

    void setIcon(const QString &absolutePath) override;
    void setToolTip(const QString &toolTip) override;
    void setContextMenu(const QList<TrayMenuItem> &items) override;
    QList<TrayMenuItem> contextMenu() const override { return m_items; }
    void popUpContextMenu() override;
    void destroy() override;

    // The installed menu, for inspection.
    QMenu *menu() const { return m_menu.get(); }

private:
    QSystemTrayIcon *icon();

    QPointer<QSystemTrayIcon> m_icon;
    bool m_ownsIcon = false;
    std::unique_ptr<QMenu> m_menu;
    QList<TrayMenuItem> m_items;
};

}  // namespace corvane

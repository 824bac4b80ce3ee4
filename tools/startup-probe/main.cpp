/*
 * Opens a 480×820 QQuickView, installs the startup trace on it before any content exists, then
 * builds a tiny inline QML scene (a dark rectangle with centred text), shows it and runs the event
 * loop. Exits 1 when the component does not create a QQuickItem.
 */
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include "startup_trace.h"

int main(int argc, char *argv[]) {
    QGuiApplication application(argc, argv);
    QQuickView window;
    window.setTitle(QStringLiteral("startup probe"));
    window.setGeometry(10, 10, 480, 820);
    corvane::host::installStartupTrace(&window);

    QQmlComponent component(window.engine());
    component.setData(
        "import QtQuick\n"
        "Rectangle { color: \"#0d0d14\"\n"
        "  Text { anchors.centerIn: parent; text: \"Corvane VPN\"; color: \"white\" } }\n",
        QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (root == nullptr) {
        return 1;
    }
    window.setContent(QUrl(), &component, root);
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.show();
    return QGuiApplication::exec();
}

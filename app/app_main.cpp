#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>

#include "app_entry.h"

extern "C" Q_DECL_EXPORT int corvane_app_main(CorvaneHostContext *context) {
    if (context == nullptr || context->window == nullptr) {
        return 1;
    }
    QQuickView *view = context->window;
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl(QStringLiteral("qrc:/Corvane/Main.qml")));
    if (view->status() != QQuickView::Ready) {
        for (const auto &error : view->errors()) {
            qWarning().noquote() << error.toString();
        }
        return 1;
    }
    return 0;
}

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QQmlEngine>
#include <QQuickView>
#include <cstdio>

#include "app_entry.h"

namespace {

QString applicationLibraryPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app"));
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane VPN"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    QQuickView window;
    window.setTitle(QStringLiteral("Corvane VPN"));
    window.resize(480, 820);
    window.setPosition(10, 10);

    QLibrary library(applicationLibraryPath());
    if (!library.load()) {
        std::fprintf(stderr, "Cannot load the application library: %s\n",
                     qPrintable(library.errorString()));
        return 1;
    }
    const auto entry = reinterpret_cast<CorvaneAppEntry>(library.resolve(kCorvaneAppEntryName));
    if (entry == nullptr) {
        std::fprintf(stderr, "The application library has no entry point\n");
        return 1;
    }

    CorvaneHostContext context;
    context.window = &window;
    context.engine = window.engine();
    context.arguments = QCoreApplication::arguments();
    if (entry(&context) != 0) {
        return 1;
    }
    QObject::connect(window.engine(), &QQmlEngine::quit, &application, &QCoreApplication::quit);
    window.show();
    return QApplication::exec();
}

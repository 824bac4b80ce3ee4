// Writes KEY=VALUE pairs into the application's own secure store (the
// encrypted file in the per-user data folder, its key in the system
// keychain), so that scripts/bench-startup.sh can start corvane_vpn as a
// returning, signed-in user inside a throw-away keyring.
//
// Usage: startup_seed KEY=VALUE...
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "core/errors/errors.h"
#include "core/storage/encrypted_file_store.h"
#include "core/storage/keychain_key_source.h"
#include "corvane_product.h"

namespace {

QCoro::Task<void> seed(QStringList pairs, int *exitCode) {
    try {
        auto store = std::make_shared<corvane::EncryptedFileStore>(
            corvane::EncryptedFileStore::defaultFilePath(),
            std::make_shared<corvane::KeychainKeySource>());
        for (const QString &pair : pairs) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            co_await store->write(pair.left(equals), pair.mid(equals + 1));
        }
        *exitCode = 0;
    } catch (const corvane::AppError &error) {
        std::fprintf(stderr, "startup_seed: %s\n", qPrintable(error.displayText()));
    }
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    // The same names as corvane_vpn, so the same store file.
    QCoreApplication::setApplicationName(QStringLiteral(CORVANE_PRODUCT_NAME));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QStringList pairs = application.arguments().mid(1);
    for (const QString &pair : pairs) {
        if (pair.indexOf(QLatin1Char('=')) <= 0) {
            std::fprintf(stderr, "usage: startup_seed KEY=VALUE...\n");
            return 64;
        }
    }
    int exitCode = 1;
    QTimer::singleShot(0, &application,
                       [&] { QCoro::connect(seed(pairs, &exitCode), &application, [] {}); });
    application.exec();
    return exitCode;
}

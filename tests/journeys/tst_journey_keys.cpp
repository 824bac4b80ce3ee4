// Imported keys in the real window: a pasted link is saved, listed,
// connected through the stand-in core, disconnected and deleted, after
// which the controller has nothing to reconnect; a QR picture read on the
// scan screen fills the add screen's link field; the sharing screen shows a
// QR picture of the service's access link.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include "app.h"
#include "core/container/provider_container.h"
#include "core/router/router.h"
#include "features/qr/services/qr_codec.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/await_task.h"
#include "fixtures/journey.h"
#include "fixtures/service_fake_fixture.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// The link that is pasted and QR-encoded below; the saved card is expected to show the name after
// its '#'.
const QString kTrojan = QStringLiteral("trojan://secret@trojan.example:8443?security=tls#Office");

// Fetched from the application's container on every call; the waits below poll the tunnel state
// through it.
VpnNotifier *controller(Journey &journey) {
    return journey.app()->container()->notifier(vpnNotifierProvider);
}

}  // namespace

class JourneyKeysTest : public QObject {
    Q_OBJECT

private slots:
    void pastedKeyConnectsAndIsForgottenWhenDeleted();
    void scannedPictureFillsTheLinkField();
    void sharingShowsTheAccessAsAQrCode();
};

void JourneyKeysTest::pastedKeyConnectsAndIsForgottenWhenDeleted() {
    Journey journey;
    JOURNEY_VERIFY(journey, journey.signInAsDemo());
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    // Reached through the router rather than by a click.
    journey.router()->go(QStringLiteral("/keys"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys")));
    // The empty list shows no key exists yet, which the final empty check and the reconnect check
    // rely on.
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("keysEmpty")) != nullptr);

    // Add: paste, save, back on the list with the new card.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("keysAddFirst")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys/add")));
    // The clipboard text is padded with spaces and a newline. The preview appearing after the
    // paste shows the link is still recognised.
    QGuiApplication::clipboard()->setText(QStringLiteral("  ") + kTrojan + QStringLiteral("\n"));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("addKeyPaste")) != nullptr);
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("addKeyPaste")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("addKeyPreview")) != nullptr);
    // Saving returns to /keys, where the one card's name is checked.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("addKeySave")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys")));
    QQuickItem *name = journey.waitForVisible(QStringLiteral("keyCardName"));
    JOURNEY_VERIFY(journey, name != nullptr);
    QCOMPARE(name->property("text").toString(), QStringLiteral("Office"));

    // Connect with the card's button: the tunnel comes up, home shows.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("keyCardConnect")));
    // Waits on the controller itself, not on a badge. The move to home is checked only once the
    // tunnel is up.
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return controller(journey)->state().isConnected(); },
                                     QStringLiteral("protected"), 30'000));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));

    // Back on the list, every card offers Disconnect.
    journey.router()->go(QStringLiteral("/keys"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("keyCardDisconnect")) != nullptr);
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("keyCardDisconnect")));
    JOURNEY_VERIFY(
        journey,
        journey.waitUntil(
            [&] { return controller(journey)->state().status == VpnState::Status::Disconnected; },
            QStringLiteral("disconnected"), 30'000));

    // Delete through the card's menu and the dialog.
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("keyCardConnect")) != nullptr);
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("keyCardMenuButton")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("keyCardDelete")) != nullptr);
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("keyCardDelete")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("dialogAccept")) != nullptr);
    // Accepting the dialog deletes the key, and the empty list afterwards shows it was the only
    // one.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("dialogAccept")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("keysEmpty")) != nullptr);

    // Home's reconnect has nothing to bring back.
    QCOMPARE(test::await(controller(journey)->reconnectLast()), false);
    QCOMPARE(controller(journey)->state().status, VpnState::Status::Disconnected);
}

void JourneyKeysTest::scannedPictureFillsTheLinkField() {
    Journey journey;
    JOURNEY_VERIFY(journey, journey.signInAsDemo());
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    journey.router()->go(QStringLiteral("/keys"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("keysAddFirst")) != nullptr);
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("keysAddFirst")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys/add")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("addKeyScan")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys/scan")));
    // The camera error item must show before a file is handed over, so the scan screen has settled
    // first.
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("scanCameraError")) != nullptr);

    // A picture file, as the file dialog or a drop hands it over.
    QTemporaryDir folder;
    // The picture lives in a QTemporaryDir, which removes it when the test returns.
    const QString picture = folder.filePath(QStringLiteral("key.png"));
    // The PNG is saved from encodeQrCode's image, and reading it back must give kTrojan exactly.
    QVERIFY(encodeQrCode(kTrojan).save(picture, "PNG"));
    QObject *viewModel = journey.findVisible(QStringLiteral("qrScanScreen"))
                             ->property("viewModel")
                             .value<QObject *>();
    QVERIFY(viewModel != nullptr);
    // readFile is invoked by name on the screen's view model, with a file URL built from the local
    // path. invokeMethod returns false when no such invokable exists.
    QVERIFY(QMetaObject::invokeMethod(viewModel, "readFile",
                                      Q_ARG(QUrl, QUrl::fromLocalFile(picture))));

    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys/add")));
    QQuickItem *link = journey.waitForVisible(QStringLiteral("addKeyLink"));
    JOURNEY_VERIFY(journey, link != nullptr);
    // A successful read takes the app back to /keys/add, whose link field must then hold the
    // decoded text unchanged.
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return link->property("text").toString() == kTrojan; },
                                     QStringLiteral("the scanned link in the field")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("addKeyPreview")) != nullptr);
}

void JourneyKeysTest::sharingShowsTheAccessAsAQrCode() {
    Journey journey;
    JOURNEY_VERIFY(journey, journey.signInAsDemo());
    fake::DemoWorld &world = journey.service().service.world();
    // The fake's data is changed after sign-in but before start, so the application's first reads
    // already see an access in region 1.
    world.account(fake::DemoWorld::demoUserId())->accessRegionId = 1;
    // Read after the region is set, and used below to check the shared link.
    const QString uuid = world.account(fake::DemoWorld::demoUserId())->accessUuid;
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    journey.router()->go(QStringLiteral("/qr-share"));
    QQuickItem *picture = journey.waitForVisible(QStringLiteral("qrSharePicture"));
    JOURNEY_VERIFY(journey, picture != nullptr);
    const QStringList texts = decodeQrCodes(picture->property("image").value<QImage>());
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith(QStringLiteral("vless://") + uuid + QLatin1Char('@')),
             qPrintable(texts[0]));
    // The fallback must be absent while the picture is shown.
    QVERIFY(journey.findVisible(QStringLiteral("qrShareUnavailable")) == nullptr);
}

QTEST_MAIN(JourneyKeysTest)
#include "tst_journey_keys.moc"

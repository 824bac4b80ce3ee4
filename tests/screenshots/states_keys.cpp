// Pictures of the key screens and the sharing screen in their states: the
// empty list, a list of keys, a card's menu, the add screen with a
// recognised link and with the parser's message, the scanner without a
// camera, the QR picture of the current access.
#include <QUrl>

#include "app.h"
#include "core/container/provider_container.h"
#include "demo_world.h"
#include "features/keys/providers/keys_providers.h"
#include "features/keys/services/key_storage_service.h"
#include "features/keys/services/vpn_key_parser.h"
#include "fixtures/await_task.h"
#include "fixtures/journey.h"
#include "fixtures/service_fake_fixture.h"
#include "screen_states.h"

namespace {

using corvane::test::Journey;
using corvane::test::ScreenState;
using corvane::test::ScreenStateRegistration;

// A complete link that the add screen previews. It is also the base of the long-named key stored
// in the list.
const QString kVless = QStringLiteral(
    "vless://0f8e3d1a-1111-2222-3333-444455556666@203.0.113.5:443?security=reality"
    "&sni=www.example.org&fp=chrome&pbk=Q2hhbmdlTWVDaGFu&sid=6ba8&type=tcp#Frankfurt");

// A few keys of different kinds, the newest first.
bool storeSampleKeys(Journey &journey) {
    using namespace corvane;
    // One link each of four kinds. The last one extends the Frankfurt name with a long
    // percent-encoded name, to show how a name that does not fit is drawn.
    const QStringList links = {
        QStringLiteral("ss://Y2hhY2hhMjAtaWV0Zi1wb2x5MTMwNTpzM2NyM3Q@ss.example.com:8388#Paris"),
        QStringLiteral("vmess://eyJhZGQiOiJ2bS5leGFtcGxlLmNvbSIsInBvcnQiOiI0NDMiLCJpZCI6IjBmOGUz"
                       "ZDFhLTExMTEtMjIyMi0zMzMzLTQ0NDQ1NTU1NjY2NiIsIm5ldCI6IndzIiwidGxzIjoidGxzIn0"
                       "#Amsterdam"),
        QStringLiteral("trojan://pw@tokyo.example.net:443?security=tls#Tokyo%20office"),
        kVless + QStringLiteral("%20%E2%80%94%20a%20long%20name%20that%20does%20not%20fit"),
    };
    ProviderContainer *container = journey.app()->container();
    std::shared_ptr<KeyStorageService> storage = container->read(keyStorageProvider);
    for (const QString &link : links) {
        // Each add is awaited in turn, so all four keys are stored in the order listed before the
        // window goes to the keys screen.
        test::await(storage->add(VpnKeyParser::parse(link)));
    }
    // The provider is invalidated after the adds, so its later reads do not rest on the value from
    // before the keys were stored.
    container->invalidate(externalKeysProvider);
    return true;
}

QString addWith(const QString &link) {
    // The whole link is percent-encoded, so its own ?, & and # stay inside the uri parameter
    // instead of splitting the route.
    return QStringLiteral("/keys/add?uri=") + QString::fromLatin1(QUrl::toPercentEncoding(link));
}

const ScreenStateRegistration keysEmpty{
    {QStringLiteral("keys-empty"), QStringLiteral("/keys"), true, {}, [](Journey &journey) {
         return journey.waitForVisible(QStringLiteral("keysEmpty")) != nullptr;
     }}};

// storeSampleKeys fills storage before the screen loads. A visible connect button on a card shows
// the list is drawn.
const ScreenStateRegistration keysList{{QStringLiteral("keys-list"), QStringLiteral("/keys"), true,
                                        storeSampleKeys, [](Journey &journey) {
                                            return journey.waitForVisible(
                                                       QStringLiteral("keyCardConnect")) != nullptr;
                                        }}};

const ScreenStateRegistration keysCardMenu{
    {QStringLiteral("keys-card-menu"), QStringLiteral("/keys"), true, storeSampleKeys,
     [](Journey &journey) {
         // The menu button is clicked, and the delete entry appearing proves the card's menu is
         // open.
         return journey.waitForVisible(QStringLiteral("keyCardMenuButton")) != nullptr &&
                journey.click(QStringLiteral("keyCardMenuButton")) &&
                journey.waitForVisible(QStringLiteral("keyCardDelete")) != nullptr;
     }}};

const ScreenStateRegistration keysAddValid{
    {QStringLiteral("keys-add-valid"), addWith(kVless), true, {}, [](Journey &journey) {
         return journey.waitForVisible(QStringLiteral("addKeyPreview")) != nullptr;
     }}};

const ScreenStateRegistration keysAddError{
    {QStringLiteral("keys-add-error"),
     addWith(QStringLiteral("vless://0f8e3d1a@203.0.113.5")),
     true,
     {},
     [](Journey &journey) {
         return journey.waitForVisible(QStringLiteral("addKeyError")) != nullptr;
     }}};

const ScreenStateRegistration keysScanNoCamera{
    {QStringLiteral("keys-scan-no-camera"),
     QStringLiteral("/keys/scan"),
     true,
     {},
     [](Journey &journey) {
         // The scanner screen is opened directly, and the step waits for its camera error.
         return journey.waitForVisible(QStringLiteral("scanCameraError")) != nullptr;
     }}};

const ScreenStateRegistration qrShare{
    {QStringLiteral("qr-share-picture"), QStringLiteral("/qr-share"), true,
     [](Journey &journey) {
         // The demo user gets region 1 as its access region before the screen loads, so there is a
         // current access for the QR picture to show.
         journey.service()
             .service.world()
             .account(corvane::fake::DemoWorld::demoUserId())
             ->accessRegionId = 1;
         return true;
     },
     [](Journey &journey) {
         return journey.waitForVisible(QStringLiteral("qrSharePicture")) != nullptr;
     }}};

}  // namespace

// The account screens in the real window against the service fake: the
// profile shows the demo account; Russian takes over every text at once and
// after a restart; Clean Mode off reaches the next tunnel document; a promo
// code adds its days; an e-mail address is bound with the fake's code;
// signing out leads to sign-in, and the partner account that signs in next
// sees its own figures and nothing of the first account.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

#include "app.h"
#include "core/api/vpn_api_providers.h"
#include "core/config/build_settings.h"
#include "core/container/provider_container.h"
#include "core/router/router.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/await_task.h"
#include "fixtures/journey.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// Fixed verification code set on the fake before each sign-in, so the bind test can compare the
// code it sent with a known value.
const QString kCode = QStringLiteral("123456");

// Signs in as the demo account, starts the app, waits for /home and then switches to /profile; any
// step's false result is passed straight up for JOURNEY_VERIFY to report.
bool openProfile(Journey &journey) {
    // Set before start, so every code the fake issues during the journey is kCode.
    journey.service().service.world().setFixedCode(kCode);
    if (!journey.signInAsDemo() || !journey.start() ||
        !journey.waitForLocation(QStringLiteral("/home"))) {
        return false;
    }
    // The router is driven directly instead of through a click on the home screen.
    journey.router()->go(QStringLiteral("/profile"));
    return journey.waitForLocation(QStringLiteral("/profile"));
}

QString textOf(Journey &journey, const QString &objectName) {
    QQuickItem *item = journey.findVisible(objectName);
    // An empty string means no visible item, which a waitUntil predicate simply treats as not yet
    // matching.
    return item != nullptr ? item->property("text").toString() : QString();
}

// Scrolls the profile so that the named item is in the middle of the view,
// as a user scrolling down to it would.
bool reveal(Journey &journey, const QString &objectName) {
    QQuickItem *item = journey.waitForVisible(objectName);
    QQuickItem *scroller = journey.findVisible(QStringLiteral("profileScroller"));
    if (item == nullptr || scroller == nullptr) {
        return journey.fail(QStringLiteral("cannot scroll to \"%1\"").arg(objectName));
    }
    // The item's y is mapped into the scroller's content item, giving its offset from the top of
    // the scrollable content rather than of the view.
    QQuickItem *content = scroller->property("contentItem").value<QQuickItem *>();
    const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
    // most is the largest scroll offset: for contentHeight 2000 and height 820 it is 1180, and it
    // becomes 0 when the content is shorter than the view.
    const qreal most = scroller->property("contentHeight").toReal() - scroller->height();
    // An item at y 1500 in a view 820 high gives 1500 - 410 = 1090, within [0, 1180], so contentY
    // is 1090; an item at y 100 gives -310 and is clamped to 0.
    scroller->setProperty("contentY", qBound(0.0, y - scroller->height() / 2, qMax(0.0, most)));
    // Waiting for rest lets the scroll settle before the next click lands on the item.
    return journey.waitForRest();
}

// Every text a visible Text item shows.
void collectTexts(QQuickItem *item, QStringList &texts) {
    // Invisible or fully transparent items are skipped with all their children, so texts in hidden
    // pages or faded-out dialogs are not counted.
    if (item == nullptr || !item->isVisible() || item->opacity() <= 0) {
        return;
    }
    // inherits matches by class name through the meta-object, so subclasses of QQuickText count
    // too.
    if (item->inherits("QQuickText")) {
        const QString text = item->property("text").toString();
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
    // Children are walked depth-first, so texts come out in tree order.
    for (QQuickItem *child : item->childItems()) {
        collectTexts(child, texts);
    }
}

QStringList visibleTexts(Journey &journey) {
    QStringList texts;
    // Starts from the window's content item, so the walk covers the items under it.
    collectTexts(journey.window()->contentItem(), texts);
    return texts;
}

// The profile's own texts in English: none may show once Russian is chosen.
const QStringList kEnglishTexts = {
    QStringLiteral("Profile"),
    QStringLiteral("Language"),
    QStringLiteral("Notifications"),
    QStringLiteral("Route Guard"),
    QStringLiteral("Clean Mode"),
    QStringLiteral("Web Account"),
    QStringLiteral("Referral Program"),
    QStringLiteral("Traffic Statistics"),
    QStringLiteral("Stealth Mode"),
    QStringLiteral("Split Tunneling"),
    QStringLiteral("Connection Doctor"),
    QStringLiteral("Share connection"),
    QStringLiteral("Support"),
    QStringLiteral("Privacy Policy"),
    QStringLiteral("Sign Out"),
    QStringLiteral("Subscription"),
    QStringLiteral("Active"),
    QStringLiteral("Renew subscription"),
    QStringLiteral("English"),
    QStringLiteral("Regions"),
    QStringLiteral("Keys"),
    QStringLiteral("Setting will be saved and used to filter ads and trackers."),
    QStringLiteral("Blocking internet after a VPN interruption is not yet available on Windows."),
};

// Fails on the first English text or "days left" phrase, then on the first missing Russian label;
// offending names the culprit for the failure message.
bool allRussian(Journey &journey, QString *offending) {
    const QStringList texts = visibleTexts(journey);
    for (const QString &text : texts) {
        // English labels must match a whole text, while "days left" is searched inside texts,
        // since the status line carries a changing number before it.
        if (kEnglishTexts.contains(text) || text.contains(QStringLiteral("days left"))) {
            *offending = text;
            return false;
        }
    }
    // An empty or half-built page would show no English either, so a few Russian labels must also
    // be present.
    for (const QString &expected :
         {QStringLiteral("Профиль"), QStringLiteral("Язык"), QStringLiteral("Русский"),
          QStringLiteral("Чистый режим"), QStringLiteral("Выйти"), QStringLiteral("Подписка")}) {
        if (!texts.contains(expected)) {
            *offending = QStringLiteral("missing: ") + expected;
            return false;
        }
    }
    return true;
}

// The tunnel document of the running session, as the core was given it.
QByteArray sessionDocument() {
    // The data folder comes from the journey's environment; every subfolder is searched for
    // config.json files.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    QDirIterator files(dataHome, {QStringLiteral("config.json")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Only a path containing vpn-session- counts; the first readable match is returned, and an
        // empty array when none is found.
        if (path.contains(QStringLiteral("vpn-session-"))) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                return file.readAll();
            }
        }
    }
    return QByteArray();
}

}  // namespace

class JourneyAccountTest : public QObject {
    Q_OBJECT

private slots:
    void profileShowsTheDemoAccount();
    void russianEverywhereAtOnceAndAfterARestart();
    void cleanModeOffReachesTheNextConnection();
    void promoCodeAddsItsDays();
    void emailIsBoundWithTheCodeFromTheFake();
    void signOutThenThePartnerSeesOnlyItsOwnData();
};

void JourneyAccountTest::profileShowsTheDemoAccount() {
    Journey journey;
    JOURNEY_VERIFY(journey, openProfile(journey));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return textOf(journey, "profileName") == "Demo"; },
                                     QStringLiteral("the profile names the demo account")));
    QCOMPARE(textOf(journey, "avatarLetter"), QStringLiteral("D"));
    QCOMPARE(textOf(journey, "profileIdLine"), QStringLiteral("ID 42 · demo@corvane.test"));
    JOURNEY_VERIFY(
        journey,
        journey.waitUntil(
            [&] {
                // Only the start is compared, because the rest of the status line carries the days
                // left.
                return textOf(journey, "profileStatusLine").startsWith(QStringLiteral("Trial · "));
            },
            QStringLiteral("the trial plan in the status line")));
    QVERIFY(journey.findVisible(QStringLiteral("subscriptionCard")) != nullptr);
    QVERIFY(journey.findVisible(QStringLiteral("retryProfileButton")) == nullptr);
    // The accessible lookups check the role and name exposed to assistive tools, not just object
    // names.
    QVERIFY(journey.findAccessible(QAccessible::Button, QStringLiteral("Share connection")));
    QVERIFY(journey.findAccessible(QAccessible::Heading, QStringLiteral("Profile")));

    // A row leads to its screen.
    JOURNEY_VERIFY(journey, reveal(journey, QStringLiteral("referralRow")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("referralRow")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/referral")));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return textOf(journey, "referralCode") == "DEMO42"; },
                                     QStringLiteral("the demo account's referral code")));
}

void JourneyAccountTest::russianEverywhereAtOnceAndAfterARestart() {
    Journey journey;
    JOURNEY_VERIFY(journey, openProfile(journey));
    // Lets the page settle so the click lands on the row's final position.
    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("languageRow")));
    JOURNEY_VERIFY(journey,
                   journey.waitForVisible(QStringLiteral("russianLanguageRow")) != nullptr);
    // The dialog must be at rest before its row is clicked.
    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("russianLanguageRow")));
    JOURNEY_VERIFY(
        journey,
        journey.waitUntil(
            [&] { return journey.findVisible(QStringLiteral("languageDialog")) == nullptr; },
            QStringLiteral("the dialog closes")));
    QString offending;
    // waitUntil re-runs allRussian until it passes, since texts switch as the language change
    // spreads; offending keeps the last miss for the message.
    const bool russian = journey.waitUntil([&] { return allRussian(journey, &offending); },
                                           QStringLiteral("every text in Russian"));
    QVERIFY2(russian, qPrintable(journey.failure() + QStringLiteral("; still: ") + offending));
    // The choice is stored as "ru", and the check after the restart shows it is read back.
    QCOMPARE(journey.storedValue(QStringLiteral("app_language")), QStringLiteral("ru"));

    // After the restart the app reaches /home without a new sign-in, on the values stored before
    // it.
    JOURNEY_VERIFY(journey, journey.restart());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    journey.router()->go(QStringLiteral("/profile"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/profile")));
    const bool russianAfterRestart =
        journey.waitUntil([&] { return allRussian(journey, &offending); },
                          QStringLiteral("every text in Russian after the restart"));
    QVERIFY2(russianAfterRestart,
             qPrintable(journey.failure() + QStringLiteral("; still: ") + offending));
    // The language row's trailing text names the current language.
    QCOMPARE(textOf(journey, "rowTrailingText"), QStringLiteral("Русский"));
}

void JourneyAccountTest::cleanModeOffReachesTheNextConnection() {
    Journey journey;
    JOURNEY_VERIFY(journey, openProfile(journey));
    JOURNEY_VERIFY(journey, reveal(journey, QStringLiteral("cleanModeSwitch")));
    // Looked up after reveal, when the switch is visible; the same pointer is read again after the
    // click.
    QQuickItem *cleanMode = journey.findVisible(QStringLiteral("cleanModeSwitch"));
    // The switch starts on for the demo account, so one click turns it off.
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return cleanMode->property("checked").toBool(); },
                                     QStringLiteral("Clean Mode starts on")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("cleanModeSwitch")));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    // The setting is stored as the string "false" under
                                    // setting_ad_blocker.
                                    return journey.storedValue(QStringLiteral(
                                               "setting_ad_blocker")) == QStringLiteral("false");
                                },
                                QStringLiteral("Clean Mode off is stored")));
    QVERIFY(!cleanMode->property("checked").toBool());

    // The next connection, started as the connect button starts it.
    ProviderContainer *container = journey.app()->container();
    // The providers are read from the running app's container, so the connection goes through the
    // same notifier the app uses.
    const std::shared_ptr<VpnApiService> api = container->read(vpnApiServiceProvider);
    // test::await runs each task to its result before the next step.
    const VpnAccessModel access = test::await(api->createVpnAccess(1));
    VpnNotifier *vpn = container->notifier(vpnNotifierProvider);
    test::await(vpn->connect(access.accessValue, qint64(1)));
    // The document appears only once the connection has got as far as handing the core its session
    // document.
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return !sessionDocument().isEmpty(); },
                                              QStringLiteral("the core's session document")));
    const QByteArray document = sessionDocument();
    // With Clean Mode off, the ad-blocking DNS-over-HTTPS host must be absent and the general one
    // present; the document is printed on failure.
    QVERIFY2(!document.contains(BuildSettings::dohAdblockHost().toUtf8()), document.constData());
    QVERIFY(document.contains(BuildSettings::dohGeneralHost().toUtf8()));
    // Disconnects before the journey is torn down.
    test::await(vpn->disconnect());
}

void JourneyAccountTest::promoCodeAddsItsDays() {
    Journey journey;
    JOURNEY_VERIFY(journey, openProfile(journey));
    // Captures the number in a status line such as "12 days left"; before stays -1 until it
    // matches.
    const QRegularExpression days(QStringLiteral("(\\d+) days left"));
    int before = -1;
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    const auto match =
                                        days.match(textOf(journey, "profileStatusLine"));
                                    before = match.hasMatch() ? match.captured(1).toInt() : -1;
                                    return before >= 0;
                                },
                                QStringLiteral("the days left on the profile")));
    JOURNEY_VERIFY(journey, reveal(journey, QStringLiteral("promoRow")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("promoRow")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/promo")));
    JOURNEY_VERIFY(journey, journey.waitForRest());
    // Typed in lower case; the field shows it upper-cased, as the comparison below checks.
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("welcome7")));
    QCOMPARE(textOf(journey, "promoCodeField"), QStringLiteral("WELCOME7"));
    // Return submits the code; the validated card shows once the fake has checked it.
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("validatedCard")) != nullptr);
    // Applying the code returns to /profile.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("promoButton")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/profile")));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil(
                       [&] {
                           const auto match = days.match(textOf(journey, "profileStatusLine"));
                           // The count must rise by exactly seven: 12 days before must become 19.
                           return match.hasMatch() && match.captured(1).toInt() == before + 7;
                       },
                       QStringLiteral("seven more days on the profile")));
}

void JourneyAccountTest::emailIsBoundWithTheCodeFromTheFake() {
    Journey journey;
    JOURNEY_VERIFY(journey, openProfile(journey));
    JOURNEY_VERIFY(journey, reveal(journey, QStringLiteral("emailRow")));
    // The row is clicked only once it is enabled.
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return journey.findVisible("emailRow")->isEnabled(); },
                                     QStringLiteral("the e-mail row is enabled")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("emailRow")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("bindEmailField")) != nullptr);
    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("bindEmailField")));
    // Typed in mixed case; the fake is asked for the code under the lower-cased address, and the
    // profile shows it in lower case.
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("Second@Corvane.test")));
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("bindCodeField")) != nullptr);
    // lastCode reads what the fake sent for this purpose and address; with setFixedCode it must
    // equal kCode.
    const QString code =
        journey.service().service.world().lastCode(QStringLiteral("bind:second@corvane.test"));
    QCOMPARE(code, kCode);
    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("bindCodeField")));
    JOURNEY_VERIFY(journey, journey.typeText(code));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("bindEmailButton")));
    JOURNEY_VERIFY(
        journey, journey.waitUntil([&] { return journey.findVisible("bindEmailField") == nullptr; },
                                   QStringLiteral("the sheet closes")));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    return textOf(journey, "profileIdLine") ==
                                           QStringLiteral("ID 42 · second@corvane.test");
                                },
                                QStringLiteral("the new address on the profile")));
    // Binding happens over the profile, so the location never changes.
    QCOMPARE(journey.location(), QStringLiteral("/profile"));
}

void JourneyAccountTest::signOutThenThePartnerSeesOnlyItsOwnData() {
    Journey journey;
    JOURNEY_VERIFY(journey, openProfile(journey));
    // The first account's referral code is read and kept.
    journey.router()->push(QStringLiteral("/referral"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/referral")));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return textOf(journey, "referralCode") == "DEMO42"; },
                                     QStringLiteral("the demo account's referral code")));
    journey.router()->go(QStringLiteral("/profile"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/profile")));
    JOURNEY_VERIFY(journey, reveal(journey, QStringLiteral("signOutButton")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("signOutButton")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    // Signing out removes the stored access token entirely; nullopt means no value at all, not an
    // empty one.
    QCOMPARE(journey.storedValue(QStringLiteral("access_token")), std::nullopt);

    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("emailField")));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("partner@corvane.test")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("passwordField")));
    JOURNEY_VERIFY(journey, journey.typeText(QStringLiteral("corvane-partner")));
    // Return in the password field submits the sign-in.
    JOURNEY_VERIFY(journey, journey.pressKey(Qt::Key_Return));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));

    journey.router()->go(QStringLiteral("/profile"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/profile")));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return textOf(journey, "profileName") == "Petra"; },
                                     QStringLiteral("the partner's name")));
    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("referralRow")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/referral")));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    return textOf(journey, "partnerShare") ==
                                           QStringLiteral(
                                               "Your share: 20% of every payment from "
                                               "invited users");
                                },
                                QStringLiteral("the partner view with its share")));
    JOURNEY_VERIFY(journey, journey.waitForRest());
    // Six figures, partnerFigure0 to partnerFigure5, must all be shown.
    for (int i = 0; i < 6; ++i) {
        QVERIFY(journey.findVisible(QStringLiteral("partnerFigure%1").arg(i)) != nullptr);
    }
    const QStringList texts = visibleTexts(journey);
    // These amounts and the status come from the fake's partner account.
    QVERIFY(texts.contains(QStringLiteral("1500.50 ₽")));
    QVERIFY(texts.contains(QStringLiteral("4820 ₽")));
    QVERIFY(texts.contains(QStringLiteral("Status: approved")));
    // None of the demo account's code, name or address may remain in any visible text; the address
    // is checked apart since "Demo" is matched case-sensitively.
    for (const QString &text : texts) {
        QVERIFY2(!text.contains(QStringLiteral("DEMO42")) &&
                     !text.contains(QStringLiteral("Demo")) &&
                     !text.contains(QStringLiteral("demo@corvane.test")),
                 qPrintable(text));
    }
}

// Provides the application object the window needs.
QTEST_MAIN(JourneyAccountTest)
#include "tst_journey_account.moc"

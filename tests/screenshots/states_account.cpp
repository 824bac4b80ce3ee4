// Pictures of the account screens in their states: the profile further
// down, the language dialog, the binding sheets, a chosen plan, a promo code
// that was accepted and one that was not, and the partner programme.

#include <QQuickItem>
#include <QtGlobal>

#include "fixtures/journey.h"
#include "screen_states.h"

namespace {

using corvane::test::Journey;
using corvane::test::ScreenState;
using corvane::test::ScreenStateRegistration;

// Scrolls the profile until the named item sits in the middle of the view.
bool reveal(Journey &journey, const QString &objectName) {
    // The row is waited for, so it exists before it is measured. The scroller is only looked up.
    // If either is missing, the step ends through journey.fail with the item's name.
    QQuickItem *item = journey.waitForVisible(objectName);
    QQuickItem *scroller = journey.findVisible(QStringLiteral("profileScroller"));
    if (item == nullptr || scroller == nullptr) {
        return journey.fail(QStringLiteral("cannot scroll to \"%1\"").arg(objectName));
    }
    // The item's origin is mapped into the scroller's contentItem, so y is its offset within the
    // whole content, whatever the current scroll position.
    QQuickItem *content = scroller->property("contentItem").value<QQuickItem *>();
    const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
    // most is the largest contentY that still fills the view, and qMax keeps it at 0 when the
    // content is shorter than the view. For example, contentHeight 2000, height 800 and y 1700
    // give a target of 1700 - 400 = 1300, which is bounded to 1200.
    const qreal most = scroller->property("contentHeight").toReal() - scroller->height();
    scroller->setProperty("contentY", qBound(0.0, y - scroller->height() / 2, qMax(0.0, most)));
    // The new contentY is left to settle before the caller clicks or the picture is taken.
    return journey.waitForRest();
}

// The profile with its account read, then the row tapped.
bool tapProfileRow(Journey &journey, const QString &row, const QString &shows) {
    // The step first waits until profileName reads "Demo", which shows the account has arrived.
    // Only then does it scroll to the row, click it, wait for the item that proves the sheet or
    // dialog opened, and let it come to rest.
    return journey.waitUntil(
               [&] {
                   QQuickItem *name = journey.findVisible(QStringLiteral("profileName"));
                   return name != nullptr && name->property("text") == QStringLiteral("Demo");
               },
               QStringLiteral("the account is read")) &&
           reveal(journey, row) && journey.click(row) && journey.waitForVisible(shows) != nullptr &&
           journey.waitForRest();
}

// The field is clicked to take focus before typing, and Return submits the code. shows names the
// item that marks the outcome, so one helper serves both the accepted and the refused code.
bool typePromo(Journey &journey, const QString &code, const QString &shows) {
    return journey.waitForRest() && journey.click(QStringLiteral("promoCodeField")) &&
           journey.typeText(code) && journey.pressKey(Qt::Key_Return) &&
           journey.waitForVisible(shows) != nullptr;
}

// There is no prepare step. The profile is scrolled until the sign-out button is centred, so the
// lower settings are in the picture.
const ScreenStateRegistration profileSettings{ScreenState{
    QStringLiteral("profile-settings"), QStringLiteral("/profile"), true, {}, [](Journey &journey) {
        return reveal(journey, QStringLiteral("signOutButton"));
    }}};

const ScreenStateRegistration profileLanguage{
    ScreenState{QStringLiteral("profile-language-dialog"),
                QStringLiteral("/profile"),
                true,
                {},
                [](Journey &journey) {
                    // The Russian language row only exists inside the dialog, so its appearance
                    // proves the dialog is open.
                    return tapProfileRow(journey, QStringLiteral("languageRow"),
                                         QStringLiteral("russianLanguageRow"));
                }}};

const ScreenStateRegistration profileTelegram{ScreenState{
    QStringLiteral("profile-telegram-sheet"),
    QStringLiteral("/profile"),
    true,
    {},
    [](Journey &journey) {
        // With the demo account as scripted by default, the sheet is recognised by boundName.
        return tapProfileRow(journey, QStringLiteral("telegramRow"), QStringLiteral("boundName"));
    }}};

const ScreenStateRegistration profileTelegramUnbound{
    ScreenState{QStringLiteral("profile-telegram-sheet-unbound"), QStringLiteral("/profile"), true,
                [](Journey &journey) {
                    // This changes the fake world's demo account before the window goes to the
                    // profile, so the account that is read is already unbound and the sheet offers
                    // openBotButton.
                    journey.service().service.world().demoAccount().telegramBound = false;
                    return true;
                },
                [](Journey &journey) {
                    return tapProfileRow(journey, QStringLiteral("telegramRow"),
                                         QStringLiteral("openBotButton"));
                }}};

const ScreenStateRegistration profileEmail{ScreenState{
    QStringLiteral("profile-email-sheet"),
    QStringLiteral("/profile"),
    true,
    {},
    [](Journey &journey) {
        return tapProfileRow(journey, QStringLiteral("emailRow"), QStringLiteral("bindEmailField"));
    }}};

const ScreenStateRegistration profileEmailCode{
    ScreenState{QStringLiteral("profile-email-sheet-code"),
                QStringLiteral("/profile"),
                true,
                {},
                [](Journey &journey) {
                    // This opens the email sheet and submits a new address with Return. It then
                    // waits for bindCodeField, the step that asks for the code, which is the state
                    // this picture shows.
                    return tapProfileRow(journey, QStringLiteral("emailRow"),
                                         QStringLiteral("bindEmailField")) &&
                           journey.click(QStringLiteral("bindEmailField")) &&
                           journey.typeText(QStringLiteral("new@corvane.test")) &&
                           journey.pressKey(Qt::Key_Return) &&
                           journey.waitForVisible(QStringLiteral("bindCodeField")) != nullptr;
                }}};

const ScreenStateRegistration plansSelected{ScreenState{
    QStringLiteral("plans-selected"), QStringLiteral("/plans"), true, {}, [](Journey &journey) {
        // The card must be visible and at rest before the click, so the tap lands on the settled
        // layout. The picture shows planCard1 chosen.
        return journey.waitForVisible(QStringLiteral("planCard1")) != nullptr &&
               journey.waitForRest() && journey.click(QStringLiteral("planCard1"));
    }}};

const ScreenStateRegistration promoValid{ScreenState{
    QStringLiteral("promo-valid"), QStringLiteral("/promo"), true, {}, [](Journey &journey) {
        // The fake service is expected to accept this code, so the step waits for validatedCard.
        return typePromo(journey, QStringLiteral("WELCOME7"), QStringLiteral("validatedCard"));
    }}};

const ScreenStateRegistration promoInvalid{ScreenState{
    QStringLiteral("promo-invalid"), QStringLiteral("/promo"), true, {}, [](Journey &journey) {
        // A code the fake refuses, so the step waits for promoError instead.
        return typePromo(journey, QStringLiteral("NOPE99"), QStringLiteral("promoError"));
    }}};

const ScreenStateRegistration referralPartner{
    ScreenState{QStringLiteral("referral-partner"), QStringLiteral("/referral"), true,
                [](Journey &journey) {
                    // The partner user's partnerRecord is copied onto the demo account before the
                    // screen loads, so the signed-in demo account shows the partner programme. The
                    // arrange step then only waits for partnerShare.
                    corvane::fake::DemoWorld &world = journey.service().service.world();
                    world.demoAccount().partnerRecord =
                        world.account(corvane::fake::DemoWorld::partnerUserId())->partnerRecord;
                    return true;
                },
                [](Journey &journey) {
                    return journey.waitForVisible(QStringLiteral("partnerShare")) != nullptr;
                }}};

}  // namespace

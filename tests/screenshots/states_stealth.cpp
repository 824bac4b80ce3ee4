// Screen states of stealth mode and the decoy calculator: the confirmation
// dialog over the stealth screen, and the calculator in the middle of a sum.
#include <QQuickItem>

#include "app.h"
#include "core/container/provider_container.h"
#include "features/stealth/services/stealth_channel.h"
#include "fixtures/fake_stealth_channel.h"
#include "fixtures/journey.h"
#include "screen_states.h"

namespace {

using corvane::test::Journey;
using corvane::test::ScreenState;
using corvane::test::ScreenStateRegistration;

// The switch flipped on: the question before stealth mode is switched on.
const ScreenStateRegistration stealthConfirm{ScreenState{
    QStringLiteral("stealth-confirm"), QStringLiteral("/stealth"), true, {}, [](Journey &journey) {
        // The status is asked first (this platform answers with a
        // failure); the switch shows once it is known.
        return journey.waitForVisible(QStringLiteral("stealthSwitchTrack")) != nullptr &&
               journey.click(QStringLiteral("stealthSwitch")) &&
               journey.waitForVisible(QStringLiteral("dialogAccept")) != nullptr;
    }}};

// Stealth mode on (a platform component that says so): the violet card and
// the launch code.
const ScreenStateRegistration stealthOn{ScreenState{
    QStringLiteral("stealth-on"), QStringLiteral("/stealth"), true,
    [](Journey &journey) {
        auto channel = std::make_shared<corvane::test::FakeStealthChannel>();
        channel->status = true;
        journey.app()->container()->overrideWithValue(
            corvane::stealthChannelProvider, std::shared_ptr<corvane::StealthChannel>(channel));
        return true;
    },
    [](Journey &journey) {
        return journey.waitForVisible(QStringLiteral("stealthCodeBox")) != nullptr;
    }}};

// "1234 + 56" typed: the pending sum above the second number.
const ScreenStateRegistration calculatorExpression{ScreenState{
    QStringLiteral("calculator-expression"),
    QStringLiteral("/calculator"),
    true,
    {},
    [](Journey &journey) {
        if (journey.waitForVisible(QStringLiteral("calculatorDisplay")) == nullptr ||
            !journey.typeText(QStringLiteral("1234+56"))) {
            return false;
        }
        return journey.waitUntil(
            [&journey] {
                QQuickItem *display = journey.findVisible(QStringLiteral("calculatorDisplay"));
                return display != nullptr &&
                       display->property("text").toString() == QLatin1String("56");
            },
            QStringLiteral("the calculator showing 56"));
    }}};

}  // namespace

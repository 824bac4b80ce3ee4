/*
 * Builds the home screen's subscription line and recognises a server refusal caused by an expired
 * subscription. subscriptionLine decides by priority: VIP first, then hidden until the data has
 * settled, then active with the days left, and otherwise none. isSubscriptionRefusal rethrows a
 * stored exception to test whether it is an HttpError with status 403 whose body mentions
 * subscription_expired.
 */
#include "features/home/models/home_rules.h"

#include <QCoreApplication>

#include "core/api/subscription_model.h"
#include "core/http/http_error.h"

namespace corvane {
namespace {

const char *const kContext = "SubscriptionLine";
const char *const kVip = QT_TRANSLATE_NOOP("SubscriptionLine", "VIP access");
const char *const kNone = QT_TRANSLATE_NOOP("SubscriptionLine", "No active subscription");
const char *const kActive = QT_TRANSLATE_NOOP("SubscriptionLine", "Active · %1 days left");

const QColor kOrange(0xFF, 0xA5, 0x00);
const QColor kGreen(0x22, 0xC5, 0x5E);
const QColor kGrey(0x7E, 0x7E, 0x9A);

QString lineText(const char *source) {
    return QCoreApplication::translate(kContext, source);
}

// Finds the marker in three body shapes: a bare string, an object whose detail is a string, or an
// object whose detail is an object with a message; any other shape gives false.
bool mentionsExpiry(const JsonValue &body) {
    if (body.isString()) {
        return body.toString().contains(QLatin1String("subscription_expired"));
    }
    if (body.isObject()) {
        const JsonValue &detail = body.toObject().value(QStringLiteral("detail"));
        if (detail.isString()) {
            return detail.toString().contains(QLatin1String("subscription_expired"));
        }
        if (detail.isObject()) {
            return detail.toObject()
                .value(QStringLiteral("message"))
                .toString()
                .contains(QLatin1String("subscription_expired"));
        }
    }
    return false;
}

}  // namespace

SubscriptionLine subscriptionLine(bool vip, bool settled,
                                  const std::optional<SubscriptionModel> &subscription,
                                  const QDateTime &now) {
    using Kind = SubscriptionLine::Kind;
    // VIP comes before the settled check, so a VIP account never sees the hidden state.
    if (vip) {
        return {Kind::Vip, lineText(kVip), kOrange};
    }
    if (!settled) {
        return {Kind::Hidden, QString(), kGrey};
    }
    if (subscription && subscription->isActive(now)) {
        // The number is filled in after translation, so each translation keeps %1; five days left
        // gives "Active · 5 days left".
        return {Kind::Active, lineText(kActive).arg(subscription->daysLeft(now)), kGreen};
    }
    return {Kind::None, lineText(kNone), kGrey};
}

bool isSubscriptionRefusal(const std::exception_ptr &error) {
    // A null exception_ptr must not reach std::rethrow_exception, so it is answered first.
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const HttpError &http) {
        return http.statusCode() == 403 && mentionsExpiry(http.body());
    } catch (...) {
        return false;
    }
}

}  // namespace corvane

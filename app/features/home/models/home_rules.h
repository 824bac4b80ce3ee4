#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <exception>
#include <optional>

namespace corvane {

struct SubscriptionModel;

// The rules of the home screen's cards that are not the connect button's.

// The subscription line: what it says and in which colour. `shown` is false
// while the subscription loads (or reloads) or failed, unless the user is a
// VIP, whose line never waits for the subscription.
struct SubscriptionLine {
    enum class Kind { Hidden, Vip, Active, None };

    Kind kind;
    QString text;
    QColor colour;

    SubscriptionLine(Kind kind, QString text, QColor colour)
        : kind(kind), text(std::move(text)), colour(colour) {}
};

// vip: the loaded user's isVipSecret. settled: the subscription finished
// loading without error; subscription: its value then (none: no
// subscription). now: for the days left.
SubscriptionLine subscriptionLine(bool vip, bool settled,
                                  const std::optional<SubscriptionModel> &subscription,
                                  const QDateTime &now);

// Whether a failed connect means the service refused the account because
// its subscription ran out: the access request answered 403 with the
// marker "subscription_expired".
bool isSubscriptionRefusal(const std::exception_ptr &error);

}  // namespace corvane

#pragma once

// The profile's rules as plain functions: what the account card, the
// subscription card and the account rows say for a given state of the reads.
// Texts go through the translation tables (context "ProfileRules"); those the
// service's audience reads in Russian only stay as written.

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <exception>
#include <optional>

#include "core/api/subscription_model.h"
#include "core/api/telegram_bind_models.h"
#include "core/api/user_model.h"
#include "core/json/ordered_json.h"

namespace corvane::profile {

// The one-line plan description: VIP, else the active subscription's plan
// and whole days left, else the free plan.
QString planLabel(const std::optional<UserModel> &user,
                  const std::optional<SubscriptionModel> &subscription,
                  const QDateTime &now = QDateTime::currentDateTimeUtc());

enum class BadgeKind { VipActive, Inactive, Active };

struct SubscriptionBadge {
    SubscriptionBadge(QString text, BadgeKind kind) : text(std::move(text)), kind(kind) {}
    QString text;
    BadgeKind kind;
};

SubscriptionBadge subscriptionBadge(bool vip, const std::optional<SubscriptionModel> &subscription,
                                    const QDateTime &now = QDateTime::currentDateTimeUtc());

// "Renew subscription" for an active one, else "Buy subscription".
QString subscriptionButtonText(const std::optional<SubscriptionModel> &subscription,
                               const QDateTime &now = QDateTime::currentDateTimeUtc());

// The first character of the first name in capitals, "U" without one.
QString avatarLetter(const QString &firstName);

// The e-mail row's subtitle: the address and whether it is confirmed, or the
// invitation to bind one.
QString emailSubtitle(const std::optional<UserModel> &user);

// The Telegram row's trailing part for a state of the binding read.
enum class TelegramRowState { Loading, Error, Bound, Unbound };

struct TelegramRow {
    TelegramRow(TelegramRowState state, QString text) : state(state), text(std::move(text)) {}
    TelegramRowState state;
    QString text;
};

TelegramRow telegramRow(bool loading, bool hasError,
                        const std::optional<TelegramBindStatus> &status);

// The name of a language code as the language row shows it.
QString languageName(const QString &code);

// A binding deep link from the service may be opened only when it is an
// https page or a tg link with something to open: anything else could reach
// a local handler the service has no business starting.
bool isOpenableBindingLink(const QUrl &url);

// The e-mail binding sheet's local checks.
bool isValidBindingEmail(const QString &email);
bool isValidBindingCode(const QString &code);
// What the e-mail binding sheet shows for a failed request.
QString emailBindingErrorText(const std::exception_ptr &failure);

// The plain text of a JSON value as the service sent it: numbers in their
// shortest form (20, 12.5), text as it is, "null" for null.
QString jsonText(const JsonValue &value);

}  // namespace corvane::profile

/*
 * Feeds the referral screen's QML properties from two provider states, the referral statistics and
 * the partner record. Each getter reads the current state from the container and passes the record
 * through the referral rules, so no copy of the data is kept here. attached() follows both
 * providers and restarts a statistics read that failed earlier. The actions invalidate a provider,
 * copy the link or open the web dashboard. Without a container, every state reads as absent.
 */
#include "features/referral/screens/referral_view_model.h"

#include <QCoreApplication>
#include <QUrl>
#include <QVariantMap>

#include "core/config/build_settings.h"
#include "core/platform/link_opener.h"
#include "features/profile/models/profile_rules.h"
#include "features/referral/models/referral_rules.h"
#include "features/referral/providers/referral_providers.h"

namespace corvane {

// Texts are looked up under the class name without its namespace (the
// context the translation table files them under), hence translate() in
// place of the namespaced tr().
namespace {

// nullopt means there is no container. Callers treat it as not loaded yet: referralLoading is
// true, and partner and refreshing are false.
std::optional<AsyncValue<JsonObject>> stateOf(ProviderContainer *providers,
                                              const AsyncProvider<JsonObject> &provider) {
    if (providers == nullptr) {
        return std::nullopt;
    }
    return providers->read(provider);
}

JsonObject recordOf(ProviderContainer *providers, const AsyncProvider<JsonObject> &provider) {
    const std::optional<AsyncValue<JsonObject>> state = stateOf(providers, provider);
    // An empty record stands in while nothing has arrived yet or after a failure that kept no
    // value, so the getters fall back to their defaults. A failed reload that still holds a value
    // returns that last record.
    return state.has_value() && state->hasValue() ? *state->valueOrNull() : JsonObject();
}

QVariantMap figure(const QString &value, const QString &label, const char *color, const char *image,
                   const char *icon) {
    // The keys match the figure entries the QML reads: value, label, color, image and icon.
    return QVariantMap{{QStringLiteral("value"), value},
                       {QStringLiteral("label"), label},
                       {QStringLiteral("color"), QString::fromLatin1(color)},
                       {QStringLiteral("image"), QString::fromLatin1(image)},
                       {QStringLiteral("icon"), QString::fromLatin1(icon)}};
}

}  // namespace

ReferralViewModel::ReferralViewModel(QObject *parent) : AppViewModel(parent) {}

ReferralViewModel::~ReferralViewModel() = default;

// Both providers are followed so that their changes reach the screen.
void ReferralViewModel::attached() {
    follow(referralStatsProvider);
    follow(partnerMeProvider);
    // The statistics stay in the container for the whole run, a failed
    // read too: opening the screen again asks the service again.
    const std::optional<AsyncValue<JsonObject>> state = stateOf(container(), referralStatsProvider);
    // Only a finished failure is invalidated. A read that is still loading is left alone, and a
    // successful record is reused without asking the service again.
    if (state.has_value() && state->hasError() && !state->isLoading()) {
        container()->invalidate(referralStatsProvider);
    }
}

bool ReferralViewModel::partner() const {
    const std::optional<AsyncValue<JsonObject>> state = stateOf(container(), partnerMeProvider);
    // A reload that failed keeps the last record: a partner stays a partner
    // and sees the error beside the figures.
    return state.has_value() && state->hasValue() &&
           referral::isPartnerRecord(*state->valueOrNull());
}

QString ReferralViewModel::title() const {
    return partner() ? QCoreApplication::translate("ReferralViewModel", "Partner Program")
                     : QCoreApplication::translate("ReferralViewModel", "Referral program");
}

QString ReferralViewModel::titleImage() const {
    return partner() ? QStringLiteral("assets/brand/icons/ic_balance.png")
                     : QStringLiteral("assets/brand/icons/ic_referral.png");
}

QString ReferralViewModel::titleIcon() const {
    return partner() ? QStringLiteral("account_balance_wallet") : QStringLiteral("handshake");
}

bool ReferralViewModel::referralLoading() const {
    const std::optional<AsyncValue<JsonObject>> state = stateOf(container(), referralStatsProvider);
    // True before any value exists. A reload over an existing record shows the record and not the
    // loading state.
    return !state.has_value() || (state->isLoading() && !state->hasValue());
}

QString ReferralViewModel::referralError() const {
    const std::optional<AsyncValue<JsonObject>> state = stateOf(container(), referralStatsProvider);
    // The error is hidden while a retry is loading, so the old message does not stay beside the
    // spinner.
    if (!state.has_value() || !state->hasError() || state->isLoading()) {
        return QString();
    }
    return QCoreApplication::translate("ReferralViewModel", "Error: %1")
        .arg(errorDisplayText(state->error()));
}

QString ReferralViewModel::code() const {
    return referral::shownReferralCode(recordOf(container(), referralStatsProvider));
}

bool ReferralViewModel::hasCode() const {
    return referral::hasReferralCode(recordOf(container(), referralStatsProvider));
}

QString ReferralViewModel::bonusDays() const {
    return referral::bonusDaysText(recordOf(container(), referralStatsProvider));
}

QString ReferralViewModel::invited() const {
    return referral::countText(recordOf(container(), referralStatsProvider),
                               QStringLiteral("total_referred"));
}

QString ReferralViewModel::rewarded() const {
    return referral::countText(recordOf(container(), referralStatsProvider),
                               QStringLiteral("rewarded_count"));
}

QString ReferralViewModel::earned() const {
    // The count is placed into the translated pattern, so earned_days 14 shows as "+14 d".
    return QCoreApplication::translate("ReferralViewModel", "+%1 d")
        .arg(referral::countText(recordOf(container(), referralStatsProvider),
                                 QStringLiteral("earned_days")));
}

QString ReferralViewModel::percent() const {
    return referral::formatPercent(
        recordOf(container(), partnerMeProvider).value(QStringLiteral("partner_pct")));
}

QString ReferralViewModel::status() const {
    const JsonValue &value =
        recordOf(container(), partnerMeProvider).value(QStringLiteral("partner_status"));
    // A null status is shown as "approved".
    return value.isNull() ? QStringLiteral("approved") : profile::jsonText(value);
}

QVariantList ReferralViewModel::figures() const {
    const JsonObject record = recordOf(container(), partnerMeProvider);
    // Each money figure gets a rouble sign; an available_balance of 1500.5 shows as "1500.50 ₽".
    // The figures are built from the partner record whatever partner() says.
    const auto money = [&record](const char *key) {
        return referral::formatMoney(record.value(QString::fromLatin1(key))) +
               QStringLiteral(" ₽");
    };
    const auto count = [&record](const char *key) {
        return referral::countText(record, QString::fromLatin1(key));
    };
    return {
        figure(money("available_balance"),
               QCoreApplication::translate("ReferralViewModel", "Available"), "#00C897",
               "assets/brand/icons/ic_available.png", "account_balance_wallet"),
        figure(money("pending_balance"),
               QCoreApplication::translate("ReferralViewModel", "Pending"), "#FFB347",
               "assets/brand/icons/ic_pending.png", "hourglass_empty"),
        figure(money("total_earned"),
               QCoreApplication::translate("ReferralViewModel", "Total earned"), "#6C63FF",
               "assets/brand/icons/ic_total_earned.png", "trending_up"),
        figure(money("total_paid"), QCoreApplication::translate("ReferralViewModel", "Paid out"),
               "#6C63FF", "assets/brand/icons/ic_paid_out.png", "paid"),
        figure(count("referrals_count"),
               QCoreApplication::translate("ReferralViewModel", "Referrals"), "#6C63FF",
               "assets/brand/icons/ic_invited.png", "people"),
        figure(count("paying_referrals_count"),
               QCoreApplication::translate("ReferralViewModel", "Paying"), "#00C897",
               "assets/brand/icons/ic_paying_users.png", "attach_money"),
    };
}

QString ReferralViewModel::dashboardText() const {
    return QCoreApplication::translate(
               "ReferralViewModel",
               "Manage payouts, view earning history, configure payment details and detailed "
               "stats in the web dashboard at %1")
        .arg(BuildSettings::siteDomain());
}

bool ReferralViewModel::refreshing() const {
    const std::optional<AsyncValue<JsonObject>> state = stateOf(container(), partnerMeProvider);
    // Only a reload over a kept record counts as refreshing; the first load does not.
    return state.has_value() && state->isLoading() && state->hasValue();
}

QString ReferralViewModel::partnerError() const {
    const std::optional<AsyncValue<JsonObject>> state = stateOf(container(), partnerMeProvider);
    // The state is dereferenced without its own check because partner() returns true only when the
    // state exists and holds a value.
    if (!partner() || !state->hasError() || state->isLoading()) {
        return QString();
    }
    return QCoreApplication::translate("ReferralViewModel", "Error: %1")
        .arg(errorDisplayText(state->error()));
}

QString ReferralViewModel::link() const {
    const JsonObject stats = recordOf(container(), referralStatsProvider);
    if (!referral::hasReferralCode(stats)) {
        return QString();
    }
    return referral::referralLink(BuildSettings::botUsername(), referral::referralCode(stats));
}

void ReferralViewModel::copyLink() {
    const QString text = link();
    // Without a code there is no working link: the buttons are disabled,
    // and a press that still arrives (a screen reader) copies nothing.
    if (text.isEmpty()) {
        return;
    }
    copyExactly(text);
    showInformation(QCoreApplication::translate("ReferralViewModel", "Link copied"));
}

void ReferralViewModel::refreshPartner() {
    // Nothing is invalidated while a refresh is already running, so repeated pulls do not restart
    // the request.
    if (ProviderContainer *providers = container(); providers != nullptr && !refreshing()) {
        providers->invalidate(partnerMeProvider);
    }
}

void ReferralViewModel::retryReferral() {
    // Unlike attached(), the retry invalidates whatever state the statistics are in.
    if (ProviderContainer *providers = container()) {
        providers->invalidate(referralStatsProvider);
    }
}

void ReferralViewModel::openDashboard() {
    ProviderContainer *providers = container();
    // The container is needed to reach linkOpenerProvider; without one the press does nothing.
    if (providers == nullptr) {
        return;
    }
    const QUrl page(QStringLiteral("https://%1/app/partner").arg(BuildSettings::siteDomain()));
    // The outcome is not reported: the text above names the site anyway.
    openTrustedLink(*providers->read(linkOpenerProvider), page);
}

}  // namespace corvane

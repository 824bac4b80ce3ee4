/*
 * Two screens over the provider container. PlansViewModel reads plansProvider on each property
 * access instead of caching it. It lists only priced plans, tracks the selected id and opens a
 * payment link through the link opener. PromoCodeViewModel runs a two-step flow on one button: the
 * first submit validates the filtered code and keeps the answer, and a submit while an answer is
 * held redeems it. A redemption invalidates the account providers and pops the route with true.
 * Editing the code drops a held answer and the error, which returns the flow to validation.
 */
#include "features/plans/screens/plans_view_models.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include "core/api/vpn_api_providers.h"
#include "core/config/build_settings.h"
#include "core/platform/link_opener.h"
#include "core/router/router.h"
#include "features/auth/providers/auth_providers.h"
#include "features/auth/services/device_service.h"
#include "features/plans/models/plan_rules.h"

namespace corvane {

// Texts are looked up under the class name without its namespace (the
// context the translation table files them under), hence translate() in
// place of the namespaced tr().

// ---------------------------------------------------------------------------
// Plans

PlansViewModel::PlansViewModel(QObject *parent) : AppViewModel(parent) {}

PlansViewModel::~PlansViewModel() = default;

void PlansViewModel::attached() {
    follow(plansProvider);
    // The plans stay in the container for the whole run, a failed read too:
    // without this, opening the screen again would show the old failure
    // instead of asking the service again.
    ProviderContainer *providers = container();
    if (providers != nullptr) {
        const AsyncValue<QList<PlanModel>> &state = providers->read(plansProvider);
        // Only a settled failure is dropped; a load that is still running is left alone so it is
        // not started twice.
        if (state.hasError() && !state.isLoading()) {
            providers->invalidate(plansProvider);
        }
    }
}

void PlansViewModel::retry() {
    ProviderContainer *providers = container();
    // A retry while a load runs is ignored, so repeated taps do not restart the request.
    if (providers != nullptr && !providers->read(plansProvider).isLoading()) {
        providers->invalidate(plansProvider);
    }
}

bool PlansViewModel::loading() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        // No container yet counts as loading, so the screen shows its spinner rather than an empty
        // list.
        return true;
    }
    const AsyncValue<QList<PlanModel>> &state = providers->read(plansProvider);
    // A reload over an existing value is not reported as loading.
    return state.isLoading() && !state.hasValue();
}

QString PlansViewModel::errorText() const {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return QString();
    }
    const AsyncValue<QList<PlanModel>> &state = providers->read(plansProvider);
    return state.hasError() && !state.isLoading() ? errorDisplayText(state.error()) : QString();
}

QVariantList PlansViewModel::plans() const {
    QVariantList list;
    ProviderContainer *providers = container();
    // An error hides the list, even when an older value is still held.
    if (providers == nullptr || !errorText().isEmpty()) {
        return list;
    }
    const AsyncValue<QList<PlanModel>> &state = providers->read(plansProvider);
    if (!state.hasValue()) {
        return list;
    }
    // valueOrNull is dereferenced only after hasValue was checked above.
    for (const PlanModel &plan : plans::listedPlans(*state.valueOrNull())) {
        list.append(QVariantMap{{QStringLiteral("id"), plan.id},
                                {QStringLiteral("name"), plan.name},
                                {QStringLiteral("popular"), plans::isPopularPlan(plan.name)},
                                {QStringLiteral("line"), plans::planLine(plan)},
                                {QStringLiteral("price"), plans::priceText(plan.price)},
                                {QStringLiteral("period"), plans::periodText(plan)}});
    }
    return list;
}

QString PlansViewModel::buttonText() const {
    // Any id of zero or above counts as a selection; a negative one means none.
    return m_selectedId >= 0 ? QCoreApplication::translate("PlansViewModel", "Pay in Telegram")
                             : QCoreApplication::translate("PlansViewModel", "Select a Plan");
}

void PlansViewModel::select(int id) {
    if (id != m_selectedId) {
        m_selectedId = id;
        emit textsChanged();
    }
}

QString PlansViewModel::paymentLink() {
    return QStringLiteral("https://t.me/%1?start=plans").arg(BuildSettings::botUsername());
}

void PlansViewModel::pay() {
    ProviderContainer *providers = container();
    if (providers == nullptr || !canPay()) {
        return;
    }
    // busy is raised for the open and cleared after it, whether the link opened or a failure was
    // shown.
    m_busy = true;
    emit textsChanged();
    try {
        const std::shared_ptr<LinkOpener> opener = providers->read(linkOpenerProvider);
        const QUrl link(paymentLink());
        // A desktop without a handler, or one whose handler refused the
        // link: either way nothing opened, and the user must hear so.
        if (!opener->canOpen(link) || !opener->open(link)) {
            showFailure(QCoreApplication::translate("PlansViewModel",
                                                    "Payment error: Telegram is not available"));
        }
    } catch (const std::exception &error) {
        showFailure(QCoreApplication::translate("PlansViewModel", "Payment error: %1")
                        .arg(errorDisplayText(error)));
    }
    m_busy = false;
    emit textsChanged();
}

// ---------------------------------------------------------------------------
// Promo code

PromoCodeViewModel::PromoCodeViewModel(QObject *parent) : AppViewModel(parent) {}

PromoCodeViewModel::~PromoCodeViewModel() = default;

void PromoCodeViewModel::setCode(const QString &code) {
    const QString filtered = plans::filterPromoCode(code);
    const bool changed = filtered != m_code;
    m_code = filtered;
    // Emitted even when the filtered text equals the old one: the field
    // shows what was typed or pasted and must be told to show this instead.
    emit codeChanged();
    // The held answer and error are cleared only when the filtered code really changed. Typing a
    // character that is dropped, such as a space, leaves a validated code in place.
    if (changed && (!m_error.isEmpty() || m_validated)) {
        m_error.clear();
        m_validated.reset();
        emit stateChanged();
    }
}

QString PromoCodeViewModel::description() const {
    return m_validated ? plans::promoDescription(*m_validated) : QString();
}

QString PromoCodeViewModel::daysLine() const {
    if (!m_validated) {
        return QString();
    }
    const auto days = plans::promoDays(*m_validated);
    return days ? QStringLiteral("+%1 дней подписки").arg(*days) : QString();
}

QString PromoCodeViewModel::percentLine() const {
    if (!m_validated) {
        return QString();
    }
    const auto percent = plans::promoPercent(*m_validated);
    return percent ? QStringLiteral("Скидка %1%").arg(*percent) : QString();
}

QString PromoCodeViewModel::buttonText() const {
    if (m_validated) {
        // Four texts in all: check or activate, each with a busy form while its request runs.
        return m_busy ? QStringLiteral("Активируем...") : QStringLiteral("Активировать");
    }
    return m_busy ? QStringLiteral("Проверяем...") : QStringLiteral("Проверить код");
}

void PromoCodeViewModel::submit() {
    if (m_busy || container() == nullptr) {
        return;
    }
    // A held answer means the code was validated, so this tap redeems it; the local field check
    // applies only before validation.
    if (m_validated) {
        QCoro::connect(runRedeem(m_code.trimmed().toUpper()), this, [] {});
        return;
    }
    // A local problem is shown without asking the service, and it replaces any earlier error.
    if (const auto problem = plans::promoFieldError(m_code)) {
        m_error = *problem;
        emit stateChanged();
        return;
    }
    QCoro::connect(runValidate(m_code.trimmed().toUpper()), this, [] {});
}

QCoro::Task<void> PromoCodeViewModel::runValidate(QString code) {
    QPointer<PromoCodeViewModel> self(this);
    // The service is read before any suspension, while the container is known to exist because
    // submit checked it.
    const std::shared_ptr<VpnApiService> api = container()->read(vpnApiServiceProvider);
    m_busy = true;
    m_error.clear();
    // The answer is cleared before the await, so during validation a submit cannot redeem, and
    // m_busy blocks it as well.
    m_validated.reset();
    emit stateChanged();
    std::optional<JsonObject> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api->validatePromo(code);
    } catch (...) {
        failure = std::current_exception();
    }
    // The screen may be destroyed during the request; nothing is written to it then.
    if (!self) {
        co_return;
    }
    self->m_busy = false;
    if (failure) {
        self->m_error = plans::promoErrorText(failure, QStringLiteral("Не удалось проверить код"));
    } else if (!plans::promoAnswerValid(*answer)) {
        // A 200 answer may still refuse the code; it is not a valid one.
        const JsonValue &message = answer->value(QStringLiteral("message"));
        // A non-empty text "message" in the refusal is shown; otherwise a fixed invalid-code text
        // is used.
        self->m_error = message.isString() && !message.toString().isEmpty()
                            ? message.toString()
                            : QStringLiteral("Промокод недействителен");
    } else {
        // Holding the answer switches the button and the next submit to activation.
        self->m_validated = answer;
    }
    emit self->stateChanged();
}

QCoro::Task<void> PromoCodeViewModel::runRedeem(QString code) {
    QPointer<PromoCodeViewModel> self(this);
    QPointer<ProviderContainer> providers(container());
    // Both services are read before the first await, while the container is known to exist.
    const std::shared_ptr<VpnApiService> api = providers->read(vpnApiServiceProvider);
    const std::shared_ptr<DeviceService> devices = providers->read(deviceServiceProvider);
    m_busy = true;
    m_error.clear();
    emit stateChanged();
    std::exception_ptr failure;
    JsonObject answer;
    try {
        // The device id is an optional and is passed to redeemPromo as it comes.
        const std::optional<QString> fingerprint = co_await devices->getDeviceId();
        answer = co_await api->redeemPromo(code, fingerprint);
        // The account changed (days, maybe the status): every screen that
        // shows it reads it again, whether or not this one is still shown.
        if (providers) {
            // Reached only when redeemPromo returned, so a failed redemption leaves the account
            // providers as they were.
            providers->invalidate(meProvider);
            providers->invalidate(currentSubscriptionProvider);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    self->m_busy = false;
    // On failure the held answer stays, so the button still offers activation and the user can try
    // again.
    if (failure) {
        self->m_error =
            plans::promoErrorText(failure, QStringLiteral("Не удалось активировать код"));
        emit self->stateChanged();
        co_return;
    }
    emit self->stateChanged();
    // The success text comes from the answer: days, else a percent, else a generic line.
    self->showSuccess(plans::promoSuccessText(answer));
    if (Router *current = self->router()) {
        // Pops with true so the previous screen can tell a redemption from a plain back.
        current->pop(QVariant(true));
    }
}

}  // namespace corvane

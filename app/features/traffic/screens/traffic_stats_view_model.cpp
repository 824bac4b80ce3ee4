/*
 * Backs the traffic statistics screen for one selected period. follow() subscribes to the
 * trafficStatsProvider member for m_period and re-emits its changes as changed(), which also fires
 * on textsChanged. Every getter reads that member's AsyncValue anew and derives its text through
 * summariseTraffic. selectPeriod() and refresh() first change or invalidate the member, then
 * follow again.
 */
#include "features/traffic/screens/traffic_stats_view_model.h"

#include <QVariantMap>

#include <QCoreApplication>

#include "core/json/ordered_json.h"
#include "features/traffic/models/traffic_stats_text.h"
#include "features/traffic/providers/traffic_providers.h"

namespace corvane {

TrafficStatsViewModel::TrafficStatsViewModel(QObject *parent) : AppViewModel(parent) {
    // Every property is re-read when the texts change, including the translated error prefix.
    connect(this, &AppViewModel::textsChanged, this, &TrafficStatsViewModel::changed);
}

void TrafficStatsViewModel::attached() {
    follow();
}

void TrafficStatsViewModel::follow() {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // Replaces the subscription with one for the current period.
    m_subscription =
        providers->listenChanges(trafficStatsProvider(m_period), [this] { emit changed(); });
    // Reading starts the load of a period not fetched yet.
    providers->read(trafficStatsProvider(m_period));
    emit changed();
}

void TrafficStatsViewModel::selectPeriod(int days) {
    ProviderContainer *providers = container();
    if (providers == nullptr) {
        return;
    }
    // A failed period is not kept as the answer: choosing it again retries.
    if (providers->exists(trafficStatsProvider(days))) {
        const AsyncValue<JsonObject> current = providers->read(trafficStatsProvider(days));
        if (current.hasError() && !current.isLoading()) {
            providers->invalidate(trafficStatsProvider(days));
        }
    }
    if (days != m_period) {
        m_period = days;
        emit periodChanged();
    }
    // Re-follows even when the period is unchanged, so an invalidated member is read again.
    follow();
}

void TrafficStatsViewModel::refresh() {
    if (ProviderContainer *providers = container()) {
        // Drops the cached answer so the read in follow() fetches the period again.
        providers->invalidate(trafficStatsProvider(m_period));
        follow();
    }
}

namespace {

std::optional<AsyncValue<JsonObject>> current(ProviderContainer *providers, int period) {
    if (providers == nullptr) {
        return std::nullopt;
    }
    return providers->read(trafficStatsProvider(period));
}

}  // namespace

bool TrafficStatsViewModel::loading() const {
    const auto value = current(container(), m_period);
    // Without a container the screen counts as loading; a reload that still holds old figures or
    // an old error is not loading but refreshing.
    return !value || (value->isLoading() && !value->hasValue() && !value->hasError());
}

bool TrafficStatsViewModel::refreshing() const {
    const auto value = current(container(), m_period);
    // True during any load, the first one included.
    return value && value->isLoading();
}

bool TrafficStatsViewModel::hasError() const {
    const auto value = current(container(), m_period);
    // A running retry hides the error.
    return value && value->hasError() && !value->isLoading();
}

QString TrafficStatsViewModel::errorText() const {
    const auto value = current(container(), m_period);
    // Unlike hasError(), this does not check isLoading, so the text stays available during a
    // retry.
    return value && value->hasError()
               ? QCoreApplication::translate("TrafficStatsViewModel", "Error: ") +
                     value->errorText()
               : QString();
}

bool TrafficStatsViewModel::hasData() const {
    const auto value = current(container(), m_period);
    // Data counts only when there is a value and no settled error.
    return value && value->hasValue() && !hasError();
}

namespace {

// Recomputed on each getter call, so the day list is parsed anew for every property read.
TrafficSummary summary(ProviderContainer *providers, int period) {
    const auto value = current(providers, period);
    // A reload that failed keeps the old figures beside its error; the
    // screen shows the error then, and value() would throw it.
    if (!value || !value->hasValue() || value->hasError()) {
        return TrafficSummary();
    }
    return summariseTraffic(*value->valueOrNull());
}

}  // namespace

QString TrafficStatsViewModel::downloadText() const {
    // With no usable value the summary holds zeros, which gives "0 MB".
    return formatTrafficCard(summary(container(), m_period).downloadMb);
}

QString TrafficStatsViewModel::uploadText() const {
    return formatTrafficCard(summary(container(), m_period).uploadMb);
}

QString TrafficStatsViewModel::totalText() const {
    return formatTrafficTotal(summary(container(), m_period).totalMb);
}

bool TrafficStatsViewModel::hasDays() const {
    return !summary(container(), m_period).days.isEmpty();
}

QVariantList TrafficStatsViewModel::days() const {
    QVariantList list;
    for (const TrafficDayRow &row : summary(container(), m_period).days) {
        list.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("fraction"), row.fraction},
                                {QStringLiteral("value"), row.value}});
    }
    return list;
}

}  // namespace corvane

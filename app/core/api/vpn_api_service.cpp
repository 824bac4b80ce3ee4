/*
 * Maps each service endpoint to a coroutine that sends one request through the HttpClient and
 * turns the answer into a model or a plain JSON object. Bodies are checked with the record
 * readers, so a wrongly shaped answer ends in FormatError. Reads that may find nothing pass their
 * request through getUnlessNotFound, which turns a 404 into none. The ad, partner and impression
 * calls swallow some or all HTTP failures.
 */
#include "core/api/vpn_api_service.h"

#include "core/api/model_json.h"
#include "core/http/http_client.h"
#include "core/http/http_error.h"

namespace corvane {

namespace {

// True only for a BadResponse error that carries a status code found in the list; other kinds and
// errors without a status never match.
bool hasStatus(const HttpError &error, std::initializer_list<int> statuses) {
    if (error.kind() != HttpErrorKind::BadResponse || !error.statusCode()) {
        return false;
    }
    for (int status : statuses) {
        if (*error.statusCode() == status) {
            return true;
        }
    }
    return false;
}

// The answer, or none when the service said 404.
QCoro::Task<std::optional<HttpResponse>> getUnlessNotFound(QCoro::Task<HttpResponse> request) {
    // The task is built by the caller and only awaited here. Any HttpError but a 404, and every
    // other exception, passes through unchanged.
    try {
        co_return co_await std::move(request);
    } catch (const HttpError &error) {
        if (!hasStatus(error, {404})) {
            throw;
        }
    }
    co_return std::nullopt;
}

template <typename Model>
QList<Model> listOf(const JsonValue &body, const char *record) {
    QList<Model> models;
    // arrayOfObjects throws unless the body is an array of objects, and a FormatError from any
    // element's fromJson fails the whole list.
    for (const JsonValue &element : record::arrayOfObjects(body, record)) {
        models.append(Model::fromJson(element.toObject()));
    }
    return models;
}

}  // namespace

// Keeps a shared reference to the client; every endpoint call and baseUrl go through it.
VpnApiService::VpnApiService(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QString VpnApiService::baseUrl() const {
    QString url = m_client->baseUrl();
    // Drops a trailing "/api" so the URL points at the service root, e.g. "host/api" becomes
    // "host"; other URLs are returned as they are.
    if (url.endsWith(QLatin1String("/api"))) {
        url.chop(4);
    }
    return url;
}

QCoro::Task<QList<RegionModel>> VpnApiService::getRegions() {
    const HttpResponse response = co_await m_client->get(QStringLiteral("/regions"));
    co_return listOf<RegionModel>(response.data, "RegionModel");
}

QCoro::Task<UserModel> VpnApiService::getMe() {
    const HttpResponse response = co_await m_client->get(QStringLiteral("/me"));
    // objectBody throws FormatError unless the body is an object, before UserModel checks its
    // keys.
    co_return UserModel::fromJson(record::objectBody(response.data, "UserModel"));
}

QCoro::Task<std::optional<SubscriptionModel>> VpnApiService::getCurrentSubscription() {
    const std::optional<HttpResponse> response =
        co_await getUnlessNotFound(m_client->get(QStringLiteral("/subscriptions/current")));
    // Only a 404 lands here; any other error has already propagated.
    if (!response) {
        co_return std::nullopt;
    }
    co_return SubscriptionModel::fromJson(record::objectBody(response->data, "SubscriptionModel"));
}

QCoro::Task<std::optional<VpnAccessModel>> VpnApiService::getCurrentVpnAccess() {
    const std::optional<HttpResponse> response =
        co_await getUnlessNotFound(m_client->get(QStringLiteral("/vpn/access/current")));
    if (!response) {
        co_return std::nullopt;
    }
    co_return VpnAccessModel::fromJson(record::objectBody(response->data, "VpnAccessModel"));
}

QCoro::Task<VpnAccessModel> VpnApiService::createVpnAccess(qint64 regionId) {
    // Bodies and queries are built before the co_await: see
    // core/async/coroutine_traps.h.
    const JsonValue body(JsonObject{{QStringLiteral("region_id"), regionId}});
    const HttpResponse response =
        co_await m_client->post(QStringLiteral("/vpn/access/create"), body);
    co_return VpnAccessModel::fromJson(record::objectBody(response.data, "VpnAccessModel"));
}

QCoro::Task<std::optional<VpnExportModel>> VpnApiService::getVpnExport() {
    const std::optional<HttpResponse> response =
        co_await getUnlessNotFound(m_client->get(QStringLiteral("/vpn/access/export")));
    if (!response) {
        co_return std::nullopt;
    }
    co_return VpnExportModel::fromJson(record::objectBody(response->data, "VpnExportModel"));
}

QCoro::Task<JsonObject> VpnApiService::getQrData() {
    const HttpResponse response = co_await m_client->get(QStringLiteral("/vpn/access/qr"));
    co_return record::objectBody(response.data, "QR data");
}

QCoro::Task<JsonObject> VpnApiService::getBalance() {
    const HttpResponse response = co_await m_client->get(QStringLiteral("/me/balance"));
    co_return record::objectBody(response.data, "Balance");
}

QCoro::Task<TelegramBindStatus> VpnApiService::telegramBindStatus() {
    const HttpResponse response =
        co_await m_client->get(QStringLiteral("/me/telegram/bind/status"));
    co_return TelegramBindStatus::fromJson(record::objectBody(response.data, "TelegramBindStatus"));
}

QCoro::Task<TelegramBindStart> VpnApiService::telegramBindStart() {
    // The start endpoint gets an empty JSON object as its body rather than none.
    const JsonValue body{JsonObject()};
    const HttpResponse response =
        co_await m_client->post(QStringLiteral("/me/telegram/bind/start"), body);
    co_return TelegramBindStart::fromJson(record::objectBody(response.data, "TelegramBindStart"));
}

QCoro::Task<bool> VpnApiService::telegramUnlink() {
    const HttpResponse response = co_await m_client->post(QStringLiteral("/me/telegram/unlink"));
    // A null body means false; in an object body, an absent or null "was_bound" also gives false.
    if (response.data.isNull()) {
        co_return false;
    }
    const JsonObject &body = record::objectBody(response.data, "Telegram unlink");
    co_return record::optionalBool(body, "Telegram unlink", QStringLiteral("was_bound"))
        .value_or(false);
}

// email is taken by value, so the coroutine frame keeps its own copy across the suspension.
QCoro::Task<void> VpnApiService::requestEmailBinding(QString email) {
    const JsonValue body(JsonObject{{QStringLiteral("email"), email}});
    // The reply is awaited only for its errors; its body is not read.
    co_await m_client->post(QStringLiteral("/me/email/bind/request"), body);
}

QCoro::Task<void> VpnApiService::confirmEmailBinding(QString email, QString code) {
    const JsonValue body(
        JsonObject{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}});
    co_await m_client->post(QStringLiteral("/me/email/bind/confirm"), body);
}

QCoro::Task<QList<PlanModel>> VpnApiService::getPlans() {
    const HttpResponse response = co_await m_client->get(QStringLiteral("/plans"));
    co_return listOf<PlanModel>(response.data, "PlanModel");
}

QCoro::Task<JsonObject> VpnApiService::validatePromo(QString code) {
    const JsonValue body(JsonObject{{QStringLiteral("code"), code}});
    const HttpResponse response = co_await m_client->post(QStringLiteral("/promo/validate"), body);
    co_return record::objectBody(response.data, "Promo validation");
}

QCoro::Task<JsonObject> VpnApiService::redeemPromo(QString code,
                                                   std::optional<QString> deviceFingerprint) {
    JsonObject body{{QStringLiteral("code"), code}};
    // An absent or empty fingerprint leaves the key out of the body.
    if (deviceFingerprint && !deviceFingerprint->isEmpty()) {
        body.set(QStringLiteral("device_fingerprint"), *deviceFingerprint);
    }
    const HttpResponse response =
        co_await m_client->post(QStringLiteral("/promo/redeem"), std::optional<JsonValue>(body));
    co_return record::objectBody(response.data, "Promo redemption");
}

QCoro::Task<JsonObject> VpnApiService::getPartnerMe() {
    std::optional<HttpResponse> response;
    try {
        // Only 404 and 401 turn into the not-partner answer below; any other error is rethrown.
        response = co_await m_client->get(QStringLiteral("/partner/me"));
    } catch (const HttpError &error) {
        if (!hasStatus(error, {404, 401})) {
            throw;
        }
    }
    if (!response) {
        JsonObject notPartner{{QStringLiteral("is_partner"), false},
                              {QStringLiteral("partner_status"), "none"}};
        co_return notPartner;
    }
    co_return record::objectBody(response->data, "Partner programme");
}

QCoro::Task<JsonObject> VpnApiService::getReferralStats() {
    const HttpResponse response = co_await m_client->get(QStringLiteral("/referrals"));
    co_return record::objectBody(response.data, "Referral statistics");
}

QCoro::Task<std::optional<JsonObject>> VpnApiService::getCurrentAd(QString platform,
                                                                   std::optional<qint64> userId) {
    HttpQuery query{{QStringLiteral("platform"), platform}};
    if (userId) {
        // user_id is added only when known, as decimal text, e.g. 42 becomes "42".
        query.append({QStringLiteral("user_id"), QString::number(*userId)});
    }
    std::optional<HttpResponse> response;
    try {
        response = co_await m_client->get(QStringLiteral("/ads/current"), query);
    } catch (const HttpError &) {
        // An ad is never worth an error on the home screen.
    }
    // A failed request or a null body gives none; a body that is not an object still throws
    // FormatError.
    if (!response || response->data.isNull()) {
        co_return std::nullopt;
    }
    co_return record::objectBody(response->data, "Ad");
}

QCoro::Task<QList<JsonObject>> VpnApiService::listActiveAds() {
    // At most 50 ads are asked for, on the platform that adPlatform() gives.
    const HttpQuery query{{QStringLiteral("platform"), adPlatform()},
                          {QStringLiteral("limit"), QStringLiteral("50")}};
    std::optional<HttpResponse> response;
    try {
        // Any HttpError yields an empty list, but an answer that is not an array of objects still
        // throws.
        response = co_await m_client->get(QStringLiteral("/ads/list"), query);
    } catch (const HttpError &) {
    }
    QList<JsonObject> ads;
    if (!response) {
        co_return ads;
    }
    for (const JsonValue &ad : record::arrayOfObjects(response->data, "Ad")) {
        ads.append(ad.toObject());
    }
    co_return ads;
}

QCoro::Task<void> VpnApiService::recordAdImpression(qint64 adId, std::optional<qint64> userId) {
    // user_id is a JSON number in this body, unlike the text form used in query strings.
    JsonObject body{{QStringLiteral("platform"), adPlatform()}};
    if (userId) {
        body.set(QStringLiteral("user_id"), *userId);
    }
    try {
        // The path carries the id, e.g. ad 7 posts to "/ads/7/impression"; every exception from
        // the post is swallowed.
        co_await m_client->post(QStringLiteral("/ads/%1/impression").arg(adId),
                                std::optional<JsonValue>(body));
    } catch (...) {
        // Counting impressions is the service's business; a lost one is fine.
    }
}

QCoro::Task<std::optional<JsonObject>> VpnApiService::getAppVersion(QString currentVersion,
                                                                    QString platform) {
    const HttpQuery query{{QStringLiteral("platform"), platform},
                          {QStringLiteral("current"), currentVersion}};
    const std::optional<HttpResponse> response =
        co_await getUnlessNotFound(m_client->get(QStringLiteral("/app/version"), query));
    // A 404 or a null body means there is no version information.
    if (!response || response->data.isNull()) {
        co_return std::nullopt;
    }
    co_return record::objectBody(response->data, "App version");
}

QCoro::Task<JsonObject> VpnApiService::runLeakTest() {
    const HttpResponse response = co_await m_client->get(QStringLiteral("/tools/leak-test"));
    co_return record::objectBody(response.data, "Leak test");
}

QCoro::Task<JsonObject> VpnApiService::getTrafficStats(int days) {
    // days goes as decimal text, e.g. 7 becomes "7".
    const HttpQuery query{{QStringLiteral("days"), QString::number(days)}};
    const HttpResponse response = co_await m_client->get(QStringLiteral("/vpn/stats"), query);
    co_return record::objectBody(response.data, "Traffic statistics");
}

}  // namespace corvane

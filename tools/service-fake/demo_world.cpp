/*
 * Imitates the service's HTTP API in memory for demos and tests. handle takes a recorded request
 * and returns a FakeAnswer. It serves site-root probe and speed-test pages and public API reads
 * itself, sends sign-in to handleAuth, and passes bearer-authorised calls to handleSupport or
 * handleAccount. All state lives in the object: accounts keyed by id (two seeded, plus any
 * registered), tokens mapped to account ids, one-time codes keyed by a prefixed target such as
 * "email:" plus the address, promo usage, and ad impression counts. sendCode issues codes,
 * checkCode consumes them, and lastCode reads one back.
 */
#include "demo_world.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include "core/config/build_settings.h"
#include "fake_service.h"
#include "features/qr/services/qr_codec.h"

namespace corvane::fake {

namespace {

// Codes live for 600 seconds. checkCode compares the age in seconds with this value, so a code
// issued 601 s ago is refused as expired.
constexpr qint64 kCodeLifetimeSeconds = 10 * 60;

// A region as /regions lists it. An empty sortOrder leaves the sort_order field out of that
// region's entry.
struct Region {
    qint64 id;
    const char *code;
    const char *title;
    const char *country;
    bool active;
    std::optional<int> sortOrder;
};

// Five regions; Istanbul is switched off and has no sort order, as the
// service sends for regions it is still setting up.
const Region kRegions[] = {
    {1, "de-fra", "Frankfurt", "DE", true, 1},
    {2, "nl-ams", "Amsterdam", "NL", true, 2},
    {3, "fi-hel", "Helsinki", "FI", true, 3},
    {4, "us-nyc", "New York", "US", true, 4},
    {5, "tr-ist", "Istanbul", "TR", false, std::nullopt},
};

// Linear search over the five regions; returns nullptr for an unknown id, which /vpn/access/create
// turns into a 404.
const Region *findRegion(qint64 id) {
    for (const Region &region : kRegions) {
        if (region.id == id) {
            return &region;
        }
    }
    return nullptr;
}

// Every timestamp in the answers is converted to UTC and written as ISO 8601 with milliseconds.
QString iso(const QDateTime &time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime now() {
    return QDateTime::currentDateTimeUtc();
}

// The plain error body: {"detail": text}.
JsonObject detail(const QString &text) {
    return JsonObject{{QStringLiteral("detail"), text}};
}

FakeAnswer ok(const JsonValue &body) {
    return FakeAnswer::json(200, body);
}

FakeAnswer fail(int status, const QString &text) {
    return FakeAnswer::json(status, detail(text));
}

// The error body for promo codes: detail holds a machine-readable error_code next to the message,
// so a client can branch on the code rather than the wording.
FakeAnswer coded(int status, const QString &code, const QString &message) {
    return FakeAnswer::json(status, JsonObject{{QStringLiteral("detail"),
                                                JsonObject{{QStringLiteral("error_code"), code},
                                                           {QStringLiteral("message"), message}}}});
}

// The validation answer of the service: a list of failures under "detail".
FakeAnswer invalid(const QString &field, const QString &message) {
    // One failure whose location is ["body", field]. It is wrapped in an array and sent with
    // status 422, the shape the service uses for bad input.
    JsonObject item{{QStringLiteral("loc"), JsonArray{"body", field}},
                    {QStringLiteral("msg"), message},
                    {QStringLiteral("type"), "value_error"}};
    return FakeAnswer::json(422, JsonObject{{QStringLiteral("detail"), JsonArray{item}}});
}

// The 422 answer for an absent or empty field.
FakeAnswer missing(const QString &field) {
    return invalid(field, QStringLiteral("field required"));
}

// Values are trimmed, so a field holding only spaces counts as empty in the checks that follow.
QString text(const JsonObject &body, const QString &key) {
    return body.value(key).toString().trimmed();
}

bool looksLikeEmail(const QString &email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(email).hasMatch();
}

// Strips one leading @ and lowercases, so "@DemoUser" becomes "demouser". byTelegram compares
// against lowercased usernames, which makes Telegram lookups case-insensitive.
QString withoutAt(QString name) {
    if (name.startsWith(QLatin1Char('@'))) {
        name.remove(0, 1);
    }
    return name.toLower();
}

// Fills bytes/4 words of 32 bits from the system generator and returns twice as many hex digits as
// bytes. Every call here passes a multiple of four: 24 bytes fill six words and give 48 digits.
QString randomHex(int bytes) {
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(data.data()), bytes / 4);
    return QString::fromLatin1(data.toHex());
}

// The QR picture of a link, as the service renders it: a PNG in standard
// Base64, so the share screen shows a code a phone can scan.
QString qrPictureOf(const QString &link) {
    // The PNG from encodeQrPng, turned into standard Base64 text for the JSON answer.
    return QString::fromLatin1(encodeQrPng(link, 320).toBase64());
}

}  // namespace

// Seeds two accounts with dates relative to construction time. The demo account is on a trial that
// began a day ago and has six days left, is bound to Telegram, and has one resolved support
// ticket. The partner account has a month's plan with twenty days left and no Telegram.
DemoWorld::DemoWorld() {
    const QDateTime start = now();
    Account demo;
    demo.id = demoUserId();
    demo.firstName = QStringLiteral("Demo");
    demo.email = demoEmail();
    demo.password = demoPassword();
    demo.emailVerified = true;
    demo.telegramUsername = demoTelegram();
    demo.telegramBound = true;
    demo.telegramId = 700042;
    demo.telegramBoundAt = start.addDays(-30);
    demo.subscriptionStatus = QStringLiteral("trial");
    demo.subscriptionStarts = start.addDays(-1);
    demo.subscriptionExpires = start.addDays(6);
    demo.planName = QStringLiteral("Trial");
    demo.planDays = 7;
    // A fresh UUID on each construction, so access links differ between runs.
    demo.accessUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);

    Ticket ticket;
    ticket.id = demoTicketId();
    ticket.subject = QStringLiteral("Slow speed in the evening");
    ticket.priority = QStringLiteral("normal");
    ticket.status = QStringLiteral("resolved");
    ticket.createdAt = start.addDays(-3);
    ticket.updatedAt = start.addDays(-2);
    ticket.messages = {
        {1, QStringLiteral("Speed drops to 2 Mbit/s every evening in Frankfurt."), false,
         ticket.createdAt},
        {2, QStringLiteral("We added capacity in Frankfurt. Please try again tonight."), true,
         ticket.updatedAt},
    };
    // The seeded ticket's ids feed the next-id scan in handleSupport, so new tickets and messages
    // number after it.
    demo.tickets.append(ticket);
    m_accounts.insert(demo.id, demo);

    // A partner of the service: no Telegram, a month's plan, and the partner
    // record with money in both forms the service sends (numbers and text).
    Account partner;
    partner.id = partnerUserId();
    partner.firstName = QStringLiteral("Petra");
    partner.email = partnerEmail();
    partner.password = partnerPassword();
    partner.emailVerified = true;
    partner.subscriptionStatus = QStringLiteral("active");
    partner.subscriptionStarts = start.addDays(-10);
    partner.subscriptionExpires = start.addDays(20);
    partner.planName = QStringLiteral("Month");
    partner.planDays = 30;
    partner.accessUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    partner.totalReferred = 12;
    partner.rewardedCount = 5;
    partner.earnedDays = 35;
    // Money values are mixed on purpose: some are JSON numbers and some are decimal strings, so a
    // client must accept both.
    partner.partnerRecord = JsonObject{
        {QStringLiteral("is_partner"), true},
        {QStringLiteral("partner_status"), "approved"},
        {QStringLiteral("partner_pct"), 20},
        {QStringLiteral("available_balance"), "1500.50"},
        {QStringLiteral("pending_balance"), 320},
        {QStringLiteral("total_earned"), "4820.00"},
        {QStringLiteral("total_paid"), 3000},
        {QStringLiteral("referrals_count"), 12},
        {QStringLiteral("paying_referrals_count"), 5},
    };
    m_accounts.insert(partner.id, partner);
}

// Returns an empty string when no code has been issued for the target.
QString DemoWorld::lastCode(const QString &target) const {
    return m_codes.value(target).code;
}

// The pointer aims into m_accounts, so it should not be kept across an insert into that hash.
DemoWorld::Account *DemoWorld::account(qint64 id) {
    const auto it = m_accounts.find(id);
    return it == m_accounts.end() ? nullptr : &it.value();
}

// A token is "fake-" plus 48 hex digits. Nothing here removes a token, so every token stays valid
// for the life of the object, even after later sign-ins.
QString DemoWorld::issueToken(qint64 userId) {
    const QString token = QStringLiteral("fake-") + randomHex(24);
    m_tokens.insert(token, userId);
    return token;
}

// Uses m_fixedCode when one is set; otherwise a random number below one million, zero-padded to
// six digits, so 4217 becomes "004217".
QString DemoWorld::sendCode(const QString &target) {
    QString code = m_fixedCode;
    if (code.isEmpty()) {
        code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10,
                                        QLatin1Char('0'));
    }
    // Replaces any earlier code for the same target and clears its used mark, so only the newest
    // code works.
    m_codes.insert(target, Code{code, now(), false});
    if (m_log) {
        m_log(QStringLiteral("code for %1: %2").arg(target, code));
    }
    return code;
}

// Returns nullopt when the code is accepted, and otherwise the refusal to send. The checks run in
// order: unknown target 404, already used 400, expired 400, wrong code 400. Only a match marks the
// code used, so wrong guesses do not burn it, but a second correct use is refused.
std::optional<FakeAnswer> DemoWorld::checkCode(const QString &target, const QString &code) {
    const auto it = m_codes.find(target);
    if (it == m_codes.end()) {
        return fail(404, QStringLiteral("Code not found"));
    }
    if (it->used) {
        return fail(400, QStringLiteral("Code already used"));
    }
    if (it->issuedAt.secsTo(now()) > kCodeLifetimeSeconds) {
        return fail(400, QStringLiteral("Code expired"));
    }
    if (it->code != code) {
        return fail(400, QStringLiteral("Invalid code"));
    }
    it->used = true;
    return std::nullopt;
}

// Case-insensitive match; accounts without an email are skipped. With several matches, the first
// in hash order wins.
DemoWorld::Account *DemoWorld::byEmail(const QString &email) {
    for (Account &account : m_accounts) {
        if (account.email && account.email->compare(email, Qt::CaseInsensitive) == 0) {
            return &account;
        }
    }
    return nullptr;
}

// Expects an already lowercased username, as withoutAt gives. The bound flag is not checked, so an
// unlinked account is still found by its old username.
DemoWorld::Account *DemoWorld::byTelegram(const QString &username) {
    for (Account &account : m_accounts) {
        if (account.telegramUsername && account.telegramUsername->toLower() == username) {
            return &account;
        }
    }
    return nullptr;
}

// Requires the exact prefix "Bearer ", then trims the token. A missing header, another scheme or
// an unknown token all give nullptr.
DemoWorld::Account *DemoWorld::authorised(const RecordedRequest &request) {
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Bearer ")) {
        return nullptr;
    }
    const QString token = QString::fromUtf8(header.mid(7)).trimmed();
    const auto it = m_tokens.constFind(token);
    return it == m_tokens.constEnd() ? nullptr : account(it.value());
}

// The username appears only while Telegram is bound. The referral code is "DEMO" plus the id, so
// id 7 gives "DEMO7".
JsonObject DemoWorld::userJson(const Account &a) const {
    return JsonObject{
        {QStringLiteral("id"), a.id},
        {QStringLiteral("first_name"), a.firstName},
        {QStringLiteral("username"),
         a.telegramBound && a.telegramUsername ? JsonValue(*a.telegramUsername) : JsonValue()},
        {QStringLiteral("email"), a.email ? JsonValue(*a.email) : JsonValue()},
        {QStringLiteral("is_vip_secret"), a.isVip},
        {QStringLiteral("email_verified"), a.emailVerified},
        {QStringLiteral("is_admin"), false},
        {QStringLiteral("referral_code"), QStringLiteral("DEMO%1").arg(a.id)},
        {QStringLiteral("telegram_id"), a.telegramBound ? JsonValue(a.telegramId) : JsonValue()},
        {QStringLiteral("has_password"), !a.password.isEmpty()},
    };
}

// The subscription id is the account id times ten; the plan is nested with its name and length.
JsonObject DemoWorld::subscriptionJson(const Account &a) const {
    return JsonObject{
        {QStringLiteral("id"), a.id * 10},
        {QStringLiteral("status"), a.subscriptionStatus},
        {QStringLiteral("starts_at"), iso(a.subscriptionStarts)},
        {QStringLiteral("expires_at"), iso(a.subscriptionExpires)},
        {QStringLiteral("plan"), JsonObject{{QStringLiteral("name"), a.planName},
                                            {QStringLiteral("duration_days"), a.planDays}}},
    };
}

// An account that has not picked a region uses region 1. The account's UUID, the region code and
// the region title fill the three slots, so region 2 gives host "nl-ams..." and a name ending in
// "Amsterdam".
QString DemoWorld::accessUri(const Account &a) const {
    const Region *region = findRegion(a.accessRegionId.value_or(1));
    return QStringLiteral(
               "vless://%1@%2.corvane.example:443?encryption=none&security=reality&"
               "sni=www.microsoft.com&fp=chrome&pbk=SbVKOEMjK0sIlbwg4akyBg5mL5KZwwB-ed4eEE7YnRc&"
               "sid=6ba85179e30d4fc2&type=tcp&flow=xtls-rprx-vision#Corvane-%3")
        .arg(a.accessUuid, QString::fromLatin1(region->code), QString::fromLatin1(region->title));
}

// Dereferences accessRegionId, so callers first make sure a region is set, as the access routes
// do.
JsonObject DemoWorld::accessJson(const Account &a) const {
    return JsonObject{
        {QStringLiteral("id"), a.accessId},
        {QStringLiteral("access_type"), "vless"},
        {QStringLiteral("access_value"), accessUri(a)},
        {QStringLiteral("expires_at"), iso(a.subscriptionExpires)},
        {QStringLiteral("region_id"), *a.accessRegionId},
    };
}

// The top-level body repeats the first message's text, or is empty when the ticket has no
// messages.
JsonObject DemoWorld::ticketJson(const Ticket &t) const {
    JsonArray messages;
    for (const Ticket::Message &m : t.messages) {
        messages.push_back(JsonObject{{QStringLiteral("id"), m.id},
                                      {QStringLiteral("body"), m.body},
                                      {QStringLiteral("is_staff"), m.isStaff},
                                      {QStringLiteral("created_at"), iso(m.createdAt)}});
    }
    return JsonObject{
        {QStringLiteral("id"), t.id},
        {QStringLiteral("subject"), t.subject},
        {QStringLiteral("body"), t.messages.isEmpty() ? QString() : t.messages.first().body},
        {QStringLiteral("status"), t.status},
        {QStringLiteral("priority"), t.priority},
        {QStringLiteral("created_at"), iso(t.createdAt)},
        {QStringLiteral("updated_at"), iso(t.updatedAt)},
        {QStringLiteral("messages"), messages},
    };
}

// created_at is worked out on each call as two days before now, so it moves with the clock.
JsonObject DemoWorld::adJson() const {
    return JsonObject{
        {QStringLiteral("id"), 3},
        {QStringLiteral("title"), "Invite a friend"},
        {QStringLiteral("body"), "Both of you get 7 free days."},
        {QStringLiteral("cta_text"), "Invite"},
        {QStringLiteral("cta_url"), "https://corvane.example/referral"},
        {QStringLiteral("image_url"), nullptr},
        {QStringLiteral("created_at"), iso(now().addDays(-2))},
    };
}

// Routes in a fixed order: site-root pages, the /api/ prefix check, health, auth, public reads,
// and only then the token check. Moving a public route below the token check would make it demand
// sign-in.
FakeAnswer DemoWorld::handle(const RecordedRequest &request) {
    const QString &path = request.path;
    const QByteArray &method = request.method;

    // The speed-test endpoints live at the site root, outside the API.
    if (path == QLatin1String("/tools/speedtest/ping") && method == "GET") {
        return ok(JsonObject{{QStringLiteral("pong"), true}});
    }
    if (path == QLatin1String("/tools/speedtest/download") && method == "GET") {
        bool valid = false;
        // size_mb must parse as a whole number from 1 to 100. The body is not stored but described
        // by generatedBytes: 5 gives 5 × 1024 × 1024 = 5242880 bytes.
        const int megabytes = request.queryValue(QStringLiteral("size_mb")).toInt(&valid);
        if (!valid || megabytes < 1 || megabytes > 100) {
            return fail(422, QStringLiteral("size_mb must be between 1 and 100"));
        }
        FakeAnswer answer;
        answer.contentType = QByteArrayLiteral("application/octet-stream");
        answer.generatedBytes = qint64(megabytes) * 1024 * 1024;
        return answer;
    }
    // The caller's address as the fake saw it, without the IPv4-mapped prefix.
    const auto callerAddress = [&request] {
        QString address = request.remoteAddress;
        if (address.startsWith(QLatin1String("::ffff:"))) {
            address.remove(0, 7);
        }
        return address.toUtf8();
    };
    // A public IP echo, as plain text.
    if (path == QLatin1String("/ip") && method == "GET") {
        return FakeAnswer::text(200, callerAddress() + '\n');
    }
    // The public pages the tunnel engine has the core fetch to prove that
    // traffic flows (the core asks with HEAD): the demo points its probe
    // addresses here, so a connection through the stand-in core is proven
    // without internet access.
    const bool probeMethod = method == "GET" || method == "HEAD";
    // An empty 204 answer, for both GET and HEAD.
    if (path == QLatin1String("/generate_204") && probeMethod) {
        return FakeAnswer::empty(204);
    }
    if (path == QLatin1String("/cdn-cgi/trace") && probeMethod) {
        // The text is "fl=1", then an ip= line with the caller's address.
        return FakeAnswer::text(200, "fl=1\nip=" + callerAddress() + '\n');
    }
    // Any other path outside /api/ gets a 404, whatever its method.
    if (!path.startsWith(QLatin1String("/api/"))) {
        return fail(404, QStringLiteral("Not Found"));
    }
    // Cuts "/api" and keeps the slash, so "/api/me" becomes "/me", which is the form every route
    // below compares against.
    const QString api = path.mid(4);

    // The service's health check answers everyone, signed in or not.
    if (api == QLatin1String("/health") && method == "GET") {
        return ok(JsonObject{{QStringLiteral("status"), "ok"}});
    }

    // Every /auth/ path is handled before the token check, so sign-in works without a token.
    if (api.startsWith(QLatin1String("/auth/"))) {
        return handleAuth(request, api);
    }

    // Public reads.
    if (api == QLatin1String("/regions") && method == "GET") {
        JsonArray regions;
        for (const Region &r : kRegions) {
            JsonObject region{{QStringLiteral("id"), r.id},
                              {QStringLiteral("code"), r.code},
                              {QStringLiteral("title"), r.title},
                              {QStringLiteral("country"), r.country},
                              {QStringLiteral("is_active"), r.active}};
            // Only regions with a sort order carry the field; Istanbul's entry has none.
            if (r.sortOrder) {
                region.set(QStringLiteral("sort_order"), *r.sortOrder);
            }
            regions.push_back(region);
        }
        return ok(regions);
    }
    if (api == QLatin1String("/plans") && method == "GET") {
        // Prices come as a string, a float and integers, and the last plan has no max_devices, so
        // a client must cope with each shape.
        return ok(JsonArray{
            JsonObject{{QStringLiteral("id"), 1},
                       {QStringLiteral("name"), "Month"},
                       {QStringLiteral("duration_days"), 30},
                       {QStringLiteral("price"), "199.00"},
                       {QStringLiteral("max_devices"), 3}},
            JsonObject{{QStringLiteral("id"), 2},
                       {QStringLiteral("name"), "Quarter"},
                       {QStringLiteral("duration_days"), 90},
                       {QStringLiteral("price"), 499.0},
                       {QStringLiteral("max_devices"), 3}},
            JsonObject{{QStringLiteral("id"), 3},
                       {QStringLiteral("name"), "Year"},
                       {QStringLiteral("duration_days"), 365},
                       {QStringLiteral("price"), 1490},
                       {QStringLiteral("max_devices"), 5}},
            JsonObject{{QStringLiteral("id"), 4},
                       {QStringLiteral("name"), "Single device"},
                       {QStringLiteral("duration_days"), 30},
                       {QStringLiteral("price"), 149}},
        });
    }
    if (api == QLatin1String("/app/version") && method == "GET") {
        // An empty or absent platform query gives the 422 list answer.
        if (request.queryValue(QStringLiteral("platform")).isEmpty()) {
            return invalid(QStringLiteral("platform"), QStringLiteral("field required"));
        }
        return ok(JsonObject{
            {QStringLiteral("latest_version"), "1.4.0"},
            {QStringLiteral("latest_build_number"), 50},
            {QStringLiteral("update_required"), false},
            {QStringLiteral("changelog"), "Faster connection checks.\nNew regions."},
            {QStringLiteral("download_url"), "https://corvane.example/download"},
        });
    }
    if (api == QLatin1String("/ads/current") && method == "GET") {
        return ok(adJson());
    }
    if (api == QLatin1String("/ads/list") && method == "GET") {
        // The older ad copies the current one and overrides its fields; its call-to-action fields
        // are null.
        JsonObject older = adJson();
        older.set(QStringLiteral("id"), 2);
        older.set(QStringLiteral("title"), "New region: Helsinki");
        older.set(QStringLiteral("body"), "Low ping across the Nordics.");
        older.set(QStringLiteral("cta_text"), nullptr);
        older.set(QStringLiteral("cta_url"), nullptr);
        older.set(QStringLiteral("created_at"), iso(now().addDays(-9)));
        return ok(JsonArray{adJson(), older});
    }
    // Any numeric ad id is counted, known or not; the count is only written here.
    static const QRegularExpression impression(QStringLiteral("^/ads/(\\d+)/impression$"));
    if (const auto match = impression.match(api); match.hasMatch() && method == "POST") {
        m_impressions[match.captured(1).toLongLong()] += 1;
        return ok(JsonObject{{QStringLiteral("ok"), true}});
    }

    // Two 401 texts: one for an Authorization header whose token does not match, one for no header
    // at all.
    Account *account = authorised(request);
    if (!account) {
        return request.hasHeader("Authorization")
                   ? fail(401, QStringLiteral("Could not validate credentials"))
                   : fail(401, QStringLiteral("Not authenticated"));
    }
    // Anything that starts with /support goes to handleSupport, which answers 404 for paths it
    // does not know.
    if (api.startsWith(QLatin1String("/support"))) {
        return handleSupport(request, api, *account);
    }
    return handleAccount(request, api, *account);
}

// Every route here takes POST only. A body that is not a JSON object is read as empty, so its
// fields count as missing.
FakeAnswer DemoWorld::handleAuth(const RecordedRequest &request, const QString &path) {
    if (request.method != "POST") {
        return fail(405, QStringLiteral("Method Not Allowed"));
    }
    const JsonValue json = request.json();
    const JsonObject body = json.isObject() ? json.toObject() : JsonObject();
    // Each sign-in issues a new token and logs the account id when a log callback is set.
    const auto token = [this](const Account &account) {
        if (m_log) {
            m_log(QStringLiteral("signed in: account %1").arg(account.id));
        }
        return ok(JsonObject{{QStringLiteral("access_token"), issueToken(account.id)},
                             {QStringLiteral("token_type"), "bearer"}});
    };

    // The email is checked before the password. An unknown address and a wrong password give the
    // same 401 text.
    if (path == QLatin1String("/auth/email/login")) {
        const QString email = text(body, QStringLiteral("email"));
        const QString password = body.value(QStringLiteral("password")).toString();
        if (email.isEmpty()) {
            return missing(QStringLiteral("email"));
        }
        if (password.isEmpty()) {
            return missing(QStringLiteral("password"));
        }
        Account *account = byEmail(email);
        if (!account || account->password != password) {
            return fail(401, QStringLiteral("Incorrect email or password"));
        }
        return token(*account);
    }
    // Checks run in order: email present, email shaped right, address not taken (409), then a
    // password of at least 8 characters (422 with a plain detail, not the list form). The new
    // account gets a three-day trial and a token at once, while emailVerified stays false until
    // /auth/email/verify.
    if (path == QLatin1String("/auth/email/register")) {
        const QString email = text(body, QStringLiteral("email"));
        const QString password = body.value(QStringLiteral("password")).toString();
        if (email.isEmpty()) {
            return missing(QStringLiteral("email"));
        }
        if (!looksLikeEmail(email)) {
            return invalid(QStringLiteral("email"),
                           QStringLiteral("value is not a valid email address"));
        }
        if (byEmail(email)) {
            return fail(409, QStringLiteral("User with this email already exists"));
        }
        if (password.size() < 8) {
            return fail(422, QStringLiteral("Password must be at least 8 characters"));
        }
        Account account;
        // Each registration takes the next id.
        account.id = m_nextId++;
        account.firstName = text(body, QStringLiteral("first_name"));
        account.email = email;
        account.password = password;
        account.subscriptionStatus = QStringLiteral("trial");
        account.subscriptionStarts = now();
        account.subscriptionExpires = now().addDays(3);
        account.planName = QStringLiteral("Trial");
        account.planDays = 3;
        account.accessUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_accounts.insert(account.id, account);
        // The verification code is keyed by the lowercased address, so verify with any casing
        // finds it.
        sendCode(QStringLiteral("email:") + email.toLower());
        // Passes the stored copy rather than the local, so the token refers to the account as it
        // is kept.
        return token(m_accounts[account.id]);
    }
    // An unknown address gets the same 404 text as an address with no code. A device_id is added
    // only while the account is under its device limit; past the limit it is dropped without an
    // error.
    if (path == QLatin1String("/auth/email/verify")) {
        const QString email = text(body, QStringLiteral("email"));
        const QString code = text(body, QStringLiteral("code"));
        if (email.isEmpty() || code.isEmpty()) {
            return missing(email.isEmpty() ? QStringLiteral("email") : QStringLiteral("code"));
        }
        Account *account = byEmail(email);
        if (!account) {
            return fail(404, QStringLiteral("Code not found"));
        }
        if (auto refusal = checkCode(QStringLiteral("email:") + email.toLower(), code)) {
            return *refusal;
        }
        account->emailVerified = true;
        const QString device = text(body, QStringLiteral("device_id"));
        if (!device.isEmpty() && account->devices.size() < account->maxDevices) {
            account->devices.insert(device);
        }
        return token(*account);
    }
    // Sends a reset code only for a known address, but the answer is the same either way.
    if (path == QLatin1String("/auth/email/forgot-otp")) {
        const QString email = text(body, QStringLiteral("email"));
        if (email.isEmpty()) {
            return missing(QStringLiteral("email"));
        }
        // The same answer whether or not the address is known.
        if (byEmail(email)) {
            sendCode(QStringLiteral("reset:") + email.toLower());
        }
        return ok(JsonObject{{QStringLiteral("ok"), true}});
    }
    // The password length is checked before the account and code, so a short password gets a 422
    // even when the code is wrong. An unknown address gets a 400 rather than a 404.
    if (path == QLatin1String("/auth/email/reset-otp")) {
        const QString email = text(body, QStringLiteral("email"));
        const QString code = text(body, QStringLiteral("code"));
        const QString password = body.value(QStringLiteral("new_password")).toString();
        if (email.isEmpty() || code.isEmpty()) {
            return missing(email.isEmpty() ? QStringLiteral("email") : QStringLiteral("code"));
        }
        if (password.size() < 8) {
            return fail(422, QStringLiteral("Password must be at least 8 characters"));
        }
        Account *account = byEmail(email);
        if (!account) {
            return fail(400, QStringLiteral("Invalid or expired code"));
        }
        if (auto refusal = checkCode(QStringLiteral("reset:") + email.toLower(), code)) {
            return *refusal;
        }
        account->password = password;
        return ok(JsonObject{{QStringLiteral("ok"), true}});
    }
    // The account must already have that Telegram username; the code is keyed by "telegram:" plus
    // the lowercased name.
    if (path == QLatin1String("/auth/telegram/request-code")) {
        const QString username = withoutAt(text(body, QStringLiteral("telegram_username")));
        if (username.isEmpty()) {
            return missing(QStringLiteral("telegram_username"));
        }
        if (!byTelegram(username)) {
            return fail(404, QStringLiteral("Telegram user not found; send /start to the bot"));
        }
        sendCode(QStringLiteral("telegram:") + username);
        return ok(JsonObject{{QStringLiteral("ok"), true}});
    }
    if (path == QLatin1String("/auth/telegram/verify-code")) {
        const QString username = withoutAt(text(body, QStringLiteral("telegram_username")));
        const QString code = text(body, QStringLiteral("code"));
        if (username.isEmpty() || code.isEmpty()) {
            return missing(username.isEmpty() ? QStringLiteral("telegram_username")
                                              : QStringLiteral("code"));
        }
        Account *account = byTelegram(username);
        if (!account) {
            return fail(404, QStringLiteral("Telegram user not found"));
        }
        if (auto refusal = checkCode(QStringLiteral("telegram:") + username, code)) {
            return *refusal;
        }
        return token(*account);
    }
    // Needs no code: it returns an access link for region 1 that expires in 300 seconds. The link
    // is built from a copy of the account, so the account's own region stays as it was.
    if (path == QLatin1String("/auth/telegram/bootstrap")) {
        const QString username = withoutAt(text(body, QStringLiteral("username")));
        const QString device = text(body, QStringLiteral("device_id"));
        if (username.isEmpty() || device.isEmpty()) {
            return missing(username.isEmpty() ? QStringLiteral("username")
                                              : QStringLiteral("device_id"));
        }
        Account *account = byTelegram(username);
        if (!account) {
            return fail(404, QStringLiteral("Telegram user not found"));
        }
        Account lease = *account;
        lease.accessRegionId = 1;
        return ok(JsonObject{{QStringLiteral("access_value"), accessUri(lease)},
                             {QStringLiteral("expires_at"), iso(now().addSecs(300))}});
    }
    return fail(404, QStringLiteral("Not Found"));
}

// The subscription counts only when its status is active or trial and its expiry is still in the
// future. It is worked out once, before any route changes the account.
FakeAnswer DemoWorld::handleAccount(const RecordedRequest &request, const QString &path,
                                    Account &account) {
    const QByteArray &method = request.method;
    const JsonValue json = request.json();
    const JsonObject body = json.isObject() ? json.toObject() : JsonObject();
    const bool subscribed = (account.subscriptionStatus == QLatin1String("active") ||
                             account.subscriptionStatus == QLatin1String("trial")) &&
                            account.subscriptionExpires > now();

    // The fingerprint falls back to the name. A device the account already has is always accepted,
    // even at the limit; a new one past the limit gets a 403 that names the limit, e.g. "3 of 3 in
    // use". If both fields are empty, the empty string is what gets registered.
    if (path == QLatin1String("/devices/register") && method == "POST") {
        QString fingerprint = text(body, QStringLiteral("fingerprint"));
        if (fingerprint.isEmpty()) {
            fingerprint = text(body, QStringLiteral("name"));
        }
        if (!account.devices.contains(fingerprint) &&
            account.devices.size() >= account.maxDevices) {
            return FakeAnswer::json(
                403, JsonObject{{QStringLiteral("detail"),
                                 JsonObject{{QStringLiteral("message"),
                                             QStringLiteral("Device limit reached: %1 of %1 in use")
                                                 .arg(account.maxDevices)},
                                            {QStringLiteral("max_devices"), account.maxDevices}}}});
        }
        account.devices.insert(fingerprint);
        return ok(JsonObject{{QStringLiteral("ok"), true}});
    }
    if (method == "GET" && path == QLatin1String("/me")) {
        return ok(userJson(account));
    }
    if (method == "GET" && path == QLatin1String("/subscriptions/current")) {
        // A 404 only when there is no status at all; an expired subscription is still returned.
        if (account.subscriptionStatus.isEmpty()) {
            return fail(404, QStringLiteral("No active subscription"));
        }
        return ok(subscriptionJson(account));
    }
    if (method == "GET" && path == QLatin1String("/vpn/access/current")) {
        // There is no access until /vpn/access/create has stored a region.
        if (!account.accessRegionId) {
            return fail(404, QStringLiteral("No access yet"));
        }
        return ok(accessJson(account));
    }
    // Checks run in order: region_id must be an integer (422), the region must exist (404), be
    // active (400), and the subscription must be live (403), so asking for Istanbul gives a 400.
    // accessId goes up on each success, so every new access has a new id.
    if (method == "POST" && path == QLatin1String("/vpn/access/create")) {
        const JsonValue regionId = body.value(QStringLiteral("region_id"));
        if (!regionId.isInteger()) {
            return invalid(QStringLiteral("region_id"), QStringLiteral("value is not an integer"));
        }
        const Region *region = findRegion(regionId.toInteger());
        if (!region) {
            return fail(404, QStringLiteral("Region not found"));
        }
        if (!region->active) {
            return fail(400, QStringLiteral("Region is not available"));
        }
        if (!subscribed) {
            return fail(403, QStringLiteral("subscription_expired"));
        }
        account.accessRegionId = region->id;
        account.accessId += 1;
        return ok(accessJson(account));
    }
    // Gives the same link in several forms: the plain URI, its standard Base64, a proxies object
    // built from the region and UUID, and a deep link carrying URL-safe Base64 of the URI.
    if (method == "GET" && path == QLatin1String("/vpn/access/export")) {
        if (!account.accessRegionId) {
            return fail(404, QStringLiteral("No access yet"));
        }
        const QString uri = accessUri(account);
        const Region *region = findRegion(*account.accessRegionId);
        return ok(JsonObject{
            {QStringLiteral("uri"), uri},
            {QStringLiteral("v2rayn"), QString::fromLatin1(uri.toUtf8().toBase64())},
            {QStringLiteral("clash"),
             JsonObject{
                 {QStringLiteral("proxies"),
                  JsonArray{JsonObject{
                      {QStringLiteral("name"),
                       QStringLiteral("Corvane-%1").arg(QString::fromLatin1(region->title))},
                      {QStringLiteral("type"), "vless"},
                      {QStringLiteral("server"),
                       QStringLiteral("%1.corvane.example").arg(QString::fromLatin1(region->code))},
                      {QStringLiteral("port"), 443},
                      {QStringLiteral("uuid"), account.accessUuid},
                  }}}}},
            {QStringLiteral("hiddify"),
             QStringLiteral("hiddify://import/") +
                 QString::fromLatin1(uri.toUtf8().toBase64(QByteArray::Base64UrlEncoding))},
        });
    }
    // The share URL is random on each call, and the answer expires 900 seconds after the request.
    if (method == "GET" && path == QLatin1String("/vpn/access/qr")) {
        if (!account.accessRegionId) {
            return fail(404, QStringLiteral("No access yet"));
        }
        return ok(JsonObject{
            {QStringLiteral("uri"), accessUri(account)},
            {QStringLiteral("qr_base64"), qrPictureOf(accessUri(account))},
            {QStringLiteral("share_url"),
             QStringLiteral("https://corvane.example/share/") + randomHex(8)},
            {QStringLiteral("protocol"), "vless_reality"},
            {QStringLiteral("expires_at"), iso(now().addSecs(900))},
        });
    }
    if (method == "GET" && path == QLatin1String("/me/balance")) {
        return ok(
            JsonObject{{QStringLiteral("balance"), "0.00"}, {QStringLiteral("currency"), "RUB"}});
    }
    if (method == "GET" && path == QLatin1String("/me/telegram/bind/status")) {
        if (!account.telegramBound) {
            return ok(JsonObject{{QStringLiteral("bound"), false},
                                 {QStringLiteral("telegram"), nullptr}});
        }
        return ok(JsonObject{
            {QStringLiteral("bound"), true},
            {QStringLiteral("telegram"),
             JsonObject{{QStringLiteral("telegram_id"), account.telegramId},
                        {QStringLiteral("username"), account.telegramUsername.value_or(QString())},
                        {QStringLiteral("first_name"), account.firstName},
                        {QStringLiteral("last_name"), nullptr},
                        {QStringLiteral("bound_at"), iso(account.telegramBoundAt)}}},
        });
    }
    // The binding completes at once. An unbound account gets telegram_id 700000 plus its id (id 3
    // gives 700003) and, if it had no username, "user3". The code is issued under "bind-telegram:"
    // plus the id and also returned in the body, and the deep link carries a random token.
    if (method == "POST" && path == QLatin1String("/me/telegram/bind/start")) {
        const QString bindToken = randomHex(12);
        // The fake has no bot: the binding completes at once, as if the user
        // had pressed Start in Telegram, so the next status read shows it.
        if (!account.telegramBound) {
            account.telegramBound = true;
            account.telegramId = 700000 + account.id;
            if (!account.telegramUsername) {
                account.telegramUsername = QStringLiteral("user%1").arg(account.id);
            }
            account.telegramBoundAt = now();
        }
        const QString bot = BuildSettings::botUsername();
        return ok(JsonObject{
            {QStringLiteral("session_id"), account.id * 100 + 1},
            {QStringLiteral("token"), bindToken},
            {QStringLiteral("ttl_seconds"), 600},
            {QStringLiteral("expires_at"), iso(now().addSecs(600))},
            {QStringLiteral("code"), sendCode(QStringLiteral("bind-telegram:%1").arg(account.id))},
            {QStringLiteral("deeplink"),
             QStringLiteral("https://t.me/%1?start=bind_%2").arg(bot, bindToken)},
            {QStringLiteral("bot_username"), bot},
        });
    }
    // Only the bound flag is cleared. The username and telegram_id stay, so byTelegram still finds
    // the account by its old name.
    if (method == "POST" && path == QLatin1String("/me/telegram/unlink")) {
        const bool wasBound = account.telegramBound;
        account.telegramBound = false;
        return ok(JsonObject{{QStringLiteral("was_bound"), wasBound}});
    }
    // An empty address fails the shape check with a 422. Asking for an address the account already
    // owns is allowed; an address owned by another account gets a 409.
    if (method == "POST" && path == QLatin1String("/me/email/bind/request")) {
        const QString email = text(body, QStringLiteral("email"));
        if (!looksLikeEmail(email)) {
            return invalid(QStringLiteral("email"),
                           QStringLiteral("value is not a valid email address"));
        }
        const Account *owner = byEmail(email);
        if (owner && owner->id != account.id) {
            return fail(409, QStringLiteral("Email already in use"));
        }
        sendCode(QStringLiteral("bind:") + email.toLower());
        return ok(JsonObject{{QStringLiteral("ok"), true}});
    }
    // Ownership is not checked again here: a valid code is enough to set the address and mark it
    // verified.
    if (method == "POST" && path == QLatin1String("/me/email/bind/confirm")) {
        const QString email = text(body, QStringLiteral("email"));
        const QString code = text(body, QStringLiteral("code"));
        if (email.isEmpty() || code.isEmpty()) {
            return missing(email.isEmpty() ? QStringLiteral("email") : QStringLiteral("code"));
        }
        if (auto refusal = checkCode(QStringLiteral("bind:") + email.toLower(), code)) {
            return *refusal;
        }
        account.email = email;
        account.emailVerified = true;
        return ok(JsonObject{{QStringLiteral("ok"), true}});
    }
    // Codes are uppercased, so "welcome7" works too. validate and redeem share the checks; only
    // redeem changes any state.
    if (method == "POST" &&
        (path == QLatin1String("/promo/validate") || path == QLatin1String("/promo/redeem"))) {
        const QString code = text(body, QStringLiteral("code")).toUpper();
        if (code.isEmpty()) {
            return missing(QStringLiteral("code"));
        }
        const bool redeem = path.endsWith(QLatin1String("redeem"));
        const QString device = text(body, QStringLiteral("device_fingerprint"));
        // WELCOME7 can be redeemed once per account and once per device fingerprint across all
        // accounts. The seven days are added to the current expiry when subscribed, and otherwise
        // to now with the status set to active. An account that has expired therefore ends seven
        // days from now.
        if (code == QLatin1String("WELCOME7")) {
            if (redeem) {
                if (account.redeemedPromos.contains(code)) {
                    return coded(409, QStringLiteral("promo_user_already_used"),
                                 QStringLiteral("This promo code was already used"));
                }
                // One welcome bonus per machine, whichever account asks.
                if (!device.isEmpty() && m_promoDevices.value(code).contains(device)) {
                    return coded(409, QStringLiteral("promo_device_already_used"),
                                 QStringLiteral("This promo code was already used on this device"));
                }
                account.redeemedPromos.insert(code);
                if (!device.isEmpty()) {
                    m_promoDevices[code].insert(device);
                }
                const QDateTime base = subscribed ? account.subscriptionExpires : now();
                account.subscriptionExpires = base.addDays(7);
                if (!subscribed) {
                    account.subscriptionStatus = QStringLiteral("active");
                }
                return ok(
                    JsonObject{{QStringLiteral("ok"), true},
                               {QStringLiteral("bonus_days"), 7},
                               {QStringLiteral("expires_at"), iso(account.subscriptionExpires)}});
            }
            return ok(JsonObject{{QStringLiteral("valid"), true},
                                 {QStringLiteral("bonus_days"), 7},
                                 {QStringLiteral("title"), "Welcome bonus"},
                                 {QStringLiteral("description"), "7 free days of VPN"}});
        }
        // One redemption in total. After it, even validate answers 409, for every account.
        if (code == QLatin1String("ONLYONCE")) {
            // A code with a single redemption in all: whoever comes second
            // finds it taken.
            if (m_singleUseTaken) {
                return coded(409, QStringLiteral("promo_conflict"),
                             QStringLiteral("This promo code has been used up"));
            }
            if (redeem) {
                m_singleUseTaken = true;
                account.redeemedPromos.insert(code);
                const QDateTime base = subscribed ? account.subscriptionExpires : now();
                account.subscriptionExpires = base.addDays(3);
                if (!subscribed) {
                    account.subscriptionStatus = QStringLiteral("active");
                }
                return ok(
                    JsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("bonus_days"), 3}});
            }
            return ok(JsonObject{{QStringLiteral("valid"), true},
                                 {QStringLiteral("bonus_days"), 3},
                                 {QStringLiteral("title"), "Lucky one"}});
        }
        // Only validates; redeeming always gives a 400, because the discount applies when paying.
        if (code == QLatin1String("SALE20")) {
            if (redeem) {
                return coded(400, QStringLiteral("promo_not_redeemable"),
                             QStringLiteral("This code gives a discount when paying"));
            }
            return ok(JsonObject{{QStringLiteral("valid"), true},
                                 {QStringLiteral("discount_pct"), 20},
                                 {QStringLiteral("title"), "Sale"},
                                 {QStringLiteral("description"), "20% off any plan"}});
        }
        // Any other code gets a 404 with the promo_not_found error code.
        return coded(404, QStringLiteral("promo_not_found"),
                     QStringLiteral("Promo code not found"));
    }
    if (method == "GET" && path == QLatin1String("/partner/me")) {
        if (account.partnerRecord) {
            return ok(*account.partnerRecord);
        }
        return fail(404, QStringLiteral("Not a partner"));
    }
    if (method == "GET" && path == QLatin1String("/referrals")) {
        return ok(
            JsonObject{{QStringLiteral("referral_code"), QStringLiteral("DEMO%1").arg(account.id)},
                       {QStringLiteral("total_referred"), account.totalReferred},
                       {QStringLiteral("rewarded_count"), account.rewardedCount},
                       {QStringLiteral("earned_days"), account.earnedDays},
                       {QStringLiteral("bonus_days_per_referral"), 7}});
    }
    if (method == "GET" && path == QLatin1String("/tools/leak-test")) {
        return ok(JsonObject{{QStringLiteral("status"), "protected"},
                             {QStringLiteral("ip_address"), "203.0.113.10"},
                             {QStringLiteral("is_vpn_detected"), true},
                             {QStringLiteral("country"), "DE"},
                             {QStringLiteral("isp"), "Corvane Demo Network"},
                             {QStringLiteral("ipv6_leak"), false},
                             {QStringLiteral("is_tor"), false}});
    }
    // days must be a whole number from 1 to 365. Numbers are synthetic but fixed per day offset,
    // listed oldest first: today (i = 0) gives 120 down and 15 up, yesterday 157 and 26, three
    // days back 141 and 28.
    if (method == "GET" && path == QLatin1String("/vpn/stats")) {
        bool valid = false;
        const int days = request.queryValue(QStringLiteral("days")).toInt(&valid);
        if (!valid || days < 1 || days > 365) {
            return invalid(QStringLiteral("days"), QStringLiteral("must be between 1 and 365"));
        }
        JsonArray daily;
        double upload = 0;
        double download = 0;
        const QDate today = now().date();
        for (int i = days - 1; i >= 0; --i) {
            const double down = 120.0 + (i * 37) % 90;
            const double up = 15.0 + (i * 11) % 20;
            download += down;
            upload += up;
            daily.push_back(
                JsonObject{{QStringLiteral("date"), today.addDays(-i).toString(Qt::ISODate)},
                           {QStringLiteral("download_mb"), down},
                           {QStringLiteral("upload_mb"), up},
                           {QStringLiteral("total_mb"), down + up}});
        }
        return ok(JsonObject{{QStringLiteral("total_upload_mb"), upload},
                             {QStringLiteral("total_download_mb"), download},
                             {QStringLiteral("total_mb"), upload + download},
                             {QStringLiteral("daily"), daily}});
    }
    return fail(404, QStringLiteral("Not Found"));
}

// The next ticket and message ids are found by scanning every account's tickets on each call and
// taking the highest id plus one. With only the seeded ticket, whose messages are 1 and 2, the
// next message id is 3.
FakeAnswer DemoWorld::handleSupport(const RecordedRequest &request, const QString &path,
                                    Account &account) {
    const QByteArray &method = request.method;
    const JsonValue json = request.json();
    const JsonObject body = json.isObject() ? json.toObject() : JsonObject();
    qint64 nextMessageId = 1;
    qint64 nextTicketId = 1;
    for (const Account &a : m_accounts) {
        for (const Ticket &t : a.tickets) {
            nextTicketId = std::max(nextTicketId, t.id + 1);
            for (const Ticket::Message &m : t.messages) {
                nextMessageId = std::max(nextMessageId, m.id + 1);
            }
        }
    }

    if (path == QLatin1String("/support")) {
        if (method == "GET") {
            JsonArray list;
            // Newest first, and each entry has its messages removed.
            for (auto it = account.tickets.crbegin(); it != account.tickets.crend(); ++it) {
                JsonObject ticket = ticketJson(*it);
                ticket.remove(QStringLiteral("messages"));
                list.push_back(ticket);
            }
            return ok(list);
        }
        if (method == "POST") {
            const QString subject = text(body, QStringLiteral("subject"));
            const QString message = text(body, QStringLiteral("body"));
            const QString priority = text(body, QStringLiteral("priority"));
            if (subject.isEmpty()) {
                return missing(QStringLiteral("subject"));
            }
            if (message.isEmpty()) {
                return missing(QStringLiteral("body"));
            }
            static const QStringList priorities = {QStringLiteral("low"), QStringLiteral("normal"),
                                                   QStringLiteral("high"),
                                                   QStringLiteral("urgent")};
            // An empty priority becomes "normal"; any value other than the four listed gets a 422.
            if (!priority.isEmpty() && !priorities.contains(priority)) {
                return invalid(QStringLiteral("priority"), QStringLiteral("unknown priority"));
            }
            Ticket ticket;
            ticket.id = nextTicketId;
            ticket.subject = subject;
            ticket.priority = priority.isEmpty() ? QStringLiteral("normal") : priority;
            ticket.status = QStringLiteral("open");
            ticket.createdAt = now();
            ticket.updatedAt = ticket.createdAt;
            ticket.messages.append({nextMessageId, message, false, ticket.createdAt});
            account.tickets.append(ticket);
            JsonObject created = ticketJson(ticket);
            created.remove(QStringLiteral("messages"));
            // A new ticket answers 201 and, as in the list, omits its messages.
            return FakeAnswer::json(201, created);
        }
        return fail(405, QStringLiteral("Method Not Allowed"));
    }

    // "/support/5" with GET reads ticket 5, and "/support/5/reply" with POST adds a message; other
    // method and path pairs get a 405.
    static const QRegularExpression threadPath(QStringLiteral("^/support/(\\d+)(/reply)?$"));
    const QRegularExpressionMatch match = threadPath.match(path);
    if (!match.hasMatch()) {
        return fail(404, QStringLiteral("Not Found"));
    }
    const qint64 id = match.captured(1).toLongLong();
    Ticket *ticket = nullptr;
    // Only the caller's own tickets are searched, so another account's ticket id gets a 404.
    for (Ticket &t : account.tickets) {
        if (t.id == id) {
            ticket = &t;
        }
    }
    if (!ticket) {
        return fail(404, QStringLiteral("Ticket not found"));
    }
    if (match.captured(2).isEmpty() && method == "GET") {
        return ok(ticketJson(*ticket));
    }
    if (!match.captured(2).isEmpty() && method == "POST") {
        const QString message = text(body, QStringLiteral("body"));
        if (message.isEmpty()) {
            return missing(QStringLiteral("body"));
        }
        // Resolved and closed tickets refuse replies; the seeded demo ticket is resolved, so
        // replying to it gets a 400.
        if (ticket->status == QLatin1String("resolved") ||
            ticket->status == QLatin1String("closed")) {
            return fail(400, QStringLiteral("Ticket is closed"));
        }
        ticket->updatedAt = now();
        // The user's message takes the next id and a canned staff reply the one after it, then the
        // status moves to in_progress, so that ticket accepts further replies.
        ticket->messages.append({nextMessageId, message, false, ticket->updatedAt});
        // A canned answer from the staff, so the demo thread has two sides.
        ticket->messages.append({nextMessageId + 1,
                                 QStringLiteral("Thanks, we have your message and will answer "
                                                "within 24 hours."),
                                 true, ticket->updatedAt});
        ticket->status = QStringLiteral("in_progress");
        return ok(JsonObject{{QStringLiteral("ok"), true}});
    }
    return fail(405, QStringLiteral("Method Not Allowed"));
}

}  // namespace corvane::fake

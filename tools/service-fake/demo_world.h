#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "core/json/ordered_json.h"

namespace corvane::fake {

struct FakeAnswer;
struct RecordedRequest;

// The small in-memory service behind the fake: one demo account with a trial
// subscription, five regions (one switched off), plans, promo codes, an ad,
// a release record, support tickets, and the sign-in flows with six-digit
// codes that are written to the log instead of being mailed or sent by the
// bot. Answers follow the service's JSON shapes and status codes.
class DemoWorld {
public:
    struct Ticket {
        qint64 id = 0;
        QString subject;
        QString priority;
        QString status;
        QDateTime createdAt;
        QDateTime updatedAt;
        struct Message {
            qint64 id;
            QString body;
            bool isStaff;
            QDateTime createdAt;
        };
        QList<Message> messages;
    };

    struct Account {
        qint64 id = 0;
        QString firstName;
        std::optional<QString> email;
        QString password;
        bool emailVerified = false;
        bool isVip = false;
        // Telegram user name used for code sign-in; the binding below is what
        // the account's Telegram settings show.
        std::optional<QString> telegramUsername;
        bool telegramBound = false;
        qint64 telegramId = 0;
        QDateTime telegramBoundAt;
        // Subscription; no status means none at all.
        QString subscriptionStatus;
        QDateTime subscriptionStarts;
        QDateTime subscriptionExpires;
        QString planName;
        int planDays = 0;
        // Current VPN access.
        std::optional<qint64> accessRegionId;
        qint64 accessId = 0;
        QString accessUuid;
        QSet<QString> devices;
        int maxDevices = 3;
        QSet<QString> redeemedPromos;
        QList<Ticket> tickets;
        // The partner record "/partner/me" answers; none: not a partner (404).
        std::optional<JsonObject> partnerRecord;
        // The referral statistics "/referrals" answers.
        int totalReferred = 3;
        int rewardedCount = 1;
        int earnedDays = 7;
    };

    DemoWorld();

    FakeAnswer handle(const RecordedRequest &request);

    // Lines about codes and sign-ins; the program prints them.
    void setLog(std::function<void(const QString &)> log) { m_log = std::move(log); }
    // Every code the fake hands out is this one (empty: random six digits).
    void setFixedCode(const QString &code) { m_fixedCode = code; }
    // The last code sent to "email:<address>" or "telegram:<user name>".
    QString lastCode(const QString &target) const;

    static QString demoEmail() { return QStringLiteral("demo@corvane.test"); }
    static QString demoPassword() { return QStringLiteral("corvane-demo"); }
    static QString demoTelegram() { return QStringLiteral("corvane_demo"); }
    static qint64 demoUserId() { return 42; }
    // The demo account's one support ticket.
    static qint64 demoTicketId() { return 7; }
    // The second demo account, a partner of the service.
    static QString partnerEmail() { return QStringLiteral("partner@corvane.test"); }
    static QString partnerPassword() { return QStringLiteral("corvane-partner"); }
    static qint64 partnerUserId() { return 43; }

    Account &demoAccount() { return m_accounts[demoUserId()]; }
    Account *account(qint64 id);
    // A fresh valid token for the account, as a sign-in would issue.
    QString issueToken(qint64 userId);
    void revokeToken(const QString &token) { m_tokens.remove(token); }
    int adImpressions(qint64 adId) const { return m_impressions.value(adId); }

private:
    struct Code {
        QString code;
        QDateTime issuedAt;
        bool used = false;
    };

    QString sendCode(const QString &target);
    // 0 when the code is right; otherwise the HTTP answer to give.
    std::optional<FakeAnswer> checkCode(const QString &target, const QString &code);
    Account *byEmail(const QString &email);
    Account *byTelegram(const QString &username);
    Account *authorised(const RecordedRequest &request);
    JsonObject userJson(const Account &account) const;
    JsonObject subscriptionJson(const Account &account) const;
    JsonObject accessJson(const Account &account) const;
    QString accessUri(const Account &account) const;
    JsonObject ticketJson(const Ticket &ticket) const;
    JsonObject adJson() const;

    FakeAnswer handleAuth(const RecordedRequest &request, const QString &path);
    FakeAnswer handleAccount(const RecordedRequest &request, const QString &path, Account &account);
    FakeAnswer handleSupport(const RecordedRequest &request, const QString &path, Account &account);

    QMap<qint64, Account> m_accounts;
    QHash<QString, qint64> m_tokens;
    QHash<QString, Code> m_codes;
    QHash<qint64, int> m_impressions;
    // Promo codes by the device fingerprints that redeemed them, and the
    // single-use code's one redemption.
    QHash<QString, QSet<QString>> m_promoDevices;
    bool m_singleUseTaken = false;
    QString m_fixedCode;
    std::function<void(const QString &)> m_log;
    qint64 m_nextId = 100;
};

}  // namespace corvane::fake

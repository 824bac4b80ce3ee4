#include <QTest>
#include <stdexcept>

#include "core/errors/errors.h"
#include "core/utils/diagnostic_text.h"

using namespace corvane;

class DiagnosticTextTest : public QObject {
    Q_OBJECT

private slots:
    void redacts_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain text kept") << "connection refused"
                                         << "connection refused";
        QTest::newRow("vless link with query") << "start "
                                                  "vless://"
                                                  "0f8e3d1a-1111-2222-3333-444455556666@h.example:"
                                                  "443?security=reality&pbk=abc#Name next"
                                               << "start [VPN profile hidden] next";
        QTest::newRow("link ends at quote and angle brackets")
            << R"(a "ss://YWVzOnBhc3M@1.2.3.4:8388" <trojan://pw@h:1>)"
            << R"(a "[VPN profile hidden]" <[VPN profile hidden]>)";
        QTest::newRow("link scheme in capitals") << "VMESS://eyJhZGQiOiJ4In0="
                                                 << "[VPN profile hidden]";
        QTest::newRow("all link schemes")
            << "ssr://a hysteria://b hysteria2://c hy2://d tuic://e wireguard://f"
            << "[VPN profile hidden] [VPN profile hidden] [VPN profile hidden] [VPN profile "
               "hidden] "
               "[VPN profile hidden] [VPN profile hidden]";
        QTest::newRow("lower-case bearer") << "authorization: bearer abc.DEF_123-x~+/="
                                           << "authorization: Bearer [hidden]";
        QTest::newRow("bearer then text") << "Bearer   tok123 rest"
                                          << "Bearer [hidden] rest";
        QTest::newRow("bearer after no-break space")
            << QStringLiteral("Bearer\u00a0tok123") << "Bearer [hidden]";
        QTest::newRow("json password any case") << R"({"PassWord" : "s3cr3t", "name":"x"})"
                                                << R"({"PassWord" : "[hidden]", "name":"x"})";
        QTest::newRow("json secrets")
            << R"({"uuid":"abc","private_key":"k","public_key":"p","short_id":"1","access_value":"v","access_token":"t","refresh_token":"r","token":"q","secret":"s"})"
            << R"({"uuid":"[hidden]","private_key":"[hidden]","public_key":"[hidden]","short_id":"[hidden]","access_value":"[hidden]","access_token":"[hidden]","refresh_token":"[hidden]","token":"[hidden]","secret":"[hidden]"})";
        QTest::newRow("json empty value") << R"("token":"")"
                                          << R"("token":"[hidden]")";
        QTest::newRow("json non-string value kept") << R"("token": 5)"
                                                    << R"("token": 5)";
        QTest::newRow("query token up to ampersand") << "GET /x?token=abc123&page=2 HTTP"
                                                     << "GET /x?token=[hidden]&page=2 HTTP";
        QTest::newRow("query key in capitals keeps capitals")
            << "https://h/p?a=1&SID=ff01&Pbk=zz"
            << "https://h/p?a=1&SID=[hidden]&Pbk=[hidden]";
        QTest::newRow("query keys")
            << "?key=1&password=2&secret=3&uuid=4"
            << "?key=[hidden]&password=[hidden]&secret=[hidden]&uuid=[hidden]";
        QTest::newRow("uuid upper case") << "id 0F8E3D1A-1111-2222-3333-44445555666A done"
                                         << "id [id hidden] done";
        QTest::newRow("other identifier kept") << "id 0f8e3d1a-1111-2222-3333-4444555566 x"
                                               << "id 0f8e3d1a-1111-2222-3333-4444555566 x";
        QTest::newRow("uuid inside word kept") << "x0f8e3d1a-1111-2222-3333-444455556666"
                                               << "x0f8e3d1a-1111-2222-3333-444455556666";
        QTest::newRow("jwt") << "token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig_nat-ure end"
                             << "token [token hidden] end";
        QTest::newRow("jwt prefix is case-sensitive") << "EYJa.b.c"
                                                      << "EYJa.b.c";
        QTest::newRow("connect path") << "GET /connect/AbC_12-x?y"
                                      << "GET /connect/[hidden]?y";
        QTest::newRow("colour codes removed") << "\x1b[31mFATAL\x1b[0m[0000] start service"
                                              << "FATAL[0000] start service";
        QTest::newRow("nested colour codes") << "\x1b[\x1b[\x1b[0m0m31mred\x1b[0m"
                                             << "red";
        QTest::newRow("link split by nested colour codes") << "vle\x1b[\x1b[0m0mss://u@h:1 x"
                                                           << "[VPN profile hidden] x";
        // A colour code inside a secret must not keep it from being hidden.
        QTest::newRow("link split by a colour code") << "vle\x1b[0mss://u@h:1 rest"
                                                     << "[VPN profile hidden] rest";
        QTest::newRow("bearer split by a colour code") << "Bearer\x1b[1m tok123"
                                                       << "Bearer [hidden]";
        QTest::newRow("jwt split by a colour code") << "eyJa.\x1b[32mb.c"
                                                    << "[token hidden]";
        QTest::newRow("link before query masking") << "vless://u@h:1?pbk=secret and ?pbk=other"
                                                   << "[VPN profile hidden] and ?pbk=[hidden]";
        QTest::newRow("cyrillic around") << "Ошибка: Bearer abc — повторите"
                                         << "Ошибка: Bearer [hidden] — повторите";
    }

    void redacts() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(redactDiagnosticText(input), expected);
    }

    void cutsLongText() {
        const QString exact(4000, QLatin1Char('a'));
        QCOMPARE(redactDiagnosticText(exact), exact);
        const QString longer(4001, QLatin1Char('a'));
        const QString result = redactDiagnosticText(longer);
        QCOMPARE(result.size(), 4001);
        QCOMPARE(result.left(4000), exact);
        QCOMPARE(result.at(4000), QChar(0x2026));
    }

    void cutsAfterRedaction() {
        // A long link shrinks to its marker first, so nothing is cut.
        const QString text = QStringLiteral("vless://") + QString(5000, QLatin1Char('x'));
        QCOMPARE(redactDiagnosticText(text), QStringLiteral("[VPN profile hidden]"));
    }

    void vpnLogTrims() {
        QCOMPARE(redactVpnLog("  \x1b[33mWARN\x1b[0m[0001] token=abc?token=xyz \r\n"),
                 QStringLiteral("WARN[0001] token=abc?token=[hidden]"));
    }

    void summary_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        const QString signIn = "Sign in again, then retry the connection.";
        const QString signInRu = "Войдите в аккаунт заново и повторите подключение.";
        const QString subscription = "Check your subscription in Profile.";
        const QString subscriptionRu = "Проверьте срок подписки в профиле.";
        const QString traffic =
            "The profile loaded, but the tunnel is not passing traffic. Retry or choose another "
            "region.";
        const QString trafficRu =
            "Профиль загружен, но туннель не передаёт трафик. Повторите подключение или выберите "
            "другой регион.";
        const QString timeout =
            "The server did not respond in time. Check your internet or choose another region.";
        const QString timeoutRu =
            "Сервер не ответил вовремя. Проверьте интернет или выберите другой регион.";
        const QString permission = "VPN permission is missing. Allow the connection and try again.";
        const QString permissionRu =
            "Нет разрешения на запуск VPN. Разрешите подключение и повторите попытку.";
        const QString general = "Could not connect. Open Diagnostics to see the error details.";
        const QString generalRu =
            "Не удалось подключиться. Откройте диагностику — там сохранена причина ошибки.";

        QTest::newRow("401") << "HTTP 401 bad response" << signIn << signInRu;
        QTest::newRow("unauthorized any case") << "UNAUTHORIZED" << signIn << signInRu;
        QTest::newRow("401 wins over timeout") << "timeout after 401" << signIn << signInRu;
        QTest::newRow("subscription") << "subscription_expired" << subscription << subscriptionRu;
        QTest::newRow("no active subscription")
            << "detail: NO_ACTIVE_SUBSCRIPTION" << subscription << subscriptionRu;
        QTest::newRow("no traffic")
            << "Bad state: Сервер не передаёт трафик. Проверьте ключ." << traffic << trafficRu;
        QTest::newRow("timeout") << "TimeoutException: x" << timeout << timeoutRu;
        QTest::newRow("timed out") << "connection timed out" << timeout << timeoutRu;
        QTest::newRow("deadline") << "context deadline exceeded" << timeout << timeoutRu;
        QTest::newRow("permission")
            << "operation not permitted, permission" << permission << permissionRu;
        QTest::newRow("access denied") << "Access is DENIED." << permission << permissionRu;
        QTest::newRow("administrator") << "run as Administrator" << permission << permissionRu;
        QTest::newRow("format error")
            << "FormatException: Некорректный ключ VLESS. Скопируйте ключ целиком." << general
            << generalRu;
        QTest::newRow("empty") << "" << general << generalRu;
    }

    void summary() {
        QFETCH(QString, text);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        QCOMPARE(connectionErrorSummary(text, false), english);
        QCOMPARE(connectionErrorSummary(text, true), russian);
    }

    void summaryOfErrorObjects() {
        QCOMPARE(connectionErrorSummary(StateError("Сервер не передаёт трафик."), false),
                 QStringLiteral("The profile loaded, but the tunnel is not passing traffic. "
                                "Retry or choose another region."));
        QCOMPARE(connectionErrorSummary(
                     std::make_exception_ptr(TimeoutError(std::chrono::seconds(10))), false),
                 QStringLiteral("The server did not respond in time. Check your internet or "
                                "choose another region."));
        QCOMPARE(connectionErrorSummary(std::runtime_error("weird"), true),
                 QStringLiteral("Не удалось подключиться. Откройте диагностику — там сохранена "
                                "причина ошибки."));
    }
};

QTEST_GUILESS_MAIN(DiagnosticTextTest)
#include "tst_diagnostic_text.moc"

// The connection doctor's texts: what counts as an IP-echo answer, the
// result lines, and the report that goes to the clipboard.

#include <QRegularExpression>
#include <QtTest>

#include "features/diagnostics/models/doctor_text.h"

using namespace corvane;

class TestDoctorText : public QObject {
    Q_OBJECT

private slots:
    void ipEchoBodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("address");  // empty: refused

        QTest::newRow("plain IPv4 with white space")
            << QByteArray("  203.0.113.7\n") << "203.0.113.7";
        QTest::newRow("plain IPv6") << QByteArray("2001:db8::1\r\n") << "2001:db8::1";
        QTest::newRow("JSON ip") << QByteArray(R"({"ip": "198.51.100.4"})") << "198.51.100.4";
        QTest::newRow("JSON IPv6")
            << QByteArray(R"({"ip":"2001:db8:0:1::5"})") << "2001:db8:0:1::5";
        QTest::newRow("JSON without ip") << QByteArray(R"({"address": "198.51.100.4"})") << "";
        QTest::newRow("JSON ip not text") << QByteArray(R"({"ip": 3405803783})") << "";
        QTest::newRow("HTML page")
            << QByteArray("<!doctype html><html><body>203.0.113.7</body></html>") << "";
        QTest::newRow("empty") << QByteArray("") << "";
        QTest::newRow("host name") << QByteArray("example.com") << "";
        QTest::newRow("bare number") << QByteArray("1") << "";
        QTest::newRow("octet out of range") << QByteArray("256.1.1.1") << "";
        QTest::newRow("IPv6 with a zone") << QByteArray("fe80::1%eth0") << "";
        QTest::newRow("two addresses") << QByteArray("203.0.113.7 198.51.100.4") << "";
    }

    void ipEchoBodies() {
        QFETCH(QByteArray, body);
        QFETCH(QString, address);
        const std::optional<QString> parsed = parseIpEchoBody(body);
        if (address.isEmpty()) {
            QVERIFY2(!parsed, qPrintable(parsed.value_or(QString())));
        } else {
            QCOMPARE(parsed.value_or(QString()), address);
        }
    }

    void resultLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");

        QTest::newRow("health") << doctorSuccessLine("API Corvane", QString(), 42)
                                << "API Corvane: OK · 42 ms";
        QTest::newRow("echo") << doctorSuccessLine("Internet", "203.0.113.7", 7)
                              << "Internet: 203.0.113.7 · 7 ms";
        QTest::newRow("failure, Russian")
            << doctorFailureLine("Внешний интернет", "нет ответа", "HTTP 204")
            << "Внешний интернет: нет ответа\nHTTP 204";
        QTest::newRow("failure redacted")
            << doctorFailureLine("API Corvane", "no response",
                                 "GET https://h/api/vpn/connect/abc123?token=s3cret failed")
            << "API Corvane: no response\nGET https://h/api/vpn/connect/[hidden]?token=[hidden] "
               "failed";
        QTest::newRow("status text") << unexpectedStatusText(204) << "HTTP 204";
    }

    void resultLines() {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    void reportIsRedactedWithMicroseconds() {
        DoctorReportInput input;
        // 2025-03-01T14:05:09.123456Z
        input.utcMicroseconds = qint64(1740837909) * 1'000'000 + 123456;
        input.version = QStringLiteral("1.3.4+43");
        input.status = QStringLiteral("error");
        input.regionId = 3;
        input.error = QStringLiteral(
            "Connect failed for vless://0f1e2d3c-aaaa-bbbb-cccc-1234567890ab@h:443?pbk=k#x "
            "with Authorization: Bearer eyJhbGciOi.eyJzdWIi.c2lnbmF0");
        input.actionError = QStringLiteral("Bad state: token=abc&x=1");
        input.resultLines = {QStringLiteral("API Corvane: OK · 12 ms"),
                             QStringLiteral("Internet: no response\nHTTP 204")};

        const QString report = buildDoctorReport(input);
        const QStringList lines = report.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("Corvane VPN diagnostics"));
        QCOMPARE(lines.value(1), QStringLiteral("UTC: 2025-03-01T14:05:09.123456Z"));
        QVERIFY(lines.value(2).startsWith(QStringLiteral("Platform: ")));
        QCOMPARE(lines.value(3), QStringLiteral("Version: 1.3.4+43"));
        QCOMPARE(lines.value(4), QStringLiteral("VPN: error"));
        QCOMPARE(lines.value(5), QStringLiteral("Profile: account"));
        QCOMPARE(lines.value(6), QStringLiteral("Region ID: 3"));
        QCOMPARE(lines.value(7),
                 QStringLiteral("Error: Connect failed for [VPN profile hidden] with "
                                "Authorization: Bearer [hidden]"));
        QCOMPARE(lines.value(8), QStringLiteral("Action: Bad state: token=abc&x=1"));
        QCOMPARE(lines.mid(9),
                 (QStringList{"API Corvane: OK · 12 ms", "Internet: no response", "HTTP 204"}));
        QVERIFY(!report.contains(QStringLiteral("vless://")));
        QVERIFY(!report.contains(QStringLiteral("eyJ")));
    }

    void reportWithoutOptionalLines() {
        DoctorReportInput input;
        input.utcMicroseconds = 7;  // 1970-01-01T00:00:00.000007Z
        input.status = QStringLiteral("disconnected");
        input.externalConnection = true;
        const QString report = buildDoctorReport(input);
        QVERIFY(report.contains(QStringLiteral("\nUTC: 1970-01-01T00:00:00.000007Z\n")));
        QVERIFY(!report.contains(QStringLiteral("Version:")));
        QVERIFY(!report.contains(QStringLiteral("Core:")));
        QVERIFY(!report.contains(QStringLiteral("Error:")));
        QVERIFY(!report.contains(QStringLiteral("Action:")));
        QVERIFY(report.contains(QStringLiteral("\nProfile: imported\n")));
        QVERIFY(report.endsWith(QStringLiteral("\nRegion ID: —")));
    }

    void reportNamesTheCore() {
        DoctorReportInput input;
        input.version = QStringLiteral("1.3.4+43");
        input.core = QStringLiteral("sing-box 1.13.2");
        input.status = QStringLiteral("connected");
        const QStringList lines = buildDoctorReport(input).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(3), QStringLiteral("Version: 1.3.4+43"));
        QCOMPARE(lines.value(4), QStringLiteral("Core: sing-box 1.13.2"));
        QCOMPARE(lines.value(5), QStringLiteral("VPN: connected"));
    }

    void timestampAlwaysHasSixFractionDigits_data() {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole second")
            << qint64(1740837909) * 1'000'000 << "2025-03-01T14:05:09.000000Z";
        QTest::newRow("one microsecond")
            << qint64(1740837909) * 1'000'000 + 1 << "2025-03-01T14:05:09.000001Z";
        QTest::newRow("before the epoch") << qint64(-1) << "1969-12-31T23:59:59.999999Z";
    }

    void timestampAlwaysHasSixFractionDigits() {
        QFETCH(qint64, micros);
        QFETCH(QString, text);
        QCOMPARE(utcTimestampWithMicroseconds(micros), text);
    }
};

QTEST_GUILESS_MAIN(TestDoctorText)
#include "tst_doctor_text.moc"

/*
 * Checks the platform helpers that reach the desktop: openServiceLink decides by scheme and host
 * whether an outside link may go to the LinkOpener, openTrustedLink passes fixed links through
 * unchecked, and the clipboard helpers either redact diagnostic text or copy it exactly. Fakes
 * from the fixtures record what they were asked to open or copy, so each slot checks both the
 * returned flag and the call that reached the fake. The last slot shows that a ProviderContainer
 * can swap the clipboard for a fake while other providers keep their defaults.
 */
#include <QTest>

#include "core/container/provider_container.h"
#include "core/platform/clipboard.h"
#include "core/platform/link_opener.h"
#include "fixtures/platform_fakes.h"

using namespace corvane;

class PlatformServicesTest : public QObject {
    Q_OBJECT

private slots:
    void serviceLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");

        // Accepted: http and https with a host, the scheme in any case, the tg scheme, and links
        // with surrounding blanks.
        QTest::newRow("https") << "https://corvane.example/news/1" << true;
        QTest::newRow("http") << "http://corvane.example/" << true;
        QTest::newRow("https in capitals") << "HTTPS://corvane.example/pay" << true;
        QTest::newRow("tg resolve") << "tg://resolve?domain=corvane_bot&start=bind_1" << true;
        QTest::newRow("surrounding blanks") << "  https://corvane.example/  " << true;

        // Every other scheme is refused, and a refused link never reaches the opener.
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("file on a share") << "file://server/share/run.exe" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("smb") << "smb://server/share" << false;
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
        QTest::newRow("custom scheme") << "corvane-helper://install?x=1" << false;
        QTest::newRow("ms-settings") << "ms-settings:network-vpn" << false;
        QTest::newRow("no scheme") << "corvane.example/news" << false;
        // An https link without a host is refused.
        QTest::newRow("https without host") << "https:///path" << false;
        QTest::newRow("empty") << "" << false;
        // The blank inside the host makes the URL invalid, so it is refused.
        QTest::newRow("not a URL") << "https://exa mple.com" << false;
    }

    void serviceLinks() {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        test::FakeLinkOpener opener;
        QCOMPARE(openServiceLink(opener, link), opens);
        QCOMPARE(opener.opened.size(), opens ? 1 : 0);
        if (opens) {
            // The opener receives the trimmed link, not the text as given.
            QCOMPARE(opener.opened.first(), QUrl(link.trimmed()));
        }
    }

    void aRefusingDesktopIsReported() {
        test::FakeLinkOpener opener;
        // The fake opener refuses; opened still holds one entry, so the call was made and its
        // refusal is what openServiceLink reports.
        opener.answer = false;
        QVERIFY(!openServiceLink(opener, QStringLiteral("https://corvane.example/")));
        QCOMPARE(opener.opened.size(), 1);
    }

    // Fixed links of the build go through as they are, whatever their scheme.
    void trustedLinksOpenAsTheyAre() {
        test::FakeLinkOpener opener;
        // This scheme is refused by openServiceLink but goes through here unchanged.
        QVERIFY(openTrustedLink(opener, QUrl(QStringLiteral("ms-settings:network-vpn"))));
        QCOMPARE(opener.opened, QList<QUrl>{QUrl(QStringLiteral("ms-settings:network-vpn"))});
    }

    void diagnosticTextsAreRedactedWhenCopied() {
        test::FakeClipboard clipboard;
        const QString report = QStringLiteral(
            "connect failed for vless://0b1e6a7c-1111-4d7e-9e53-2a3f1c9d8e7f@203.0.113.5:443"
            "?security=reality#home, Authorization: Bearer abc.def-123");
        // Returns exactly what it put on the clipboard: the identifier and the bearer token are
        // gone, while the opening words remain.
        const QString copied = copyDiagnosticText(clipboard, report);
        QCOMPARE(clipboard.text(), copied);
        QVERIFY(!copied.contains(QLatin1String("0b1e6a7c-1111-4d7e-9e53-2a3f1c9d8e7f")));
        QVERIFY(!copied.contains(QLatin1String("abc.def-123")));
        QVERIFY(copied.startsWith(QLatin1String("connect failed")));
    }

    void exactTextsAreCopiedWhole() {
        test::FakeClipboard clipboard;
        const QString link =
            QStringLiteral("vless://0b1e6a7c-1111-4d7e-9e53-2a3f1c9d8e7f@203.0.113.5:443#home");
        // Even a link full of identifiers is copied unchanged when exact text is asked for.
        copyExactText(clipboard, link);
        QCOMPARE(clipboard.text(), link);
    }

    void providersCanBeReplaced() {
        ProviderContainer container;
        auto clipboard = std::make_shared<test::FakeClipboard>();
        // After the override, read returns the test's fake, so copying through the container lands
        // in that instance.
        container.overrideWithValue(clipboardProvider, std::shared_ptr<Clipboard>(clipboard));
        copyExactText(*container.read(clipboardProvider), QStringLiteral("code 123456"));
        QCOMPARE(clipboard->text(), QStringLiteral("code 123456"));
        // A provider that was not overridden still yields a non-null default.
        QVERIFY(container.read(linkOpenerProvider) != nullptr);
    }
};

QTEST_MAIN(PlatformServicesTest)
#include "tst_platform_services.moc"

// The sharing screen's rules (protocol pill, dates, shortened URI, the
// service's picture) and its view-model against the service fake.
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include "features/qr/services/qr_codec.h"
#include "features/qr/services/qr_share_rules.h"

using namespace corvane;

class TestQrShare : public QObject {
    Q_OBJECT

private slots:
    void protocolLabel_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("label");
        // The special protocols map to fixed labels; any other name gets the globe prefix followed
        // by the name exactly as given.
        QTest::newRow("nimbra") << "nimbra_quic" << QStringLiteral("👻 Nimbra QUIC");
        QTest::newRow("reality") << "vless_reality" << QStringLiteral("🔒 VLESS+Reality");
        QTest::newRow("amnezia") << "amneziawg" << QStringLiteral("🛡 Anti-DPI WireGuard");
        QTest::newRow("multihop") << "multihop" << QStringLiteral("🔗 Double VPN");
        QTest::newRow("other") << "trojan" << QStringLiteral("🌐 trojan");
        QTest::newRow("default") << "vless" << QStringLiteral("🌐 vless");
        // Matching is case-sensitive: AmneziaWG is not amneziawg and so falls back to the globe
        // form.
        QTest::newRow("case matters") << "AmneziaWG" << QStringLiteral("🌐 AmneziaWG");
    }

    void protocolLabel() {
        QFETCH(QString, protocol);
        QFETCH(QString, label);
        QCOMPARE(qrProtocolLabel(protocol), label);
    }

    void formatDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The shown form is the day without a leading zero, a two-digit month and a four-digit
        // year.
        QTest::newRow("utc") << "2025-03-05T10:00:00Z"
                             << "5.03.2025";
        // 23:30 UTC is still shown as the 5th, so the date is not moved into local time.
        QTest::newRow("utc late evening stays utc") << "2025-03-05T23:30:00Z"
                                                    << "5.03.2025";
        QTest::newRow("microseconds") << "2025-12-31T10:00:00.123456Z"
                                      << "31.12.2025";
        QTest::newRow("local") << "2025-03-05T00:00:00"
                               << "5.03.2025";
        // In UTC this instant is 22:00 on the 4th, yet the 5th is expected, so the date is taken
        // as written in the text.
        QTest::newRow("offset as written") << "2025-03-05T01:00:00+03:00"
                                           << "5.03.2025";
        // Text that does not parse is shown as is, up to ten characters: "soon" stays whole, while
        // "not a date at all" is cut to "not a date".
        QTest::newRow("four letters") << "soon"
                                      << "soon";
        QTest::newRow("long junk cut") << "not a date at all"
                                       << "not a date";
        QTest::newRow("date only text") << "2025-03-05"
                                        << "5.03.2025";
    }

    void formatDate() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(formatQrDate(text), shown);
    }

    void shortenedUri() {
        // Sixty characters is the limit: 60 pass unchanged, 61 become the first 60 plus "...", and
        // an empty string stays empty.
        const QString sixty(60, QLatin1Char('a'));
        QCOMPARE(shortenedQrUri(sixty), sixty);
        QCOMPARE(shortenedQrUri(sixty + QLatin1Char('b')), sixty + QStringLiteral("..."));
        QCOMPARE(shortenedQrUri(QString()), QString());
    }

    void picture_data() {
        QTest::addColumn<QString>("base64");
        QTest::addColumn<bool>("shown");
        const QByteArray png = encodeQrPng(QStringLiteral("vless://a@b:1"));
        QTest::newRow("png") << QString::fromLatin1(png.toBase64()) << true;
        // A trailing newline, as pasted text often has, must not stop the picture from decoding.
        QTest::newRow("png with line break at the end")
            << QString::fromLatin1(png.toBase64()) + QLatin1Char('\n') << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("not base64") << QStringLiteral("@@not base64@@") << false;
        // Valid base64 that decodes to plain text must still give no picture.
        QTest::newRow("base64 of text")
            << QString::fromLatin1(QByteArray("just some text").toBase64()) << false;
        QTest::newRow("damaged png")
            << QString::fromLatin1(png.left(png.size() / 2).toBase64()) << false;
        // A real picture, but over the limit once decoded.
        QImage noise(900, 900, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x) {
                // 900×900 pixels at three or more bytes each is over 2.4 million bytes as BMP,
                // well above the limit once decoded.
                noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, y % 256));
            }
        }
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        noise.save(&buffer, "BMP");
        // Checks that the sample really exceeds kQrPictureMaxBytes, so this row tests the size
        // limit and not a smaller file.
        QVERIFY(bmp.size() > kQrPictureMaxBytes);
        QTest::newRow("over one mebibyte") << QString::fromLatin1(bmp.toBase64()) << false;
    }

    void picture() {
        QFETCH(QString, base64);
        QFETCH(bool, shown);
        const QImage image = decodeQrPicture(base64);
        // Every row expects a non-null image exactly when it is marked shown.
        QCOMPARE(!image.isNull(), shown);
        if (shown) {
            // A shown picture must still hold the original link, not merely be some valid image.
            QCOMPARE(decodeQrCodes(image), QStringList{QStringLiteral("vless://a@b:1")});
        }
    }
};

QTEST_MAIN(TestQrShare)
#include "tst_qr_share.moc"

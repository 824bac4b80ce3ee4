// QR pictures made by the writer read back to the same text, also for long
// links and links of every protocol; pictures from files: the format is
// found from the content, and damaged or foreign files fail clearly.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "features/qr/services/qr_codec.h"

using namespace corvane;

namespace {

// A VMess link of the size generators write (a long JSON payload, several
// hundred characters).
QString longVmessLink() {
    // Base64 turns every three payload bytes into four characters, so this JSON becomes a link
    // several hundred characters long. That length pushes the writer to a large code version.
    QByteArray payload =
        R"({"v":"2","ps":"Long name of a server in Frankfurt am Main, Germany","add":"de-fra-01.example.net","port":"443","id":"0f8e3d1a-1111-2222-3333-444455556666","aid":"0","scy":"auto","net":"ws","type":"none","host":"cdn.de-fra-01.example.net","path":"/ray/websocket/path/with/more/segments?ed=2048","tls":"tls","sni":"cdn.de-fra-01.example.net","alpn":"h2,http/1.1","fp":"chrome"})";
    return QStringLiteral("vmess://") + QString::fromLatin1(payload.toBase64());
}

// Saves the bytes under the given name inside the temporary directory and returns the full path
// for the decode calls. A failed open or a short write stops the whole run with qFatal, so a later
// decode failure cannot come from a half-written file.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

}  // namespace

class TestQrCodec : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test. If the codec is unavailable, the run fails here instead of every
    // round trip failing on its own.
    void initTestCase() { QVERIFY(qrCodecAvailable()); }

    // Each row runs roundTrip once: one row per link scheme, one long link, and text with capitals
    // and non-ASCII characters.
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("vless reality") << QStringLiteral(
            "vless://0f8e3d1a-1111-2222-3333-444455556666@203.0.113.5:443?encryption=none&"
            "security=reality&sni=www.example.org&fp=chrome&pbk=Q1w2E3r4T5y6U7i8O9p0&"
            "sid=ab12&type=tcp&flow=xtls-rprx-vision#Frankfurt%20%F0%9F%87%A9%F0%9F%87%AA");
        QTest::newRow("vmess long") << longVmessLink();
        QTest::newRow("trojan") << QStringLiteral(
            "trojan://p%40ss@trojan.example.com:443?security=tls&type=grpc&"
            "serviceName=grpc#Trojan");
        QTest::newRow("shadowsocks sip002")
            << QStringLiteral("ss://YWVzLTI1Ni1nY206cGE6c3M@host.example:8388/?plugin=x#My%20Key");
        QTest::newRow("shadowsocks legacy")
            << QStringLiteral("ss://YmYtY2ZiOnRlc3QvIUAjOkAxOTIuMTY4LjEwMC4xOjg4ODg");
        // The decoded text is compared exactly, so any case folding by the writer or the reader
        // would fail this row.
        QTest::newRow("capitals kept") << QStringLiteral("VLESS://ID@Host.Example:443");
        QTest::newRow("non-ascii text") << QStringLiteral("Привет, ключ 🔑");
    }

    void roundTrip() {
        QFETCH(QString, text);
        // The requested size is 300, but the test only demands a width of at least 300, so the
        // writer may round up.
        const QImage picture = encodeQrCode(text, 300);
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= 300);
        // The list must hold exactly one entry equal to the input, with no extra or partial codes.
        QCOMPARE(decodeQrCodes(picture), QStringList{text});

        // The same picture as a photo would bring it: colour, larger, on a
        // grey background, as a JPEG file.
        QImage photo(picture.width() * 3, picture.height() * 2, QImage::Format_RGB32);
        photo.fill(QColor(180, 180, 170));
        QPainter painter(&photo);
        // The canvas is three widths by two heights, so the code sits in the middle third with
        // half a height of grey above and below. For a 300×300 code, the canvas is 900×600 and the
        // code is drawn at (300, 150).
        painter.drawImage(picture.width(), picture.height() / 2, picture);
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // JPEG at quality 90 is lossy, so the reader must cope with compression noise as well as
        // the grey, coloured surroundings.
        QVERIFY(photo.save(&buffer, "JPG", 90));
        // Only raw bytes are passed, so the format has to be recognised from the content.
        const QrFileDecode fromJpeg = decodeQrData(jpeg);
        QCOMPARE(fromJpeg.problem, QrFileDecode::Problem::None);
        QCOMPARE(fromJpeg.texts, QStringList{text});
    }

    void filesAreReadByContent() {
        QTemporaryDir dir;
        const QString link = QStringLiteral("trojan://pw@h.example:443");
        // A PNG saved under a name that says otherwise still reads.
        const QString png = writeFile(dir, QStringLiteral("code.txt"), encodeQrPng(link));
        const QrFileDecode read = decodeQrFile(png);
        QCOMPARE(read.problem, QrFileDecode::Problem::None);
        QCOMPARE(read.texts, QStringList{link});
    }

    void badFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("problem");
        // One valid PNG is made per data run, and the damaged rows are cut from it.
        const QByteArray png = encodeQrPng(QStringLiteral("ss://x"));
        QTest::newRow("text named png")
            << QByteArray("vless://not a picture\n") << int(QrFileDecode::Problem::NotAnImage);
        QTest::newRow("empty") << QByteArray() << int(QrFileDecode::Problem::NotAnImage);
        QTest::newRow("png cut in half")
            << png.left(png.size() / 2) << int(QrFileDecode::Problem::NotAnImage);
        // Sixteen bytes are the eight-byte PNG signature plus the start of the first chunk: the
        // file looks like a PNG but holds no picture.
        QTest::newRow("png header only") << png.left(16) << int(QrFileDecode::Problem::NotAnImage);
    }

    void badFiles() {
        QFETCH(QByteArray, bytes);
        // The expected problem is stored as an int in the data table and compared against the
        // result cast the same way.
        QFETCH(int, problem);
        QTemporaryDir dir;
        // Every row is saved as code.png, so a name-based guess would call each one a PNG; all
        // must still fail as NotAnImage.
        const QString path = writeFile(dir, QStringLiteral("code.png"), bytes);
        const QrFileDecode read = decodeQrFile(path);
        QCOMPARE(int(read.problem), problem);
        // Whenever a problem is reported, no texts may come with it.
        QVERIFY(read.texts.isEmpty());
    }

    void missingFileIsUnreadable() {
        QTemporaryDir dir;
        // The fresh temporary directory never contains this file. Such a file is Unreadable, which
        // is kept apart from NotAnImage for bytes that are not a picture.
        QCOMPARE(decodeQrFile(dir.filePath(QStringLiteral("gone.png"))).problem,
                 QrFileDecode::Problem::Unreadable);
    }

    void pictureWithoutCodeFindsNothing() {
        QImage blank(400, 300, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(decodeQrCodes(blank).isEmpty());
        // A null image must also yield an empty list rather than an error.
        QVERIFY(decodeQrCodes(QImage()).isEmpty());
    }

    void transparentBackgroundReads() {
        // A QR drawn in black on a transparent canvas (a common export):
        // transparency is paper, not ink.
        const QImage code = encodeQrCode(QStringLiteral("vless://a@b:1"), 200);
        // ARGB32 filled with transparent means every pixel that is not drawn below keeps alpha
        // zero.
        QImage clear(code.size(), QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        for (int y = 0; y < code.height(); ++y) {
            for (int x = 0; x < code.width(); ++x) {
                // Grey below 128 counts as a dark module and becomes opaque black; everything else
                // stays transparent, so the reader must treat transparency as the light
                // background.
                if (qGray(code.pixel(x, y)) < 128) {
                    clear.setPixel(x, y, qRgba(0, 0, 0, 255));
                }
            }
        }
        QCOMPARE(decodeQrCodes(clear), QStringList{QStringLiteral("vless://a@b:1")});
    }

    void textTooLongForAQrCode() {
        // 8000 characters are more than the largest QR code can hold. The image writer signals
        // this with a null image, and the PNG writer with an empty byte array.
        QVERIFY(encodeQrCode(QString(8000, QLatin1Char('x'))).isNull());
        QVERIFY(encodeQrPng(QString(8000, QLatin1Char('x'))).isEmpty());
    }
};

QTEST_MAIN(TestQrCodec)
#include "tst_qr_codec.moc"

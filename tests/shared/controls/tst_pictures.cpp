// Where the screens' pictures come from: the address filter of network
// pictures, region codes to flags and emoji, the bundled flags, and the
// NetworkImage control against a local HTTP server.

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "fixtures/probe_server.h"
#include "shared/controls/picture_sources.h"

using namespace corvane;

namespace {

// Encodes a two-coloured PNG of the given size in memory. The yellow quarter makes the picture
// decode to more than one colour.
QByteArray pngOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QPainter(&image).fillRect(0, 0, width / 2, height / 2, Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving to the buffer appends the encoded bytes to the array that the buffer wraps.
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A picture far larger than it is ever shown, a broken one and a
        // missing one; every request is counted.
        const QByteArray large = pngOf(1600, 1200);
        // Each route counts its requests in m_hits, keyed by path, so tests can tell whether the
        // loader really asked the server.
        m_server.route("/large.png", [this, large] {
            ++m_hits["/large.png"];
            return QHttpServerResponse("image/png", large);
        });
        m_server.route("/broken.png", [this] {
            ++m_hits["/broken.png"];
            // Served as image/png, but the body cannot be decoded, so the load fails after a
            // successful response.
            return QHttpServerResponse("image/png",
                                       QByteArrayLiteral("<html>not a picture</html>"));
        });
        m_server.route("/missing.png", [this] {
            ++m_hits["/missing.png"];
            return QHttpServerResponse("text/plain", QByteArrayLiteral("gone"),
                                       QHttpServerResponder::StatusCode::NotFound);
        });
        // Port 0 lets the system pick a free port; listen returns the chosen port, or 0 on
        // failure.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
        QVERIFY(m_silent.listen());
        // Used by the placeholder test, which expects the request to arrive while the image still
        // reports loading.
        m_silent.setStatus("/slow.png", test::ProbeServer::kSilent);

        // Lets "import Corvane" in the inline QML below resolve against the module in the
        // resources.
        m_engine.addImportPath(QStringLiteral("qrc:/"));
    }

    // Only http and https addresses with a host are accepted, in any letter case and with
    // surrounding blanks; every other scheme, relative path or malformed text yields an empty URL.
    void networkAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("loaded");

        QTest::newRow("https") << "https://cdn.corvane.example/ads/1.png" << true;
        QTest::newRow("http") << "http://cdn.corvane.example/ads/1.png" << true;
        QTest::newRow("https in capitals") << "HTTPS://CDN.corvane.example/a.png" << true;
        // A port and a query are still accepted.
        QTest::newRow("with a port and query") << "https://127.0.0.1:8443/a.png?w=44" << true;
        QTest::newRow("surrounding blanks") << "  https://cdn.corvane.example/a.png " << true;

        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("file on a share") << "file://server/share/picture.png" << false;
        QTest::newRow("qrc") << "qrc:/corvane/flags/de.svg" << false;
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://cdn.corvane.example/a.png" << false;
        QTest::newRow("image provider") << "image://qmlimage/a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("relative") << "images/banner.png" << false;
        QTest::newRow("relative upwards") << "../Main.qml" << false;
        // Without a scheme it is refused, even though it names a host.
        QTest::newRow("scheme-relative") << "//cdn.corvane.example/a.png" << false;
        QTest::newRow("https without host") << "https:///a.png" << false;
        QTest::newRow("http without slashes") << "http:a.png" << false;
        // The space inside the host makes the text an invalid URL.
        QTest::newRow("not a URL") << "https://exa mple.com/a.png" << false;
    }

    void networkAddresses() {
        QFETCH(QString, text);
        QFETCH(bool, loaded);
        const QUrl url = loadableImageUrl(text);
        QCOMPARE(!url.isEmpty(), loaded);
        if (loaded) {
            // Compared with the trimmed text parsed as a URL. QUrl lowercases the scheme and host
            // on both sides, so the capitals row matches too.
            QCOMPARE(url, QUrl(text.trimmed()));
        }
    }

    // The rows require two ASCII letters, either alone or followed by a dash and anything else,
    // and give them in lower case; anything else, including blanks, other alphabets or fullwidth
    // forms, gives an empty code.
    void regionCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("country");

        QTest::newRow("lower case") << "de"
                                    << "de";
        QTest::newRow("upper case") << "DE"
                                    << "de";
        QTest::newRow("region with a city") << "de-fra"
                                            << "de";
        QTest::newRow("upper-case region") << "US-NYC"
                                           << "us";
        // Letters that are not a country are still accepted here; only the bundled picture is
        // missing for them.
        QTest::newRow("unknown letters") << "xx"
                                         << "xx";
        // Only the part before the first dash counts, so the suffix may itself hold dashes.
        QTest::newRow("longer suffix") << "nl-ams-2"
                                       << "nl";

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one letter") << "d"
                                    << "";
        QTest::newRow("three letters") << "deu"
                                       << "";
        QTest::newRow("three letters with a city") << "deu-fra"
                                                   << "";
        QTest::newRow("digit") << "1x"
                               << "";
        QTest::newRow("dash only") << "-"
                                   << "";
        QTest::newRow("leading dash") << "-de"
                                      << "";
        QTest::newRow("underscore") << "de_fra"
                                    << "";
        QTest::newRow("blank around") << " de"
                                      << "";
        QTest::newRow("dots") << ".."
                              << "";
        QTest::newRow("path") << "../../etc/passwd"
                              << "";
        QTest::newRow("path before a dash") << "../de-x"
                                            << "";
        QTest::newRow("slash") << "d/"
                               << "";
        QTest::newRow("accented letter") << QStringLiteral("dé") << "";
        QTest::newRow("Cyrillic letters") << QStringLiteral("ру") << "";
        QTest::newRow("fullwidth letters") << QStringLiteral("ＤＥ") << "";
    }

    void regionCodes() {
        QFETCH(QString, code);
        QFETCH(QString, country);
        QCOMPARE(flagCountryCode(code), country);
        if (country.isEmpty()) {
            QVERIFY(flagPictureUrl(code).isEmpty());
            QVERIFY(flagEmoji(code).isEmpty());
        } else {
            // Two regional indicator symbols spelling the letters.
            const char32_t pair[2] = {char32_t(0x1F1E6 + (country.at(0).unicode() - u'a')),
                                      char32_t(0x1F1E6 + (country.at(1).unicode() - u'a'))};
            // Each letter is offset from the regional indicator for "a". For "de", 'd' - 'a' = 3
            // gives 0x1F1E9 and 'e' - 'a' = 4 gives 0x1F1EA, the same pair that germanFlagEmoji
            // checks.
            QCOMPARE(flagEmoji(code), QString::fromUcs4(pair, 2));
        }
    }

    void germanFlagEmoji() {
        QCOMPARE(flagEmoji("de-fra"), QStringLiteral("\U0001F1E9\U0001F1EA"));
    }

    // The service's regions and the usual locations have a picture; codes
    // without one are left to the emoji.
    void flagPictures_data() {
        // Bundled is true when a picture URL is returned; codes with a city part are looked up by
        // their country.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("bundled");

        for (const char *code :
             {"de-fra", "nl-ams", "fi-hel", "us-nyc", "tr-ist", "ar", "ba", "br", "cl",
              "cz",     "ch",     "ee",     "kz",     "kr",     "lu", "pl", "ro", "ru",
              "es",     "gb",     "fr",     "se",     "jp",     "sg", "ca"}) {
            QTest::newRow(code) << QString::fromLatin1(code) << true;
        }
        // "xx" has an emoji in regionCodes but no picture here.
        QTest::newRow("not a country") << "xx" << false;
        QTest::newRow("garbage") << "../flags/de" << false;
    }

    void flagPictures() {
        QFETCH(QString, code);
        QFETCH(bool, bundled);
        const QUrl url = flagPictureUrl(code);
        QCOMPARE(!url.isEmpty(), bundled);
        if (bundled) {
            // The file is named by the country code alone, so "de-fra" maps to de.svg.
            QCOMPARE(url.toString(),
                     QStringLiteral("qrc:/corvane/flags/%1.svg").arg(flagCountryCode(code)));
        }
    }

    // Every bundled flag draws with Qt SVG: something more than one colour,
    // and no complaint about features it cannot render.
    void bundledFlagsDraw() {
        // Any warning fails the test, so a renderer complaint about an unsupported SVG feature
        // fails it, as well as a broken file.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The flags are expected to ship with their licence file in the same resource folder.
        QVERIFY(QFile::exists(QStringLiteral(":/corvane/flags/LICENSE")));
        const QStringList files = QDir(QStringLiteral(":/corvane/flags"))
                                      .entryList({QStringLiteral("*.svg")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files) {
            // Every file name is two lowercase letters, the form that flagPictureUrl builds.
            QVERIFY2(QRegularExpression(QStringLiteral("^[a-z]{2}\\.svg$")).match(file).hasMatch(),
                     qPrintable(file));
            QImageReader reader(QStringLiteral(":/corvane/flags/") + file);
            // The SVG is rendered at 64 x 48 rather than at its own size.
            reader.setScaledSize(QSize(64, 48));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(file + ": " + reader.errorString()));
            QSet<QRgb> colours;
            // Every fourth pixel in each direction is sampled: 16 x 12 = 192 samples at 64 x 48.
            for (int y = 0; y < image.height(); y += 4) {
                for (int x = 0; x < image.width(); x += 4) {
                    colours.insert(image.pixel(x, y));
                }
            }
            // A single colour would mean an empty or failed drawing.
            QVERIFY2(colours.size() > 1, qPrintable(file));
        }
    }

    // The control is 120 x 90, and the 1600 x 1200 source has the same 4:3 shape.
    void networkImageLoadsBoundedPicture() {
        auto image = createNetworkImage(url("/large.png"), "campaign");
        QTRY_VERIFY(image->property("ready").toBool());
        QVERIFY(!image->property("failed").toBool());
        QQuickItem *picture = child(image.get(), "networkImagePicture");
        QVERIFY(picture->isVisible());
        QVERIFY(!child(image.get(), "networkImageFallback")->isVisible());
        QVERIFY(!child(image.get(), "networkImagePlaceholder")->isVisible());
        // Decoded at the size shown, not at 1600 x 1200.
        QVERIFY(picture->implicitWidth() > 0);
        QVERIFY2(picture->implicitWidth() <= 120 && picture->implicitHeight() <= 90,
                 qPrintable(QStringLiteral("%1 x %2")
                                .arg(picture->implicitWidth())
                                .arg(picture->implicitHeight())));
        // Exactly one request. This holds only because this is the first test to fetch /large.png,
        // since m_hits is shared by all tests.
        QCOMPARE(m_hits.value("/large.png"), 1);
    }

    void networkImageFallsBack_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("not found") << "/missing.png";
        QTest::newRow("not a picture") << "/broken.png";
    }

    void networkImageFallsBack() {
        QFETCH(QString, path);
        // The count is read first because m_hits outlives each row and test.
        const int before = m_hits.value(path);
        // The image loader reports the failure; that is expected here.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        auto image = createNetworkImage(url(path), "campaign");
        QTRY_VERIFY(image->property("failed").toBool());
        // Exactly one more request: a failed load is not retried.
        QCOMPARE(m_hits.value(path), before + 1);
        QVERIFY(!image->property("ready").toBool());
        QVERIFY(child(image.get(), "networkImageFallback")->isVisible());
        QVERIFY(!child(image.get(), "networkImagePicture")->isVisible());
        QVERIFY(!child(image.get(), "networkImagePlaceholder")->isVisible());
    }

    void networkImageWithoutFallbackShowsNothing() {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        // With an empty fallbackIcon, a failure shows neither the picture nor a fallback.
        auto image = createNetworkImage(url("/missing.png"), "");
        QTRY_VERIFY(image->property("failed").toBool());
        QVERIFY(!child(image.get(), "networkImageFallback")->isVisible());
        QVERIFY(!child(image.get(), "networkImagePicture")->isVisible());
    }

    void networkImageShowsPlaceholderWhileLoading() {
        auto image = createNetworkImage(m_silent.url("/slow.png"), "campaign");
        // Waiting for the request to arrive makes sure the loading state is checked after the load
        // has started.
        QTRY_COMPARE(m_silent.hits("/slow.png"), 1);
        QVERIFY(image->property("loading").toBool());
        QVERIFY(child(image.get(), "networkImagePlaceholder")->isVisible());
        QVERIFY(!child(image.get(), "networkImageFallback")->isVisible());
    }

    // Other schemes never reach the loader, even for a readable picture on
    // this machine or in the bundle: no request, the fallback at once.
    void networkImageRefusesOtherAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file";
        QTest::newRow("qrc") << "qrc:/corvane/flags/de.svg";
        QTest::newRow("relative") << "flags/de.svg";
        // A valid 4 x 4 PNG is inlined, so a refusal cannot come from a bad picture.
        QTest::newRow("data") << QString("data:image/png;base64," +
                                         QString::fromLatin1(pngOf(4, 4).toBase64()));
        // The %1 is filled with the HTTP server's port below, so this address points at a server
        // that does hold large.png.
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1:%1/large.png");
    }

    void networkImageRefusesOtherAddresses() {
        QFETCH(QString, address);
        // The folder and the file written into it are removed when the row ends.
        QTemporaryDir folder;
        if (address == QLatin1String("file")) {
            QFile file(folder.filePath("picture.png"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pngOf(40, 30));
            file.close();
            // A file URL to a real, readable PNG.
            address = QUrl::fromLocalFile(file.fileName()).toString();
        } else if (address.contains(QLatin1String("%1"))) {
            address = address.arg(m_port);
        }
        const int before = m_hits.value("/large.png");
        // Refusal must raise no warning, unlike the failing loads above, which ignore the loader's
        // warnings.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        auto image = createNetworkImage(address, "campaign");
        // Checked without waiting: the refusal is already in place once the item has been created.
        QVERIFY(image->property("failed").toBool());
        QVERIFY(child(image.get(), "networkImageFallback")->isVisible());
        QQuickItem *picture = child(image.get(), "networkImagePicture");
        // The inner picture was given no source, so nothing reached the loader.
        QVERIFY(picture->property("source").toUrl().isEmpty());
        // A picture asked for after it, from the server the refused address
        // might reach, has come and gone through the same loader: a load of
        // the refused one would have been done by then.
        // (An address of its own, so that no earlier row's picture is
        // taken from the cache instead.)
        const QString fresh = QStringLiteral("/large.png?after=") +
                              QString::fromLatin1(QUrl::toPercentEncoding(
                                  QString::fromLatin1(QTest::currentDataTag())));
        auto later = createNetworkImage(url(fresh), "campaign");
        QTRY_VERIFY(later->property("ready").toBool());
        QVERIFY(!image->property("ready").toBool());
        QVERIFY(image->property("failed").toBool());
        // Only the fresh address is counted, so the refused ftp address made no request to this
        // server.
        QCOMPARE(m_hits.value("/large.png"), before + 1);
    }

private:
    // Builds an address on the local HTTP server from its chosen port and a path that may carry a
    // query.
    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    // The url and fallbackIcon properties are set between beginCreate and completeCreate, so the
    // control has both from its first binding evaluation. The caller owns the returned item.
    std::unique_ptr<QQuickItem> createNetworkImage(const QString &address,
                                                   const QString &fallbackIcon) {
        QQmlComponent component(&m_engine);
        component.setData(
            "import QtQuick\nimport Corvane\n"
            "NetworkImage { width: 120; height: 90 }",
            QUrl(QStringLiteral("qrc:/tst_pictures/Host.qml")));
        std::unique_ptr<QQuickItem> item(
            qobject_cast<QQuickItem *>(component.beginCreate(m_engine.rootContext())));
        if (!item) {
            // A component error aborts the whole run, because no test could go on without the
            // item.
            qFatal("%s", qPrintable(component.errorString()));
        }
        item->setProperty("url", address);
        item->setProperty("fallbackIcon", fallbackIcon);
        component.completeCreate();
        return item;
    }

    // Looks a part up by objectName. A missing part aborts the run, so callers may dereference the
    // result without checking it.
    static QQuickItem *child(QQuickItem *item, const char *name) {
        auto *found = item->findChild<QQuickItem *>(QString::fromLatin1(name));
        if (!found) {
            qFatal("no child %s", name);
        }
        return found;
    }

    // Serves the large, broken and missing pictures; the port is chosen in initTestCase.
    QHttpServer m_server;
    quint16 m_port = 0;
    // Request counts by path, kept for the whole run and never reset.
    QHash<QString, int> m_hits;
    test::ProbeServer m_silent;
    // A single engine for all items, which is why the refusal test needs a fresh address to avoid
    // cached pictures.
    QQmlEngine m_engine;
};

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"

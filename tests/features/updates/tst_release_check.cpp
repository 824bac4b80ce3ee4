/*
 * Checks the release_check model functions without any network: InstalledPackage::fromVersionText
 * splitting a "version+build" text, parseReleaseVersion's strict three-part grammar,
 * isNewerRelease comparing the installed version and build with a release record, and
 * releaseDownloadUri deciding which download links may be opened. The release() helper builds the
 * records and leaves out any field whose value is null, so rows written with "none" model a record
 * that lacks the key. Each test is table-driven: its _data method lists the rows, and the test
 * fetches and compares them.
 */
#include <QTest>

#include "features/updates/models/release_check.h"

using namespace corvane;

// Lets JsonValue sit in QTest data columns.
Q_DECLARE_METATYPE(JsonValue)

namespace {

// A null JsonValue means "leave the field out", so no row can model a key that is present with an
// explicit null value.
JsonObject release(JsonValue latestVersion, JsonValue latestBuild = JsonValue()) {
    JsonObject record;
    if (!latestVersion.isNull()) {
        record.set(QStringLiteral("latest_version"), std::move(latestVersion));
    }
    if (!latestBuild.isNull()) {
        record.set(QStringLiteral("latest_build_number"), std::move(latestBuild));
    }
    return record;
}

}  // namespace

class ReleaseCheckTest : public QObject {
    Q_OBJECT

private slots:
    void installedPackage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");

        QTest::newRow("version and build") << "1.3.4+43"
                                           << "1.3.4"
                                           << "43";
        QTest::newRow("no build") << "1.3.4"
                                  << "1.3.4"
                                  << "";
        // The text is split at the first '+' only; everything after it, "43+x", is the build,
        // whatever it holds.
        QTest::newRow("split at the first plus") << "1.3.4+43+x"
                                                 << "1.3.4"
                                                 << "43+x";
        // Empty text gives an empty version and an empty build rather than failing.
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void installedPackage() {
        QFETCH(QString, text);
        QFETCH(QString, version);
        QFETCH(QString, build);
        const InstalledPackage package = InstalledPackage::fromVersionText(text);
        QCOMPARE(package.version, version);
        QCOMPARE(package.buildNumber, build);
    }

    // Guards the installed side of isNewerRelease: as the "installed does not parse" row shows, an
    // unparsable installed version never reports an update.
    void thisBuildHasAComparableVersion() {
        const InstalledPackage package = InstalledPackage::current();
        QVERIFY2(parseReleaseVersion(package.version).has_value(), qPrintable(package.version));
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");

        QTest::newRow("plain") << "1.3.4" << true << 1 << 3 << 4;
        // A build suffix of digits is accepted and dropped from the result.
        QTest::newRow("build suffix ignored") << "2.0.0+7" << true << 2 << 0 << 0;
        // Surrounding whitespace, the newline included, is trimmed before parsing.
        QTest::newRow("blanks around") << "  1.10.0\n" << true << 1 << 10 << 0;
        // 2147483647 is the largest int and parses; the "just past" row shows one more fails, so
        // each part must fit an int.
        QTest::newRow("largest int") << "2147483647.0.0" << true << 2147483647 << 0 << 0;
        QTest::newRow("two parts") << "1.4" << false << 0 << 0 << 0;
        QTest::newRow("letter in front") << "v1.4.0" << false << 0 << 0 << 0;
        QTest::newRow("four parts") << "1.2.3.4" << false << 0 << 0 << 0;
        // The suffix after '+' must hold one or more digits.
        QTest::newRow("empty suffix") << "1.2.3+" << false << 0 << 0 << 0;
        QTest::newRow("letters in suffix") << "1.2.3+beta" << false << 0 << 0 << 0;
        // Only '+' may follow the patch part.
        QTest::newRow("pre-release") << "1.2.3-rc1" << false << 0 << 0 << 0;
        QTest::newRow("part too large for an int") << "1.99999999999.0" << false << 0 << 0 << 0;
        QTest::newRow("just past the largest int") << "2147483648.0.0" << false << 0 << 0 << 0;
        // Only ASCII digits count as digits.
        QTest::newRow("other script digits")
            << QStringLiteral("1.\u0663.0") << false << 0 << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0 << 0;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        const std::optional<ReleaseVersion> version = parseReleaseVersion(text);
        QCOMPARE(version.has_value(), parses);
        // The number columns are fetched only for rows that parse; failing rows carry zeros that
        // are never compared.
        if (parses) {
            QFETCH(int, major);
            QFETCH(int, minor);
            QFETCH(int, patch);
            QCOMPARE(version->major, major);
            QCOMPARE(version->minor, minor);
            QCOMPARE(version->patch, patch);
        }
    }

    void newer_data() {
        QTest::addColumn<QString>("installedVersion");
        QTest::addColumn<QString>("installedBuild");
        QTest::addColumn<JsonValue>("latestVersion");
        QTest::addColumn<JsonValue>("latestBuild");
        QTest::addColumn<bool>("newer");

        const JsonValue none;
        QTest::newRow("newer patch") << "1.3.4"
                                     << "43" << JsonValue("1.3.5") << none << true;
        QTest::newRow("older patch") << "1.3.4"
                                     << "43" << JsonValue("1.3.3") << none << false;
        // Compared as numbers: minor 9 is below 10, though '9' sorts after '1' as text.
        QTest::newRow("numeric not text order") << "1.9.9"
                                                << "1" << JsonValue("1.10.0") << none << true;
        // 2.0.0 against 1.99.99: the higher major wins before minor and patch are looked at.
        QTest::newRow("major decides before minor") << "2.0.0"
                                                    << "1" << JsonValue("1.99.99") << none << false;
        // Build numbers count only when the versions are equal; latest_build_number may be a JSON
        // number or, in the next row, text.
        QTest::newRow("same version, newer build number")
            << "1.3.4"
            << "43" << JsonValue("1.3.4") << JsonValue(qint64(44)) << true;
        QTest::newRow("build number as text")
            << "1.3.4"
            << "43" << JsonValue("1.3.4") << JsonValue("44") << true;
        QTest::newRow("same build") << "1.3.4"
                                    << "43" << JsonValue("1.3.4") << JsonValue(qint64(43)) << false;
        QTest::newRow("older build")
            << "1.3.4"
            << "43" << JsonValue("1.3.4") << JsonValue(qint64(42)) << false;
        // With either build number missing, equal versions never report an update.
        QTest::newRow("no latest build") << "1.3.4"
                                         << "43" << JsonValue("1.3.4") << none << false;
        QTest::newRow("no installed build")
            << "1.3.4"
            << "" << JsonValue("1.3.4") << JsonValue(qint64(44)) << false;
        // "9" against "10": compared as numbers, 10 is newer, where text order would put "9" last.
        QTest::newRow("build numbers compare as numbers")
            << "1.3.4"
            << "9" << JsonValue("1.3.4") << JsonValue("10") << true;
        // A newer version wins even with a far lower build number.
        QTest::newRow("newer version ignores build numbers")
            << "1.3.4"
            << "43" << JsonValue("1.3.5") << JsonValue(qint64(1)) << true;
        // The latest version goes through the same parser, so its "+7" suffix is allowed.
        QTest::newRow("latest with build suffix") << "1.9.0"
                                                  << "3" << JsonValue("2.0.0+7") << none << true;
        // A latest version that fails to parse never reports an update; the last rows show the
        // same for a missing or non-text latest_version.
        QTest::newRow("two-part latest") << "1.3.4"
                                         << "43" << JsonValue("1.4") << none << false;
        QTest::newRow("prefixed latest") << "1.3.4"
                                         << "43" << JsonValue("v1.4.0") << none << false;
        QTest::newRow("latest part too large")
            << "1.3.4"
            << "43" << JsonValue("1.3.99999999999") << none << false;
        QTest::newRow("installed does not parse") << "dev"
                                                  << "" << JsonValue("9.9.9") << none << false;
        QTest::newRow("latest missing") << "1.3.4"
                                        << "43" << none << none << false;
        QTest::newRow("latest as a number") << "1.3.4"
                                            << "43" << JsonValue(2.5) << none << false;
        QTest::newRow("latest of another type") << "1.3.4"
                                                << "43" << JsonValue(true) << none << false;
    }
    void newer() {
        QFETCH(QString, installedVersion);
        QFETCH(QString, installedBuild);
        QFETCH(JsonValue, latestVersion);
        QFETCH(JsonValue, latestBuild);
        QFETCH(bool, newer);
        QCOMPARE(
            isNewerRelease(installedVersion, installedBuild, release(latestVersion, latestBuild)),
            newer);
    }

    // Only https links with a host and no user information pass; every other row is refused.
    void download_data() {
        QTest::addColumn<JsonValue>("value");
        QTest::addColumn<QString>("expected");  // empty: refused

        QTest::newRow("https page") << JsonValue("https://corvane.example/download/")
                                    << "https://corvane.example/download/";
        QTest::newRow("https with query")
            << JsonValue("https://cdn.example/app.exe?v=2") << "https://cdn.example/app.exe?v=2";
        QTest::newRow("http") << JsonValue("http://corvane.example/download/") << "";
        // The scheme matches without regard to case and comes back in lower case in the returned
        // URL.
        QTest::newRow("scheme in capitals is still https")
            << JsonValue("HTTPS://corvane.example/") << "https://corvane.example/";
        // The host is what follows '@', so any user information before it, with or without a
        // password, is refused.
        QTest::newRow("user information")
            << JsonValue("https://corvane.example@evil.example/") << "";
        QTest::newRow("user and password") << JsonValue("https://user:pw@corvane.example/") << "";
        // https with an empty host is refused.
        QTest::newRow("no host") << JsonValue("https:///download") << "";
        QTest::newRow("file") << JsonValue("file:///C:/Windows/system32/calc.exe") << "";
        QTest::newRow("javascript") << JsonValue("javascript:alert(1)") << "";
        // Custom schemes, scripts and local files are refused like plain http.
        QTest::newRow("telegram link") << JsonValue("tg://resolve?domain=corvane") << "";
        // A relative path has no scheme and is refused.
        QTest::newRow("relative") << JsonValue("/download/") << "";
        QTest::newRow("empty") << JsonValue("") << "";
        QTest::newRow("missing") << JsonValue() << "";
        QTest::newRow("not text") << JsonValue(qint64(42)) << "";
    }
    void download() {
        QFETCH(JsonValue, value);
        QFETCH(QString, expected);
        const std::optional<QUrl> url = releaseDownloadUri(value);
        // An empty expected text marks a row that must be refused, so the optional must be empty
        // exactly there.
        QCOMPARE(url.has_value(), !expected.isEmpty());
        if (url) {
            // Compares the normalised URL string, not the input, which is why the capitals row
            // expects lower case.
            QCOMPARE(url->toString(), expected);
        }
    }
};

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(ReleaseCheckTest)
#include "tst_release_check.moc"

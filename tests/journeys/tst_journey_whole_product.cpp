// The whole product in one sitting, in the real window, as a new user meets
// it: the first start goes through onboarding to a new account confirmed
// with the e-mail code, connects from home until the figures move, switches
// region on the regions tab, imports another provider's key and connects
// through it, copies the connection doctor's report, turns the application
// Russian and signs out (the tunnel stays up: signing out ends the session
// with the service only), then quits. Afterwards nothing is left behind: no
// core process, no session folder, and no secret in a log file, in the
// application's log lines or on the clipboard.

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMutex>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamReader>
#include <algorithm>

#include "app.h"
#include "core/container/provider_container.h"
#include "core/router/router.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/core_fixture.h"
#include "fixtures/journey.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// Thirty seconds, the wait for the steps that start or replace a core: the first "Protected"
// badge, the switch to the picked region, the key card offering Connect again and the connection
// through the key.
constexpr int kConnectTimeoutMs = 30'000;

// The new account. The values are unusual enough that finding one of them
// in a log or a report cannot be a coincidence.
const QString kName = QStringLiteral("Nova");
// Typed into the sign-up form and later listed as a secret, so it must never turn up in a log
// line, a log file, the report or the clipboard.
const QString kEmail = QStringLiteral("nova.journey@corvane.test");
// Typed twice, into the password and the confirmation field, which must agree for "Create Account"
// to go on.
const QString kPassword = QStringLiteral("Journey-Pass-5813");
// Handed to the fake with setFixedCode before the sign-up, so the code the service mails is known
// in advance and can simply be typed into the code boxes.
const QString kCode = QStringLiteral("804317");

// ---- what the application logs -------------------------------------------

QMutex logMutex;
// Points at the test's m_log only between initTestCase and cleanupTestCase; while it is null
// keepLogLine keeps nothing. Read and written under logMutex, since Qt may call a message handler
// from any thread.
QStringList *logLines = nullptr;
// What qInstallMessageHandler returned, so each line is still passed on to it and cleanupTestCase
// can put it back.
QtMessageHandler previousHandler = nullptr;

// Keeps the text of each message, without its category or source position, and then hands the
// message on unchanged.
void keepLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    {
        QMutexLocker lock(&logMutex);
        if (logLines != nullptr) {
            logLines->append(message);
        }
    }
    // Forwarded after the lock's scope has ended, so the handler being chained to runs without
    // logMutex held.
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
}

// ---- the translation catalogue ------------------------------------------

// The English source texts that have a Russian translation of their own
// (names, brand words and numbers are written the same in both and are
// left out). A text with placeholders ("%1 days left") becomes a pattern
// in which every placeholder stands for any text.
class EnglishTexts {
public:
    // Streams a Qt Linguist .ts file: each start of a message clears the collected source and
    // translations, and the end of a message hands them to add. It fails on an unreadable file, on
    // an XML error, and when either the plain set or the pattern list stays empty, so a catalogue
    // without any translated text with placeholders fails as well.
    bool load(const QString &path, QString *error) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read ") + path;
            return false;
        }
        QXmlStreamReader xml(&file);
        QString source;
        QStringList translations;
        bool obsolete = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const auto name = xml.name();
                if (name == QLatin1String("message")) {
                    source.clear();
                    translations.clear();
                    obsolete = false;
                } else if (name == QLatin1String("source")) {
                    source = xml.readElementText();
                } else if (name == QLatin1String("translation")) {
                    // A translation marked "obsolete" or "vanished" keeps its message out of the
                    // catalogue; other types, such as "unfinished", are still taken.
                    const QString type = xml.attributes().value(QLatin1String("type")).toString();
                    obsolete =
                        type == QLatin1String("obsolete") || type == QLatin1String("vanished");
                    // IncludeChildElements reads the whole element, so the numerusform children of
                    // a plural translation are joined into this one text.
                    const QString text =
                        xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    translations.append(text);
                } else if (name == QLatin1String("numerusform")) {
                    translations.append(xml.readElementText());
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                // Only here, at the end of the message, are source and translations complete.
                add(source, translations, obsolete);
            }
        }
        if (xml.hasError()) {
            *error = path + QStringLiteral(": ") + xml.errorString();
            return false;
        }
        // Both kinds are needed: the plain texts find fixed labels, the patterns find texts filled
        // in at run time.
        if (m_plain.isEmpty() || m_patterns.isEmpty()) {
            *error = path + QStringLiteral(": no translated texts");
            return false;
        }
        return true;
    }

    // The catalogue text this shown text is, or an empty string.
    QString match(const QString &shown) const {
        // Surrounding white space is ignored on the shown side, as it was on the catalogue side.
        // Exact texts are tried first; then the patterns in catalogue order, and the first that
        // matches names the source.
        const QString text = shown.trimmed();
        if (m_plain.contains(text)) {
            return text;
        }
        for (const auto &[source, pattern] : m_patterns) {
            if (pattern.match(text).hasMatch()) {
                return source;
            }
        }
        return QString();
    }

private:
    // At least two ASCII letters in a row: "%1 s" has none once its placeholder is gone, "%1 days
    // left" has some.
    static bool hasLetters(const QString &text) {
        static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2,}"));
        return letters.match(text).hasMatch();
    }

    void add(const QString &source, const QStringList &translations, bool obsolete) {
        // A message whose translation equals its source (a name, a brand word, a number) is left
        // out, since finding that text proves nothing about the language.
        if (obsolete || source.isEmpty() || translations.isEmpty() ||
            translations.contains(source)) {
            return;
        }
        // Matches "%1", "%L1", "%n" and "%Ln", the placeholders of the Qt translation system.
        static const QRegularExpression placeholder(QStringLiteral("%L?(?:\\d+|n)"));
        if (!source.contains(placeholder)) {
            if (hasLetters(source)) {
                m_plain.insert(source.trimmed());
            }
            return;
        }
        // Only the words around the placeholders say it is English.
        QString literal = source;
        // Placeholders removed, "%1 days left" leaves " days left"; a source made only of
        // placeholders and punctuation is not English enough to look for.
        literal.replace(placeholder, QString());
        if (!hasLetters(literal)) {
            return;
        }
        // Builds the expression piece by piece: each literal part between placeholders is escaped
        // and each placeholder becomes ".*", so "%1 days left" turns into a pattern that "12 days
        // left" matches.
        QString expression;
        qsizetype from = 0;
        auto it = placeholder.globalMatch(source);
        while (it.hasNext()) {
            const auto found = it.next();
            expression +=
                QRegularExpression::escape(source.mid(from, found.capturedStart() - from));
            expression += QStringLiteral(".*");
            from = found.capturedEnd();
        }
        expression += QRegularExpression::escape(source.mid(from));
        // The pattern is anchored, so the whole shown text must fit it, not just a part of it.
        m_patterns.emplaceBack(
            source, QRegularExpression(QRegularExpression::anchoredPattern(expression.trimmed())));
    }

    // Exact source texts, trimmed, looked up first by match.
    QSet<QString> m_plain;
    // Source and its anchored pattern, in the order the catalogue lists them.
    QList<std::pair<QString, QRegularExpression>> m_patterns;
};

// ---- looking at the window ----------------------------------------------

QString textOf(Journey &journey, const QString &objectName) {
    // Empty when no visible item has that name, so comparisons simply fail and the waits that call
    // it try again.
    QQuickItem *item = journey.findVisible(objectName);
    return item != nullptr ? item->property("text").toString() : QString();
}

// Waits until the named item reads exactly text; the description names item and text for the
// failure message.
bool showsText(Journey &journey, const QString &objectName, const QString &text,
               int timeoutMs = Journey::kDefaultTimeoutMs) {
    return journey.waitUntil([&] { return textOf(journey, objectName) == text; },
                             objectName + QStringLiteral(" reads \"") + text + QLatin1Char('"'),
                             timeoutMs);
}

// Checks once, without waiting; callers wrap it in waitUntil.
bool hasFocus(Journey &journey, const QString &objectName) {
    QQuickItem *focused = journey.window()->activeFocusItem();
    return focused != nullptr && focused->objectName() == objectName;
}

// The texts of the statistics row, cell by cell.
QStringList statistics(Journey &journey) {
    // An empty list while no statistics row is visible, which the waits below treat as "not yet".
    QStringList values;
    QQuickItem *row = journey.findVisible(QStringLiteral("statsRow"));
    if (row == nullptr) {
        return values;
    }
    // The cells are the children named "statValue" at any depth under the row; only the list as a
    // whole is compared, so their order only has to stay the same between samples.
    const auto cells = row->findChildren<QQuickItem *>(QStringLiteral("statValue"));
    for (QQuickItem *cell : cells) {
        values.append(cell->property("text").toString());
    }
    return values;
}

// Every text shown in the window: visible, not faded out, and at least
// partly inside the window (a page scrolled away or a pager's other pages
// are not seen).
void collectShownTexts(QQuickItem *item, const QRectF &window, QStringList *texts) {
    // A hidden or nearly transparent item ends the walk there, so nothing under it is counted
    // either.
    if (item == nullptr || !item->isVisible() || item->opacity() <= 0.01) {
        return;
    }
    // Only Text items and types derived from them count; their box is mapped into the window's
    // coordinates and must overlap the window.
    if (item->inherits("QQuickText")) {
        const QString text = item->property("text").toString();
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (!text.trimmed().isEmpty() && box.intersects(window)) {
            texts->append(text);
        }
    }
    // Walks the visual children depth first, so the texts come in the order of the item tree.
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        collectShownTexts(child, window, texts);
    }
}

QStringList shownTexts(Journey &journey) {
    QStringList texts;
    // The window rectangle in scene coordinates, starting at the top left corner.
    const QRectF window(QPointF(0, 0), journey.window()->size());
    collectShownTexts(journey.window()->contentItem(), window, &texts);
    return texts;
}

// The shown texts that are English texts of the catalogue.
QStringList englishShown(Journey &journey, const EnglishTexts &english) {
    // A text found through a pattern is reported together with its catalogue source, so a failure
    // names the entry as well as what was shown.
    QStringList found;
    const QStringList texts = shownTexts(journey);
    for (const QString &text : texts) {
        const QString source = english.match(text);
        if (!source.isEmpty()) {
            found.append(text == source ? text : text + QStringLiteral(" (\"") + source + "\")");
        }
    }
    return found;
}

// Waits until no shown text is in the catalogue's English; on a timeout the last list of English
// texts is added to the failure. The check for Cyrillic text runs once, after that wait.
bool allRussian(Journey &journey, const EnglishTexts &english, const QString &where) {
    QStringList found;
    const bool russian = journey.waitUntil(
        [&] {
            found = englishShown(journey, english);
            return found.isEmpty();
        },
        QStringLiteral("every text on %1 in Russian").arg(where));
    if (!russian) {
        return journey.fail(journey.failure() + QStringLiteral("; still English: ") +
                            found.join(QStringLiteral(" | ")));
    }
    // Something Russian is shown at all: an empty window would pass too.
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    const QStringList texts = shownTexts(journey);
    const bool anyRussian = std::any_of(
        texts.begin(), texts.end(), [](const QString &text) { return text.contains(cyrillic); });
    return anyRussian || journey.fail(where + QStringLiteral(" shows no Russian text"));
}

// ---- the tunnel core and what it leaves -----------------------------------

VpnNotifier *vpn(Journey &journey) {
    // The application's own VPN notifier, taken from its provider container.
    return journey.app()->container()->notifier(vpnNotifierProvider);
}

bool isConnected(Journey &journey) {
    return vpn(journey)->state().isConnected();
}

// What the fixture's childProcesses reports for this program and the name "sing-box".
QList<qint64> coreProcesses() {
    return childProcesses(QCoreApplication::applicationPid(), QStringLiteral("sing-box"));
}

// Live processes whose parent is this test program.
QList<qint64> childrenOfThisProgram() {
    // Reads /proc, so it works only where that exists; every entry whose name is not a number is
    // skipped.
    QList<qint64> children;
    const qint64 self = QCoreApplication::applicationPid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) {
            continue;
        }
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QByteArray line = stat.readAll();
        // Cuts after the last ')' and the space after it: for "1234 (a b) S 99 ..." this leaves
        // "S", "99", ..., so the second field is the parent pid.
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // A child also has to pass processAlive, so an entry whose stat file can still be read
        // counts only if that check says it lives.
        if (rest.size() > 1 && rest[1].toLongLong() == self && processAlive(pid)) {
            children.append(pid);
        }
    }
    return children;
}

// Every file at any depth, hidden and system files included.
QStringList filesUnder(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    return files;
}

// Folders named "vpn-session-*" at any depth, hidden ones included.
QStringList sessionFoldersUnder(const QString &folder) {
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("vpn-session-*")}, QDir::Dirs | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found.append(it.next());
    }
    return found;
}

// The secrets of this sitting that text contains, by name.
QStringList secretsIn(const QString &text, const QList<std::pair<QString, QString>> &secrets) {
    QStringList found;
    for (const auto &[name, value] : secrets) {
        // An empty value is skipped, since every text contains the empty string and would report
        // it as found.
        if (!value.isEmpty() && text.contains(value, Qt::CaseInsensitive)) {
            found.append(name);
        }
    }
    return found;
}

}  // namespace

// One slot walks the whole product; the catalogue and the log capture are set up once around it.
class JourneyWholeProductTest : public QObject {
    Q_OBJECT

private slots:
    // Loads the catalogue and starts capturing log lines before any window exists.
    void initTestCase();
    void cleanupTestCase();
    void fromFirstStartToSignOut();

private:
    // Every application log line of the run, filled through logLines and read under logMutex.
    QStringList m_log;
    // The English side of the Russian catalogue, loaded once by initTestCase.
    EnglishTexts m_english;
};

void JourneyWholeProductTest::initTestCase() {
    QString error;
    // CORVANE_RU_CATALOGUE is the path given at build time; without a loaded catalogue the
    // language checks could not run.
    QVERIFY2(m_english.load(QStringLiteral(CORVANE_RU_CATALOGUE), &error), qPrintable(error));
    // Every line the application may write, the informational ones too:
    // they are the ones that name requests, states and locations.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.info=true"));
    // Pointer and handler are set under the lock, so the first line that arrives already finds the
    // list.
    QMutexLocker lock(&logMutex);
    logLines = &m_log;
    previousHandler = qInstallMessageHandler(keepLogLine);
}

void JourneyWholeProductTest::cleanupTestCase() {
    // The old handler goes back first and the pointer is cleared after, so no later line is
    // appended to m_log.
    qInstallMessageHandler(previousHandler);
    QMutexLocker lock(&logMutex);
    logLines = nullptr;
}

// One journey from the very first start to quitting; the secrets check at the end needs every step
// of the sitting behind it.
void JourneyWholeProductTest::fromFirstStartToSignOut() {
    // The stand-in core counts traffic, so the byte figures move as well as
    // the time.
    ScopedEnvironment traffic{{"STANDIN_TRAFFIC_RATE", QByteArrayLiteral("65536")}};
    // A key of another provider, copied from its message or page.
    const QString keyUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A fresh uuid each run, so its presence anywhere cannot come from another run; the
    // "#Other%20Provider" fragment becomes the card name checked later.
    const QString keyLink = QStringLiteral("vless://") + keyUuid +
                            QStringLiteral(
                                "@edge.other-provider.example:443?encryption=none&"
                                "security=tls&sni=edge.other-provider.example&"
                                "type=tcp#Other%20Provider");

    Journey journey;
    // Set on the fake before the app starts, so the sign-up's code is kCode.
    journey.service().service.world().setFixedCode(kCode);
    // The data folder the application writes into, searched later for session folders, log files
    // and leaked secrets; the test cannot go on without it.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    QVERIFY(!dataHome.isEmpty());
    // Every core pid seen during the sitting, so after quitting each one, including cores already
    // replaced, can be checked to be gone.
    QSet<qint64> cores;
    // After a connection or a switch exactly one core runs: the one before
    // it has ended.
    const auto oneCore = [&] {
        // Each poll adds what it sees to cores before testing for exactly one, so a short-lived
        // core is still recorded.
        return journey.waitUntil(
            [&] {
                const QList<qint64> now = coreProcesses();
                cores.unite(QSet<qint64>(now.begin(), now.end()));
                return now.size() == 1;
            },
            QStringLiteral("exactly one core process"));
    };

    // ---- first start: onboarding, page by page ----
    JOURNEY_VERIFY(journey, journey.start());
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/onboarding")));
    // Presses "Next" until "Get Started" appears, at most eight times; waitForRest lets each page
    // change finish before the next search.
    for (int page = 0; journey.findAccessible(QAccessible::Button, "Get Started") == nullptr;
         ++page) {
        QVERIFY2(page < 8, "onboarding never offers \"Get Started\"");
        JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::Button, "Next"));
        JOURNEY_VERIFY(journey, journey.waitForRest());
    }
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::Button, "Get Started"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));

    // ---- a new account, confirmed with the e-mail code ----
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("signUpLink")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/register")));
    // Each field is clicked, filled and read back, so a field that lost its text fails here rather
    // than at submission.
    const std::pair<const char *, QString> fields[] = {{"nameField", kName},
                                                       {"emailField", kEmail},
                                                       {"passwordField", kPassword},
                                                       {"confirmationField", kPassword}};
    for (const auto &[field, value] : fields) {
        JOURNEY_VERIFY(journey, journey.click(QString::fromLatin1(field)));
        JOURNEY_VERIFY(journey, journey.typeText(value));
        QCOMPARE(textOf(journey, QString::fromLatin1(field)), value);
    }
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::Button, "Create Account"));
    // The address is percent-encoded as the router shows it: the "@" becomes "%40" in
    // "/auth/email-code?email=nova.journey%40corvane.test".
    const QString codeLocation = QStringLiteral("/auth/email-code?email=") +
                                 QString::fromUtf8(QUrl::toPercentEncoding(kEmail));
    JOURNEY_VERIFY(journey, journey.waitForLocation(codeLocation));
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return hasFocus(journey, "codeInput"); },
                                              QStringLiteral("the code boxes have the keyboard")));
    // No Enter follows; the wait for "/home" is what shows the code was taken.
    JOURNEY_VERIFY(journey, journey.typeText(kCode));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    // The token saved by sign-up; listed as a secret below.
    const QString accessToken = journey.storedValue(QStringLiteral("access_token")).value_or("");
    QVERIFY(!accessToken.isEmpty());
    fake::DemoWorld::Account *account = nullptr;
    // The new account is looked up by address among ids from one past partnerUserId() up to 999.
    for (qint64 id = fake::DemoWorld::partnerUserId() + 1; id < 1000 && !account; ++id) {
        fake::DemoWorld::Account *candidate = journey.service().service.world().account(id);
        if (candidate != nullptr && candidate->email == kEmail) {
            account = candidate;
        }
    }
    QVERIFY2(account != nullptr, "the service has no account for the new address");
    QCOMPARE(account->firstName, kName);
    QVERIFY(account->emailVerified);
    // The service access's uuid at sign-up; the region switch gives the account another one,
    // appended later.
    QStringList serviceUuids{account->accessUuid};

    // ---- connect from home: protected, the figures move ----
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::Button, "Tap to Connect"));
    // The first connection starts a core, so it gets the long wait.
    JOURNEY_VERIFY(journey, showsText(journey, "statusBadgeText", "Protected", kConnectTimeoutMs));
    JOURNEY_VERIFY(journey, oneCore());
    JOURNEY_VERIFY(journey, journey.waitUntil([&] { return !statistics(journey).isEmpty(); },
                                              QStringLiteral("the statistics row")));
    // A first reading of the figures; the wait after it needs a different, non-empty reading to
    // pass.
    const QStringList firstSample = statistics(journey);
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    const QStringList now = statistics(journey);
                                    return !now.isEmpty() && now != firstSample;
                                },
                                QStringLiteral("the statistics to move on from ") +
                                    firstSample.join(QStringLiteral(" | "))));
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return !textOf(journey, "regionLine").isEmpty(); },
                                     QStringLiteral("home names a region")));
    // Kept to prove the region on home changes after the switch.
    const QString firstRegion = textOf(journey, QStringLiteral("regionLine"));

    // ---- regions: pick another one and switch to it ----
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::PageTab, "Regions"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/regions")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("regionDisconnectButton")));
    // Tile 3 is picked; the create request checked below must carry region_id 3.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("regionTile_3")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("regionConnectButton")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("regionConnectButton")));
    JOURNEY_VERIFY(
        journey,
        journey.waitUntil([&] { return journey.findVisible("regionDisconnectButton") != nullptr; },
                          QStringLiteral("connected to the pick"), kConnectTimeoutMs));
    // The last access request made by the switch carries the region picked.
    const auto created =
        journey.service().service.requestsTo(QStringLiteral("/api/vpn/access/create"));
    QVERIFY(!created.isEmpty());
    QCOMPARE(created.last().json().toObject().value(QStringLiteral("region_id")).toInteger(), 3);
    QVERIFY(isConnected(journey));
    JOURNEY_VERIFY(journey, oneCore());
    // The same account object is read again, now holding the uuid given for the new region.
    serviceUuids.append(account->accessUuid);

    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::PageTab, "VPN"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home")));
    // The picked region's name must differ from the one home showed before the switch.
    JOURNEY_VERIFY(journey, showsText(journey, "regionLine", "Helsinki"));
    QVERIFY(firstRegion != QStringLiteral("Helsinki"));
    QCOMPARE(textOf(journey, QStringLiteral("statusBadgeText")), QStringLiteral("Protected"));

    // ---- keys: paste another provider's link, save, connect through it ----
    QGuiApplication::clipboard()->setText(keyLink);
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::PageTab, "Keys"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys")));
    // With no keys yet the keys tab offers "Add first key".
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::Button, "Add first key"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys/add")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("addKeyPaste")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("addKeyPreview")));
    QCOMPARE(textOf(journey, QStringLiteral("addKeyLink")), keyLink);
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("addKeySave")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/keys")));
    JOURNEY_VERIFY(journey, showsText(journey, "keyCardName", "Other Provider"));
    // While the region's connection is up, every card offers Disconnect:
    // the user ends it first, then connects through the key.
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("keyCardDisconnect")));
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    QQuickItem *connect = journey.findVisible("keyCardConnect");
                                    return connect != nullptr && connect->isEnabled();
                                },
                                QStringLiteral("the card offers Connect"), kConnectTimeoutMs));
    QVERIFY(!isConnected(journey));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("keyCardConnect")));
    // Connecting from the card leads back to home, which may take as long as starting a core.
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/home"), kConnectTimeoutMs));
    JOURNEY_VERIFY(
        journey, journey.waitUntil([&] { return isConnected(journey); },
                                   QStringLiteral("protected through the key"), kConnectTimeoutMs));
    JOURNEY_VERIFY(journey, showsText(journey, "statusBadgeText", "Protected"));
    // The key's core has replaced the region's: exactly one is running.
    JOURNEY_VERIFY(journey, oneCore());

    // ---- the connection doctor and its report ----
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::PageTab, "Profile"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/profile")));
    JOURNEY_VERIFY(journey, journey.scrollIntoView(QStringLiteral("doctorRow")));
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::Button, "Connection Doctor"));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/diagnostics")));
    JOURNEY_VERIFY(journey, showsText(journey, "doctorStatus", "Tunnel is running"));
    // The copy button lies further down the page and has to be scrolled into view.
    JOURNEY_VERIFY(journey, journey.scrollIntoView(QStringLiteral("doctorCopy")));
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::Button, "Copy diagnostics"));
    JOURNEY_VERIFY(journey, showsText(journey, "snackBarText",
                                      "Diagnostics copied. Keys and tokens are redacted."));
    // The copied report, which must start with its heading and show a connection through an
    // imported profile.
    const QString report = QGuiApplication::clipboard()->text();
    QVERIFY2(report.startsWith(QStringLiteral("Corvane VPN diagnostics\n")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("\nVPN: connected\nProfile: imported\n")),
             qPrintable(report));

    // Everything of this sitting that is nobody else's business.
    QList<std::pair<QString, QString>> secrets = {
        {QStringLiteral("the access token"), accessToken},
        {QStringLiteral("the key's uuid"), keyUuid},
        {QStringLiteral("the key link"), keyLink},
        {QStringLiteral("the account password"), kPassword},
        {QStringLiteral("the e-mail code"), kCode},
        {QStringLiteral("the e-mail address"), kEmail},
    };
    // Each uuid the service handed this account is a secret too.
    for (const QString &uuid : std::as_const(serviceUuids)) {
        secrets.emplaceBack(QStringLiteral("the service access's uuid"), uuid);
    }
    // Every bearer token sent to the service counts, in case it is not the stored one; mid(7)
    // drops "Bearer ".
    const auto requests = journey.service().service.requests();
    for (const auto &request : requests) {
        const QByteArray bearer = request.header(QByteArrayLiteral("Authorization"));
        if (bearer.startsWith("Bearer ")) {
            secrets.emplaceBack(QStringLiteral("a token sent to the service"),
                                QString::fromUtf8(bearer.mid(7)));
        }
    }
    // Checked right away, before the clipboard changes.
    QVERIFY2(secretsIn(report, secrets).isEmpty(),
             qPrintable(secretsIn(report, secrets).join(", ") + QStringLiteral(" in:\n") + report));

    // ---- Russian everywhere ----
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("appBarBack")));
    // Back on the profile, still in English.
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/profile")));
    // The check sees English where it is: the profile before the switch.
    QVERIFY2(englishShown(journey, m_english).contains(QStringLiteral("Connection Doctor")),
             qPrintable(englishShown(journey, m_english).join(QStringLiteral(" | "))));
    JOURNEY_VERIFY(journey, journey.scrollIntoView(QStringLiteral("languageRow")));
    JOURNEY_VERIFY(journey, journey.clickAccessible(QAccessible::Button, "Language"));
    // The dialog's row is clicked only after waitForRest, once it has finished appearing.
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("russianLanguageRow")));
    JOURNEY_VERIFY(journey, journey.waitForRest());
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("russianLanguageRow")));
    JOURNEY_VERIFY(
        journey, journey.waitUntil([&] { return journey.findVisible("languageDialog") == nullptr; },
                                   QStringLiteral("the language dialog closes")));
    JOURNEY_VERIFY(journey, journey.waitForRest());
    // Checked at the top and again at the end of the profile, since texts scrolled out of the
    // window are not collected.
    JOURNEY_VERIFY(journey, allRussian(journey, m_english, QStringLiteral("the profile")));
    JOURNEY_VERIFY(journey, journey.scrollIntoView(QStringLiteral("signOutButton")));
    JOURNEY_VERIFY(journey,
                   allRussian(journey, m_english, QStringLiteral("the end of the profile")));
    for (const QString &tab :
         {QStringLiteral("/home"), QStringLiteral("/regions"), QStringLiteral("/keys")}) {
        // Each tab has the object name "tab_" followed by its location.
        JOURNEY_VERIFY(journey, journey.click(QStringLiteral("tab_") + tab));
        JOURNEY_VERIFY(journey, journey.waitForLocation(tab));
        JOURNEY_VERIFY(journey, allRussian(journey, m_english, tab));
    }
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("tab_/profile")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/profile")));

    // ---- sign out ----
    JOURNEY_VERIFY(journey, journey.scrollIntoView(QStringLiteral("signOutButton")));
    JOURNEY_VERIFY(journey, journey.click(QStringLiteral("signOutButton")));
    JOURNEY_VERIFY(journey, journey.waitForLocation(QStringLiteral("/auth/login")));
    JOURNEY_VERIFY(journey, journey.waitForVisible(QStringLiteral("emailField")));
    // Signing out removes the stored access token entirely.
    QCOMPARE(journey.storedValue(QStringLiteral("access_token")), std::nullopt);
    // Signing out ends the session with the service, not the tunnel through
    // the imported key.
    QVERIFY(isConnected(journey));

    // ---- the program ends: nothing is left behind ----
    journey.quit();
    // At least one core was seen, or the checks below would pass on an empty set.
    QVERIFY(!cores.isEmpty());
    // Every recorded core must have ended and no child of this program may be alive, which also
    // covers a child never recorded in cores.
    JOURNEY_VERIFY(journey, journey.waitUntil(
                                [&] {
                                    return std::none_of(cores.begin(), cores.end(), processAlive) &&
                                           childrenOfThisProgram().isEmpty();
                                },
                                QStringLiteral("every core process to end")));
    // The session folder goes as well, at any depth under the data folder.
    JOURNEY_VERIFY(journey,
                   journey.waitUntil([&] { return sessionFoldersUnder(dataHome).isEmpty(); },
                                     QStringLiteral("the session folder to go")));

    // At least one .log file must exist; then every file under the data folder, not only the logs,
    // is searched for secrets.
    const QStringList files = filesUnder(dataHome);
    QVERIFY2(std::any_of(files.begin(), files.end(),
                         [](const QString &file) { return file.endsWith(QStringLiteral(".log")); }),
             qPrintable(QStringLiteral("no log file among: ") + files.join(", ")));
    for (const QString &path : files) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList found = secretsIn(QString::fromUtf8(file.readAll()), secrets);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(", ") + QStringLiteral(" in ") + path));
    }
    // Copied under the lock so the loop does not hold logMutex.
    QStringList lines;
    {
        QMutexLocker lock(&logMutex);
        lines = m_log;
    }
    // An empty capture would pass the secret search trivially.
    QVERIFY2(!lines.isEmpty(), "the application logged nothing at all");
    for (const QString &line : std::as_const(lines)) {
        const QStringList found = secretsIn(line, secrets);
        QVERIFY2(found.isEmpty(),
                 qPrintable(found.join(", ") + QStringLiteral(" logged: ") + line));
    }
    // The clipboard last of all, after the program has quit.
    const QString clipboard = QGuiApplication::clipboard()->text();
    QVERIFY2(secretsIn(clipboard, secrets).isEmpty(), qPrintable(clipboard));
}

// Builds main for this test with a GUI application, which the window and the clipboard need.
QTEST_MAIN(JourneyWholeProductTest)
#include "tst_journey_whole_product.moc"

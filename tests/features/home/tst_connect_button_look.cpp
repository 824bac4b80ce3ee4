/*
 * Table tests for how the connect button and the status badge look for each VpnState status. For
 * the button, each status, with or without a tap in progress, maps to a label, a colour, an icon,
 * a spinning ring and the action a tap would take. A tap in progress overrides every status.
 * look() also checks the derived flags acceptsTap, glow and darkDisc against rules written out in
 * the test itself. The badge maps status alone to a label and a colour. russianLabels installs the
 * Russian translation only around the calls that build the looks, showing that labels are
 * translated when a look is built.
 */
#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include "features/home/models/connect_button_look.h"

using namespace corvane;

using Status = VpnState::Status;
// Registering the enum as a metatype lets QTest store it in a data column and compare it in QFETCH
// and QCOMPARE.
Q_DECLARE_METATYPE(ConnectButtonAction)

class ConnectButtonLookTest : public QObject {
    Q_OBJECT

private slots:
    void look_data() {
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("label");
        // Colours are compared as QColor::name() strings, which are lowercase "#rrggbb", so the
        // expected values must be lowercase too.
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<ConnectButtonAction>("action");

        using A = ConnectButtonAction;
        // An error looks exactly like disconnected: same label, grey colour and power icon, and a
        // tap connects.
        QTest::newRow("disconnected") << Status::Disconnected << false << "Tap to Connect"
                                      << "#7e7e9a"
                                      << "power" << false << A::Connect;
        QTest::newRow("error") << Status::Error << false << "Tap to Connect"
                               << "#7e7e9a"
                               << "power" << false << A::Connect;
        // The two transition states spin the ring and ignore taps (action None). Only the label
        // tells connecting from disconnecting.
        QTest::newRow("connecting") << Status::Connecting << false << "Connecting…"
                                    << "#4f8ef7"
                                    << "power" << true << A::None;
        // Only connected switches the icon to the shield, and its tap disconnects.
        QTest::newRow("connected") << Status::Connected << false << "Connected"
                                   << "#22c55e"
                                   << "shield" << false << A::Disconnect;
        QTest::newRow("disconnecting") << Status::Disconnecting << false << "Disconnecting…"
                                       << "#4f8ef7"
                                       << "power" << true << A::None;
        // A tap being handled reads as connecting, whatever it does.
        QTest::newRow("busy looking up") << Status::Disconnected << true << "Connecting…"
                                         << "#4f8ef7"
                                         << "power" << true << A::None;
        // A busy tap from the connected state still reads "Connecting…", not "Disconnecting…".
        QTest::newRow("busy disconnecting from connected")
            << Status::Connected << true << "Connecting…"
            << "#4f8ef7"
            << "power" << true << A::None;
        QTest::newRow("busy while disconnecting") << Status::Disconnecting << true << "Connecting…"
                                                  << "#4f8ef7"
                                                  << "power" << true << A::None;
        QTest::newRow("busy after an error") << Status::Error << true << "Connecting…"
                                             << "#4f8ef7"
                                             << "power" << true << A::None;
    }
    void look() {
        QFETCH(Status, status);
        QFETCH(bool, busy);
        QFETCH(QString, label);
        QFETCH(QString, colour);
        QFETCH(QString, icon);
        QFETCH(bool, ring);
        QFETCH(ConnectButtonAction, action);

        const ConnectButtonLook look = connectButtonLook(status, busy);
        QCOMPARE(look.label, label);
        QCOMPARE(look.colour.name(), colour);
        QCOMPARE(look.icon, icon);
        QCOMPARE(look.ring, ring);
        QCOMPARE(look.action, action);
        // acceptsTap is checked as equivalent to having an action, so a look with an action must
        // accept taps and one without must not.
        QCOMPARE(look.acceptsTap(), action != ConnectButtonAction::None);
        // Glow is expected only for connected with no tap in progress. Busy rows are all expected
        // to have no glow.
        QCOMPARE(look.glow, status == Status::Connected && !busy);
        // The dark disc is for the idle states (disconnected or error) only while nothing is being
        // handled.
        QCOMPARE(look.darkDisc,
                 !busy && (status == Status::Disconnected || status == Status::Error));
    }

    void badge_data() {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour");

        QTest::newRow("connected") << Status::Connected << "Protected"
                                   << "#22c55e";
        QTest::newRow("connecting") << Status::Connecting << "Connecting"
                                    << "#4f8ef7";
        // The badge has no disconnecting wording: it reads "Not protected" as soon as
        // disconnecting starts.
        QTest::newRow("disconnecting") << Status::Disconnecting << "Not protected"
                                       << "#7e7e9a";
        QTest::newRow("disconnected") << Status::Disconnected << "Not protected"
                                      << "#7e7e9a";
        QTest::newRow("error") << Status::Error << "Not protected"
                               << "#7e7e9a";
    }
    void badge() {
        QFETCH(Status, status);
        QFETCH(QString, label);
        QFETCH(QString, colour);
        const StatusBadgeLook look = statusBadgeLook(status);
        QCOMPARE(look.label, label);
        QCOMPARE(look.colour.name(), colour);
    }

    // The disconnect has its own word in Russian too, not the connecting one.
    void russianLabels() {
        QTranslator russian;
        // The translation is loaded from the application's Qt resources. A missing or unreadable
        // file fails the test here.
        QVERIFY(russian.load(QStringLiteral(":/i18n/app_ru.qm")));
        // The translator is installed only around the look calls. This shows the labels are
        // translated when a look is built, not kept from earlier.
        QCoreApplication::installTranslator(&russian);
        const QString disconnecting = connectButtonLook(Status::Disconnecting, false).label;
        const QString connecting = connectButtonLook(Status::Connecting, false).label;
        const QString idle = connectButtonLook(Status::Disconnected, false).label;
        const QString badge = statusBadgeLook(Status::Connected).label;
        // The translator is removed before the comparisons, so a failed QCOMPARE cannot leave
        // Russian installed for later tests.
        QCoreApplication::removeTranslator(&russian);

        QCOMPARE(disconnecting, QStringLiteral("Отключение…"));
        QCOMPARE(connecting, QStringLiteral("Подключение…"));
        QCOMPARE(idle, QStringLiteral("Нажми, чтобы подключиться"));
        QCOMPARE(badge, QStringLiteral("Защищён"));
    }
};

// The GUI-less main builds only a core application, enough for the translator and for the QColor
// values these tests compare.
QTEST_GUILESS_MAIN(ConnectButtonLookTest)
#include "tst_connect_button_look.moc"

// The key screens' view-models: live validation and saving on the add
// screen, the list's model, rename, delete and connect, and the scanner's
// handling of what it reads.
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "app.h"
#include "core/container/provider_container.h"
#include "core/platform/clipboard.h"
#include "core/router/router.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/keys/providers/keys_providers.h"
#include "features/keys/screens/add_key_view_model.h"
#include "features/keys/screens/keys_list_model.h"
#include "features/keys/screens/keys_list_view_model.h"
#include "features/keys/screens/qr_scan_view_model.h"
#include "features/keys/services/key_storage_service.h"
#include "features/keys/services/vpn_key_parser.h"
#include "features/vpn/services/vpn_engine.h"
#include "features/vpn/services/vpn_service.h"
#include "fixtures/await_task.h"
#include "fixtures/platform_fakes.h"
#include "fixtures/test_support.h"
#include "shared/controls/dialog_service.h"
#include "shared/controls/snack_bar_service.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

const QString kVless = QStringLiteral(
    "vless://0f8e3d1a-1111-2222-3333-444455556666@203.0.113.5:443?security=tls&sni=sni.example"
    "&type=ws#Frag%20Name");
const QString kTrojan = QStringLiteral("trojan://pw@trojan.example:8443?security=none");

// A tunnel engine that connects after a short pause, or holds the connect
// until released.
class StubEngine : public VpnEngine {
    Q_OBJECT
public:
    // While true, connect keeps sleeping in 2 ms steps after its first pause, so the connect task
    // stays unfinished; the tests use this to hold the list busy and the notifier's operation
    // running.
    bool hold = false;
    // Makes disconnect throw a StateError after "disconnecting" was queued, so "disconnected" is
    // never reported; the shown text later reads "Bad state: engine stuck".
    bool failDisconnect = false;
    // Each config handed to connect, in order; tests count it to prove that a second press or a
    // reconnect never reached the engine.
    QStringList configs;

    // The config is recorded before any suspension, so a held connect is already counted when a
    // test checks configs right after the call.
    QCoro::Task<void> connect(QString config) override {
        configs.append(config);
        // The coroutine can outlive the engine while suspended; the QPointer ends the hold loop
        // and skips "connected" once the object is gone.
        QPointer<StubEngine> self(this);
        emitLater(QStringLiteral("connecting"));
        co_await QCoro::sleepFor(1ms);
        while (self && self->hold) {
            co_await QCoro::sleepFor(2ms);
        }
        if (self) {
            emitLater(QStringLiteral("connected"));
        }
    }
    QCoro::Task<void> disconnect() override {
        emitLater(QStringLiteral("disconnecting"));
        co_await QCoro::sleepFor(1ms);
        // The throw comes after the 1 ms pause, so the caller sees the failure only when the task
        // resumes, not from the call itself.
        if (failDisconnect) {
            throw StateError(QStringLiteral("engine stuck"));
        }
        emitLater(QStringLiteral("disconnected"));
    }
    VpnStats getStats() const override { return {}; }

private:
    // The signal is queued so stateText arrives from the event loop after connect or disconnect
    // has returned; with this as context, Qt drops the call if the engine is destroyed first.
    void emitLater(const QString &text) {
        QMetaObject::invokeMethod(
            this, [this, text] { emit stateText(text); }, Qt::QueuedConnection);
    }
};

// The application around the screens: an in-memory store, a fake
// clipboard, the stub engine, a signed-in router on "/keys".
struct Screens {
    // Declared before app because app takes its address: members are built in declaration order
    // and destroyed in reverse, so the container outlives the app.
    ProviderContainer container;
    CorvaneVpnApp app{&container};
    // The fakes are held with their concrete types so tests can steer them (write failures,
    // clipboard text, engine hold) while the container holds the same objects through their base
    // classes.
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeClipboard> clipboard = std::make_shared<test::FakeClipboard>();
    std::shared_ptr<StubEngine> engine = std::make_shared<StubEngine>();

    Screens() {
        // The overrides are installed in the constructor, before any test reads a provider.
        container.overrideWithValue(secureStorageProvider, std::shared_ptr<SecureStore>(store));
        container.overrideWithValue(clipboardProvider, std::shared_ptr<Clipboard>(clipboard));
        container.overrideWithValue(vpnEngineProvider, std::shared_ptr<VpnEngine>(engine));
        app.setRouter(std::make_shared<Router>(QStringLiteral("/keys"), true, true));
    }

    // The view-model gets the app before a test touches it; as a local declared after the Screens
    // object, it is destroyed first.
    template <class ViewModel>
    std::unique_ptr<ViewModel> open() {
        auto viewModel = std::make_unique<ViewModel>();
        viewModel->setApp(&app);
        return viewModel;
    }

    // Reads straight from the storage service and blocks until done, so it shows what was written,
    // not what a list displays.
    QList<ExternalVpnKey> stored() {
        return test::await(container.read(keyStorageProvider)->loadAll());
    }
    // Parses the link with the given name and stores it directly, without any screen, so a list
    // already open learns of it only on refresh.
    void add(const QString &link, const QString &name) {
        test::await(container.read(keyStorageProvider)->add(VpnKeyParser::parse(link, name)));
    }
    // Returns "kind: text" of the snack bar and dismisses it, so the next call sees the following
    // message or an empty string; two calls in a row check that exactly one message was shown.
    QString takeSnack() {
        SnackBarService &bar = *container.read(snackBarServiceProvider);
        if (!bar.isShowing()) {
            return QString();
        }
        const QString shown = bar.kindName() + QStringLiteral(": ") + bar.text();
        bar.dismiss();
        return shown;
    }
    DialogService &dialogs() { return *container.read(dialogServiceProvider); }
    VpnNotifier *notifier() { return container.notifier(vpnNotifierProvider); }
    QString location() { return app.router()->location(); }
    // Every write to the key list done and what it set off run: a name or
    // row that was going to change back has.
    bool writesSettled() {
        // The first drain runs queued work that may start a write; the wait then covers the write,
        // and the second drain runs what its end sets off, such as taking a failed rename back.
        // False means the wait timed out.
        test::drainEvents();
        const bool written = QTest::qWaitFor(
            [this] { return !container.read(keyStorageProvider)->writesPending(); });
        test::drainEvents();
        return written;
    }
};

QStringList rowsOf(const AddKeyViewModel &viewModel) {
    QStringList rows;
    for (const QVariant &row : viewModel.previewRows()) {
        const QVariantMap map = row.toMap();
        rows.append(map.value(QStringLiteral("label")).toString() + QLatin1Char('=') +
                    map.value(QStringLiteral("value")).toString());
    }
    return rows;
}

}  // namespace

class TestKeyScreens : public QObject {
    Q_OBJECT

private slots:
    // Qt feeds each row added by a *_data slot to the test slot of the same name without the
    // suffix.
    void addScreenValidates_data();
    void addScreenValidates();
    void oneBadKeystrokeSwitchesToTheError();
    void prefillAndScanResultFillTheLink();
    void saveStoresTheTypedNameAndCloses();
    void saveFailureKeepsTheFields();
    void pasteFromClipboard();
    void listModelAppliesSmallChanges();
    void listFollowsTheStore();
    void storeChangesReachTheListAsOneRow();
    void rename_data();
    void rename();
    void deleteAsksAndForgetsTheKey();
    void connectReportsOnlyAStartedConnection();
    void failedDisconnectIsShown();
    void noticeFilter();
    void scannerTakesOnlyVpnLinks();
};

void TestKeyScreens::addScreenValidates_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QStringList>("rows");

    // An empty link shows neither an error nor a key; an empty error and empty protocol both mean
    // "nothing".
    QTest::newRow("nothing") << QString() << QString() << QString() << QString() << QStringList{};
    // Blank characters alone count as an empty link, not as a parse error.
    QTest::newRow("blanks only") << QStringLiteral("  \n ") << QString() << QString() << QString()
                                 << QStringList{};
    // A name without a link gives no key, so save stays off.
    QTest::newRow("a name without a link")
        << QString() << QStringLiteral("Home") << QString() << QString() << QStringList{};
    // The VLESS preview has four rows in this order; the fragment name does not appear among them.
    QTest::newRow("vless ws tls sni")
        << kVless << QString() << QString() << QStringLiteral("VLESS")
        << QStringList{QStringLiteral("Server=203.0.113.5:443"), QStringLiteral("Transport=ws"),
                       QStringLiteral("Encryption=tls"), QStringLiteral("SNI=sni.example")};
    // The name is used by a later save, never shown in the preview.
    QTest::newRow("name not in preview")
        << kTrojan << QStringLiteral("Mine") << QString() << QStringLiteral("Trojan")
        << QStringList{QStringLiteral("Server=trojan.example:8443")};
    // Shadowsocks shows only the server row.
    QTest::newRow("shadowsocks") << QStringLiteral("ss://YWVzLTI1Ni1nY206cHc@h.example:8388")
                                 << QString() << QString() << QStringLiteral("Shadowsocks")
                                 << QStringList{QStringLiteral("Server=h.example:8388")};
    // The parser's message reaches the error text word for word.
    QTest::newRow("parser message")
        << QStringLiteral("ftp://x") << QString()
        << QStringLiteral(
               "Unknown protocol \"ftp\". Supported: vless://, vmess://, trojan://, ss://")
        << QString() << QStringList{};
    QTest::newRow("no scheme") << QStringLiteral("hello") << QString()
                               << QStringLiteral("Scheme not found (vless://, vmess://, ...)")
                               << QString() << QStringList{};
}

// The name is set before the link, so each row's checks follow the link change; hasKey and canSave
// both track whether a protocol label is expected.
void TestKeyScreens::addScreenValidates() {
    QFETCH(QString, link);
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFETCH(QString, protocol);
    QFETCH(QStringList, rows);
    Screens screens;
    auto add = screens.open<AddKeyViewModel>();
    add->setName(name);
    add->setLink(link);
    QCOMPARE(add->errorText(), error);
    QCOMPARE(add->hasKey(), !protocol.isEmpty());
    QCOMPARE(add->canSave(), !protocol.isEmpty());
    QCOMPARE(add->protocolLabel(), protocol);
    QCOMPARE(rowsOf(*add), rows);
}

// No events are processed between the setLink calls, so validation runs inside setLink itself and
// one changed character flips key and error at once.
void TestKeyScreens::oneBadKeystrokeSwitchesToTheError() {
    Screens screens;
    auto add = screens.open<AddKeyViewModel>();
    const QString link = QStringLiteral("vless://id@host.example:443");
    add->setLink(link);
    QVERIFY(add->hasKey());
    add->setLink(link + QLatin1Char('x'));  // the port is no number any more
    QVERIFY(!add->hasKey());
    QVERIFY(!add->errorText().isEmpty());
    QVERIFY(add->previewRows().isEmpty());
    // Clearing removes both the banner and the preview.
    add->setLink(QString());
    // After clearing, the error text is empty as well, unlike the state after a bad link.
    QVERIFY(!add->hasKey());
    QVERIFY(add->errorText().isEmpty());
}

void TestKeyScreens::prefillAndScanResultFillTheLink() {
    Screens screens;
    screens.app.router()->push(QStringLiteral("/keys/add"));
    auto add = screens.open<AddKeyViewModel>();
    // setUri fills the link field with the given text and parses it, like typing the link.
    add->setUri(kTrojan);
    QCOMPARE(add->link(), kTrojan);
    QVERIFY(add->hasKey());

    // scanQr pushes the scanner route; the popped result comes back through the event loop, hence
    // the QTRY wait for the field.
    add->scanQr();
    QCOMPARE(screens.location(), QStringLiteral("/keys/scan"));
    // Capitals from a QR code are kept as they were read.
    const QString scanned = QStringLiteral("VLESS://ID@Host.Example:443");
    screens.app.router()->pop(scanned);
    QTRY_COMPARE(add->link(), scanned);
    QVERIFY(add->hasKey());
    // The parsed key keeps the scanned text as its raw URI, capitals included.
    QCOMPARE(add->parsedKey()->rawUri, scanned);

    // Back without a result leaves the field alone.
    add->scanQr();
    screens.app.router()->pop();
    // Events are drained so any delivery of the empty result has run before the field is checked.
    test::drainEvents();
    QCOMPARE(screens.location(), QStringLiteral("/keys/add"));
    QCOMPARE(add->link(), scanned);
}

void TestKeyScreens::saveStoresTheTypedNameAndCloses() {
    Screens screens;
    screens.app.router()->push(QStringLiteral("/keys/add"));
    auto add = screens.open<AddKeyViewModel>();
    add->setLink(kVless);
    add->setName(QStringLiteral("  Quick VPN USA "));
    // The id is read from the parsed key before saving, and the stored key keeps it.
    const QString id = add->parsedKey()->id;
    add->save();
    // saving is set within save itself and canSave turns false while it is on.
    QVERIFY(add->saving());
    QVERIFY(!add->canSave());
    QTRY_COMPARE(screens.location(), QStringLiteral("/keys"));
    const QList<ExternalVpnKey> stored = screens.stored();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].name, QStringLiteral("Quick VPN USA"));  // over "Frag Name"
    QCOMPARE(stored[0].id, id);
    QCOMPARE(stored[0].rawUri, kVless);
    QCOMPARE(screens.takeSnack(), QStringLiteral("success: ✅ Key “Quick VPN USA” added"));

    // The same link again is a second key with its own id.
    screens.app.router()->push(QStringLiteral("/keys/add"));
    auto again = screens.open<AddKeyViewModel>();
    again->setLink(kVless);
    // No name is typed this time, so the key takes the link's fragment, decoded to "Frag Name".
    again->save();
    // The list shows the key at once; the screen closes once it is stored.
    QTRY_COMPARE(screens.location(), QStringLiteral("/keys"));
    QCOMPARE(screens.stored().size(), 2);
    // Saving the same link twice gives two records with different ids.
    QVERIFY(screens.stored()[0].id != screens.stored()[1].id);
    QCOMPARE(screens.takeSnack(), QStringLiteral("success: ✅ Key “Frag Name” added"));
}

void TestKeyScreens::saveFailureKeepsTheFields() {
    Screens screens;
    screens.app.router()->push(QStringLiteral("/keys/add"));
    // The store fails every write from here on, before the screen is opened.
    screens.store->setWriteFailure(QStringLiteral("disk full"));
    auto add = screens.open<AddKeyViewModel>();
    add->setLink(kTrojan);
    add->setName(QStringLiteral("Mine"));
    add->save();
    QTRY_VERIFY(!add->saving());
    // The snack joins "Could not save: " with the error text, which reads "Bad state: disk full";
    // the typed fields stay and the route does not change.
    QCOMPARE(screens.takeSnack(), QStringLiteral("failure: Could not save: Bad state: disk full"));
    QCOMPARE(add->link(), kTrojan);
    QCOMPARE(add->name(), QStringLiteral("Mine"));
    QVERIFY(add->canSave());
    QCOMPARE(screens.location(), QStringLiteral("/keys/add"));
}

void TestKeyScreens::pasteFromClipboard() {
    Screens screens;
    auto add = screens.open<AddKeyViewModel>();
    // Text made only of blanks and newlines counts as an empty clipboard and leaves the field
    // untouched.
    screens.clipboard->setText(QStringLiteral("  \n"));
    add->pasteFromClipboard();
    QCOMPARE(screens.takeSnack(), QStringLiteral("neutral: Clipboard is empty"));
    QVERIFY(add->link().isEmpty());
    // Blanks and newlines around the link are dropped before it goes into the field.
    screens.clipboard->setText(QStringLiteral("\n ") + kTrojan + QStringLiteral(" \n"));
    add->pasteFromClipboard();
    QCOMPARE(add->link(), kTrojan);
    QVERIFY(add->hasKey());
}

void TestKeyScreens::listModelAppliesSmallChanges() {
    // Records made once, so that only the changes below differ.
    const ExternalVpnKey parsed = VpnKeyParser::parse(kTrojan);
    // Every record is a copy of one parse with a new name and id, so rows differ only in what each
    // step changes and are matched by id.
    const auto key = [&parsed](const QString &id, const QString &name) {
        ExternalVpnKey record = parsed.copyWith(name);
        record.id = id;
        return record;
    };
    KeysListModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // The first fill of an empty model is a reset.
    model.setKeys({key("b", "B"), key("a", "A")});
    QCOMPARE(resets.size(), 1);
    // One key added in front gives one insert at row 0 and no reset.
    model.setKeys({key("c", "C"), key("b", "B"), key("a", "A")});
    QCOMPARE(inserts.size(), 1);
    QCOMPARE(inserts[0][1].toInt(), 0);
    // A new name for the same id at the same place is one dataChanged at row 1.
    model.setKeys({key("c", "C"), key("b", "Renamed"), key("a", "A")});
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toModelIndex().row(), 1);
    // Dropping "b" is one removal at row 1; the reset count is still 1.
    model.setKeys({key("c", "C"), key("a", "A")});
    QCOMPARE(removals.size(), 1);
    QCOMPARE(removals[0][1].toInt(), 1);
    QCOMPARE(resets.size(), 1);
    // Anything else starts over.
    model.setKeys({key("a", "A"), key("c", "C")});
    QCOMPARE(resets.size(), 2);
    // After the reset the rows follow the new order: "a", then "c", whose subtitle, badge letter
    // and badge start colour come from its Trojan link.
    QCOMPARE(model.data(model.index(0), KeysListModel::KeyIdRole).toString(), QStringLiteral("a"));
    QCOMPARE(model.data(model.index(1), KeysListModel::SubtitleRole).toString(),
             QStringLiteral("Trojan · trojan.example:8443"));
    QCOMPARE(model.data(model.index(1), KeysListModel::BadgeLetterRole).toString(),
             QStringLiteral("T"));
    QCOMPARE(model.data(model.index(1), KeysListModel::BadgeStartRole).value<QColor>(),
             QColor(0xFF6B6B));
}

void TestKeyScreens::listFollowsTheStore() {
    Screens screens;
    auto list = screens.open<KeysListViewModel>();
    // The list loads on its own when opened; with an empty store it ends up empty and without an
    // error.
    QTRY_VERIFY(!list->loading());
    QVERIFY(list->empty());
    QVERIFY(list->errorText().isEmpty());

    screens.add(kTrojan, QStringLiteral("One"));
    // screens.add wrote past the list, so refresh is called to load the new key.
    list->refresh();
    QTRY_COMPARE(list->keys()->count(), 1);
    QVERIFY(!list->empty());

    // With reads failing, the error reads "Loading error: " plus the store's message, while the
    // row loaded before is kept, so empty stays false.
    screens.store->setReadFailure(QStringLiteral("locked"));
    list->refresh();
    QTRY_VERIFY(!list->errorText().isEmpty());
    QVERIFY(list->errorText().startsWith(QStringLiteral("Loading error: ")));
    QVERIFY(list->errorText().contains(QStringLiteral("locked")));
    QVERIFY(!list->empty());
}

// Renames, deletes and adds through the screens change one row of the list
// each (the view keeps its delegates and scroll position); a rename whose
// write fails ends with the row as it was.
void TestKeyScreens::storeChangesReachTheListAsOneRow() {
    Screens screens;
    screens.add(kTrojan, QStringLiteral("Oldest"));
    screens.add(kTrojan, QStringLiteral("Middle"));
    screens.add(kVless, QStringLiteral("Newest"));
    auto list = screens.open<KeysListViewModel>();
    // The list is newest first: row 0 "Newest", row 1 "Middle", row 2 "Oldest", as the later
    // checks show.
    QTRY_COMPARE(list->keys()->count(), 3);
    KeysListModel *model = list->keys();
    // The spies start after the first load, so only the steps below are counted.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    DialogService &dialogs = screens.dialogs();
    // Opens the rename prompt for the id, accepts it with the name for the dialog's current
    // serial, and waits until it has closed.
    const auto rename = [&](const QString &id, const QString &name) {
        list->renameKey(id);
        QTRY_VERIFY(dialogs.isShowing());
        dialogs.accept(dialogs.serial(), name);
        QTRY_VERIFY(!dialogs.isShowing());
    };

    // Row 1 is "Middle": the rename is one dataChanged at that row.
    rename(model->keys().at(1).id, QStringLiteral("Renamed"));
    QTRY_COMPARE(model->keys().at(1).name, QStringLiteral("Renamed"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toModelIndex().row(), 1);
    // Shown at once; stored before the store starts failing.
    QTRY_VERIFY(!screens.container.read(keyStorageProvider)->writesPending());

    screens.store->setWriteFailure(QStringLiteral("disk full"));
    // Row 2 is "Oldest"; this rename's write fails.
    rename(model->keys().at(2).id, QStringLiteral("Not saved"));
    QTRY_VERIFY(screens.container.read(snackBarServiceProvider)->isShowing());
    QCOMPARE(screens.takeSnack(), QStringLiteral("failure: Could not save: Bad state: disk full"));
    // The new name may show while it is written; the failed write takes it
    // back, row by row (no row comes or goes, the model is not reset).
    QTRY_COMPARE(model->keys().at(2).name, QStringLiteral("Oldest"));
    // Once writes have settled, the rollback has run: row 2 is "Oldest" again in both the list and
    // the store, row 1 keeps its earlier rename, and no insert, removal or reset happened.
    QVERIFY(screens.writesSettled());
    QCOMPARE(model->keys().at(2).name, QStringLiteral("Oldest"));
    QCOMPARE(model->keys().at(1).name, QStringLiteral("Renamed"));
    QCOMPARE(screens.stored().at(2).name, QStringLiteral("Oldest"));
    QCOMPARE(inserts.size(), 0);
    QCOMPARE(removals.size(), 0);
    QCOMPARE(resets.size(), 0);
    // nullopt clears the write failure for the steps that follow.
    screens.store->setWriteFailure(std::nullopt);

    // Row 0 "Newest" is deleted: once the dialog is accepted, this is one removal at row 0.
    list->deleteKey(model->keys().at(0).id);
    QTRY_VERIFY(dialogs.isShowing());
    dialogs.accept(dialogs.serial());
    QTRY_COMPARE(model->count(), 2);
    QCOMPARE(removals.size(), 1);
    QCOMPARE(removals[0][1].toInt(), 0);

    // A key dated between the two left goes between them.
    ExternalVpnKey between = VpnKeyParser::parse(kTrojan, QStringLiteral("Between"));
    // The date is the midpoint of the two remaining keys' times, e.g. 1000 and 3000 microseconds
    // give 2000, so newest-first order puts it at row 1.
    between.createdAt = LocalDateTime::fromMicrosecondsSinceEpoch(
        (model->keys().at(0).createdAt->toMicrosecondsSinceEpoch() +
         model->keys().at(1).createdAt->toMicrosecondsSinceEpoch()) /
        2);
    // Stored directly and then refreshed, the new key arrives as one insert at row 1 and no reset.
    test::await(screens.container.read(keyStorageProvider)->add(between));
    list->refresh();
    QTRY_COMPARE(model->count(), 3);
    QCOMPARE(inserts.size(), 1);
    QCOMPARE(inserts[0][1].toInt(), 1);
    QCOMPARE(model->keys().at(1).name, QStringLiteral("Between"));
    QCOMPARE(resets.size(), 0);
}

void TestKeyScreens::rename_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // "stored" is the name the store must hold afterwards; a write happens only when it differs
    // from "Old".
    QTest::newRow("cancel") << false << QStringLiteral("Other") << QStringLiteral("Old");
    QTest::newRow("same name") << true << QStringLiteral("Old") << QStringLiteral("Old");
    QTest::newRow("same name with blanks")
        << true << QStringLiteral(" Old ") << QStringLiteral("Old");
    // Blanks only keep the old name and write nothing.
    QTest::newRow("blanks only") << true << QStringLiteral("   ") << QStringLiteral("Old");
    QTest::newRow("new name trimmed") << true << QStringLiteral("  New ") << QStringLiteral("New");
}

void TestKeyScreens::rename() {
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Screens screens;
    screens.add(kTrojan, QStringLiteral("Old"));
    auto list = screens.open<KeysListViewModel>();
    QTRY_COMPARE(list->keys()->count(), 1);
    // Operations from the setup are cleared, so only the rename's own writes are seen.
    screens.store->clearOperations();
    const QString id = list->keys()->keys().at(0).id;

    list->renameKey(id);
    DialogService &dialogs = screens.dialogs();
    QTRY_VERIFY(dialogs.isShowing());
    QCOMPARE(dialogs.kind(), QStringLiteral("prompt"));
    QCOMPARE(dialogs.title(), QStringLiteral("Rename"));
    QCOMPARE(dialogs.initialText(), QStringLiteral("Old"));
    QCOMPARE(dialogs.fieldLabel(), QStringLiteral("Name"));
    if (accept) {
        dialogs.accept(dialogs.serial(), typed);
    } else {
        dialogs.dismiss(dialogs.serial());
    }
    QTRY_VERIFY(!dialogs.isShowing());
    QVERIFY(screens.writesSettled());
    // The store logs a write under the key list's storage key; its presence tells whether the
    // rename wrote at all.
    const bool writes =
        screens.store->operations().contains(QStringLiteral("write:corvane.external_keys.v1"));
    QCOMPARE(writes, stored != QStringLiteral("Old"));
    QCOMPARE(screens.stored().at(0).name, stored);
    // QTRY, because the row may take its final name only after events run.
    QTRY_COMPARE(list->keys()->keys().at(0).name, stored);
}

void TestKeyScreens::deleteAsksAndForgetsTheKey() {
    Screens screens;
    screens.add(kTrojan, QStringLiteral("Gone soon"));
    auto list = screens.open<KeysListViewModel>();
    QTRY_COMPARE(list->keys()->count(), 1);
    const QString id = list->keys()->keys().at(0).id;

    // Connected with the key, which the controller could restart later.
    list->connectKey(id);
    QTRY_VERIFY(list->connected());
    QTRY_COMPARE(screens.location(), QStringLiteral("/home"));
    screens.takeSnack();

    DialogService &dialogs = screens.dialogs();
    list->deleteKey(id);
    QTRY_VERIFY(dialogs.isShowing());
    QCOMPARE(dialogs.title(), QStringLiteral("Delete key?"));
    QCOMPARE(dialogs.text(), QStringLiteral("Key “Gone soon” will be removed from this device. "
                                            "This cannot be undone."));
    QVERIFY(dialogs.isDestructive());
    // Dismissing the dialog writes nothing and keeps the row and the record.
    dialogs.dismiss(dialogs.serial());
    QVERIFY(screens.writesSettled());
    QCOMPARE(list->keys()->count(), 1);
    QCOMPARE(screens.stored().size(), 1);

    list->deleteKey(id);
    QTRY_VERIFY(dialogs.isShowing());
    dialogs.accept(dialogs.serial());
    QTRY_COMPARE(list->keys()->count(), 0);
    QVERIFY(screens.stored().isEmpty());
    QTRY_VERIFY(!screens.container.read(keyStorageProvider)->writesPending());
    // Told once the store no longer holds it.
    QTRY_VERIFY(screens.container.read(snackBarServiceProvider)->isShowing());
    QCOMPARE(screens.takeSnack(), QStringLiteral("neutral: Key “Gone soon” deleted"));
    // Still connected, but nothing brings the deleted key back.
    QVERIFY(screens.notifier()->state().isConnected());
    test::await(screens.notifier()->disconnect());
    QCOMPARE(test::await(screens.notifier()->reconnectLast()), false);
    QCOMPARE(screens.engine->configs.size(), 1);
}

void TestKeyScreens::connectReportsOnlyAStartedConnection() {
    Screens screens;
    screens.add(kTrojan, QStringLiteral("T"));
    // This link is stored without complaint; only connecting rejects it. Being newer, it is row 0.
    screens.add(QStringLiteral("vless://not-a-uuid@h.example:443"), QStringLiteral("Bad"));
    auto list = screens.open<KeysListViewModel>();
    QTRY_COMPARE(list->keys()->count(), 2);
    const QString bad = list->keys()->keys().at(0).id;
    const QString good = list->keys()->keys().at(1).id;

    // A VLESS link the strict builder rejects: the red snack bar, no move.
    list->connectKey(bad);
    // A failed connect ends busy, shows one snack starting "failure: Could not connect: " and
    // stays on "/keys".
    QTRY_VERIFY(!list->busy());
    const QString failure = screens.takeSnack();
    QVERIFY2(failure.startsWith(QStringLiteral("failure: Could not connect: ")),
             qPrintable(failure));
    QCOMPARE(screens.location(), QStringLiteral("/keys"));

    // While one connect runs, the buttons are off and a second press does
    // nothing at all.
    screens.engine->hold = true;
    list->connectKey(good);
    QTRY_VERIFY(list->busy());
    list->connectKey(good);
    QCOMPARE(screens.engine->configs.size(), 1);
    screens.engine->hold = false;
    QTRY_VERIFY(!list->busy());
    QVERIFY(list->connected());
    // One "Connecting" snack and nothing after it, then a move to "/home".
    QCOMPARE(screens.takeSnack(), QStringLiteral("neutral: 🔌 Connecting to T…"));
    QCOMPARE(screens.takeSnack(), QString());
    QCOMPARE(screens.location(), QStringLiteral("/home"));

    // A connect the controller ignores (it is busy) says nothing.
    screens.app.router()->go(QStringLiteral("/keys"));
    screens.engine->hold = true;
    const QString profile = QStringLiteral(
        "vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@example.com:443?security=reality&"
        "pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab&sni=example.com&fp=chrome&type="
        "tcp");
    // A connect started straight on the notifier keeps its operation running while the engine is
    // held.
    QCoro::Task<void> other = screens.notifier()->connect(profile, 1);
    QVERIFY(screens.notifier()->operationRunning());
    // While that operation runs, pressing connect in the list shows no snack and does not leave
    // "/keys".
    list->connectKey(good);
    test::drainEvents();
    QCOMPARE(screens.takeSnack(), QString());
    QCOMPARE(screens.location(), QStringLiteral("/keys"));
    screens.engine->hold = false;
    // The test waits for the other connect to finish before it ends.
    QTRY_VERIFY(!screens.notifier()->operationRunning());
}

void TestKeyScreens::failedDisconnectIsShown() {
    Screens screens;
    screens.add(kTrojan, QStringLiteral("T"));
    auto list = screens.open<KeysListViewModel>();
    QTRY_COMPARE(list->keys()->count(), 1);
    list->connectKey(list->keys()->keys().at(0).id);
    QTRY_VERIFY(list->connected());
    QTRY_VERIFY(!list->busy());
    screens.takeSnack();
    screens.engine->failDisconnect = true;
    list->disconnect();
    QTRY_VERIFY(screens.container.read(snackBarServiceProvider)->isShowing());
    // The engine's StateError reaches the snack as "Could not disconnect: " plus "Bad state:
    // engine stuck".
    QCOMPARE(screens.takeSnack(),
             QStringLiteral("failure: Could not disconnect: Bad state: engine stuck"));
}

// Times are in milliseconds. The first text is shown at 0 and never again. A new text needs 2000
// since the last shown one: "other" fails at 1999 and passes at 2000; "third" fails at 3000 and
// passes at 4000, so a refused call does not restart the count.
void TestKeyScreens::noticeFilter() {
    QrNoticeFilter filter;
    const QString web = QStringLiteral("https://example.com");
    QVERIFY(filter.shouldNotify(web, 0));
    QVERIFY(!filter.shouldNotify(web, 100));
    QVERIFY(!filter.shouldNotify(web, 60'000));  // the same text never again
    QVERIFY(!filter.shouldNotify(QStringLiteral("other"), 1'999));
    QVERIFY(filter.shouldNotify(QStringLiteral("other"), 2'000));
    QVERIFY(!filter.shouldNotify(QStringLiteral("third"), 3'000));
    QVERIFY(filter.shouldNotify(QStringLiteral("third"), 4'000));

    // The scheme is matched without regard to case, must begin at the first character, and must be
    // followed at once by "://", so "ssh" is not "ss".
    QVERIFY(isVpnLinkText(QStringLiteral("VLESS://x")));
    QVERIFY(isVpnLinkText(QStringLiteral("Ss://x")));
    QVERIFY(isVpnLinkText(QStringLiteral("trojan://x")));
    QVERIFY(isVpnLinkText(QStringLiteral("vmess://x")));
    QVERIFY(!isVpnLinkText(QStringLiteral("https://x")));
    QVERIFY(!isVpnLinkText(QStringLiteral(" vless://x")));
    QVERIFY(!isVpnLinkText(QStringLiteral("ssh://x")));
}

void TestKeyScreens::scannerTakesOnlyVpnLinks() {
    Screens screens;
    screens.app.router()->push(QStringLiteral("/keys/add"));
    auto scan = screens.open<QrScanViewModel>();
    // This machine has no camera: the screen says so.
    QTRY_COMPARE(scan->cameraState(), QStringLiteral("unavailable"));
    QVERIFY(scan->cameraErrorText().startsWith(QStringLiteral("Camera unavailable:\n")));

    std::optional<QVariant> result;
    bool returned = false;
    // The scanner is pushed on top of "/keys/add"; the lambda records whatever value the route
    // returns and that it returned.
    QCoro::connect(screens.app.router()->pushForResult(QStringLiteral("/keys/scan")), &screens.app,
                   [&](const std::optional<QVariant> &value) {
                       result = value;
                       returned = true;
                   });
    // A web address, seen frame after frame: one message.
    for (int frame = 0; frame < 5; ++frame) {
        // The same web address on five frames gives one failure snack, and the scanner stays open
        // and unhandled.
        scan->onDetect({QString(), QStringLiteral("https://example.com")});
    }
    QCOMPARE(screens.takeSnack(), QStringLiteral("failure: QR does not contain a VPN link"));
    QCOMPARE(screens.takeSnack(), QString());
    QVERIFY(!scan->handled());
    QCOMPARE(screens.location(), QStringLiteral("/keys/scan"));

    scan->onDetect({QStringLiteral("VLESS://ID@Host:443")});
    // Once the first VPN link is handled, a later one is ignored: the route returns the first text
    // with its capitals and the router is back on "/keys/add".
    scan->onDetect({QStringLiteral("trojan://second@h:1")});
    QVERIFY(scan->handled());
    QTRY_VERIFY(returned);
    QCOMPARE(result.value_or(QVariant()).toString(), QStringLiteral("VLESS://ID@Host:443"));
    QCOMPARE(screens.location(), QStringLiteral("/keys/add"));
}

// StubEngine and the test class use Q_OBJECT inside this .cpp, so the moc output included below is
// needed.
QTEST_MAIN(TestKeyScreens)
#include "tst_key_screens.moc"

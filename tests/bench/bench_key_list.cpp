// 10,000 imported keys: the key list's load (the encrypted store read and
// decrypted, the records decoded and sorted, the list model filled) and one
// add, rename and delete (each the change applied to the service's list and
// the list's reload applying the difference to its model; the "Durable"
// ones also wait for the whole list written and encrypted in the
// background, in wall time since part of it runs on a worker thread). The list view makes delegates
// only for the rows on screen, so its first frame adds a constant on top of these. Run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only for medians; "bytes_per_key" is the
// heap held per key once the list is loaded (store, service and model together).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/storage/encrypted_file_store.h"
#include "core/storage/store_key_source.h"
#include "features/keys/screens/keys_list_model.h"
#include "features/keys/services/key_list_codec.h"
#include "features/keys/services/key_storage_service.h"
#include "features/keys/services/vpn_key_parser.h"

namespace {

using namespace corvane;

constexpr int kKeys = 10'000;

void ensureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "corvane_bench";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

// Runs a task to its end (the in-memory key source answers at once, so this
// rarely needs the event loop).
template <class T>
T finish(QCoro::Task<T> task) {
    while (!task.isReady()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return QCoro::waitFor(std::move(task));
}

// Bytes the heap has handed out and not got back (glibc), so a delta is
// what the objects made in between hold.
qint64 heapInUse() {
    return qint64(mallinfo2().uordblks);
}

// A store file with kKeys keys of the four kinds, each with its own time.
struct KeyStoreFile {
    QTemporaryDir dir;
    std::shared_ptr<StoreKeySource> keySource = std::make_shared<InMemoryKeySource>();

    KeyStoreFile() {
        ensureApplication();
        const QStringList links = {
            QStringLiteral("vless://0f8e3d1a-1111-2222-3333-444455556666@vpn%1.example.com:443?"
                           "security=reality&sni=www.example.org&fp=chrome&pbk=Q2hhbmdlTWVDaGFu"
                           "&sid=6ba8&type=tcp#Frankfurt%20%1"),
            QStringLiteral("trojan://s3cr3t@tr%1.example.com:443?security=tls&type=grpc"
                           "&serviceName=grpc#Trojan%20%1"),
            QStringLiteral("ss://Y2hhY2hhMjAtaWV0Zi1wb2x5MTMwNTpzM2NyM3Q@ss%1.example.com:8388"
                           "#SS%20%1"),
            QStringLiteral("trojan://pw@h%1.example.net:8443?security=none#Plain%20%1"),
        };
        QList<ExternalVpnKey> keys;
        keys.reserve(kKeys);
        const qint64 start = LocalDateTime::now().toMicrosecondsSinceEpoch();
        for (int i = 0; i < kKeys; ++i) {
            ExternalVpnKey key = VpnKeyParser::parse(links[i % links.size()].arg(i));
            key.id = QStringLiteral("k_%1").arg(i);
            key.createdAt =
                LocalDateTime::fromMicrosecondsSinceEpoch(start - qint64(i) * 1'000'000);
            keys.append(key);
        }
        finish(service()->saveAll(keys));
    }
    std::shared_ptr<KeyStorageService> service() {
        return std::make_shared<KeyStorageService>(std::make_shared<EncryptedFileStore>(
            dir.filePath(QStringLiteral("secure_store.bin")), keySource));
    }
};

KeyStoreFile &storeFile() {
    static KeyStoreFile file;
    return file;
}

// From nothing to a filled list model: a new store object each time, so the
// file is read and decrypted as on a start.
void BM_KeyListLoad10k(benchmark::State &state) {
    KeyStoreFile &file = storeFile();
    for (auto _ : state) {
        std::shared_ptr<KeyStorageService> storage = file.service();
        KeysListModel model;
        model.setKeys(finish(storage->loadAll()));
        benchmark::DoNotOptimize(model.rowCount());
    }
    // Heap held once the list is on screen: the store's decrypted text, the
    // service's decoded list and the model's rows (which share that list).
    // "list_bytes_per_key" is the decoded records alone.
    const qint64 before = heapInUse();
    auto storage = std::make_unique<std::shared_ptr<KeyStorageService>>(file.service());
    auto *model = new KeysListModel;
    model->setKeys(finish((*storage)->loadAll()));
    const qint64 after = heapInUse();
    state.counters["bytes_per_key"] = double(after - before) / kKeys;
    const QString stored = QString::fromUtf8(encodeKeyList(finish((*storage)->loadAll())));
    const qint64 beforeList = heapInUse();
    auto *decoded = new QList<ExternalVpnKey>(decodeKeyList(stored));
    state.counters["list_bytes_per_key"] = double(heapInUse() - beforeList) / kKeys;
    delete decoded;
    delete model;
}
BENCHMARK(BM_KeyListLoad10k)->Unit(benchmark::kMillisecond);

// The parts of a change, to see where its time goes: the list's JSON
// written, the same read back, and the secure store's encrypted atomic
// write of it (its JSON, the encryption, the file and its sync to disk).
void BM_KeyListEncode10k(benchmark::State &state) {
    const QList<ExternalVpnKey> keys = finish(storeFile().service()->loadAll());
    for (auto _ : state) {
        benchmark::DoNotOptimize(encodeKeyList(keys));
    }
}
BENCHMARK(BM_KeyListEncode10k)->Unit(benchmark::kMillisecond);

void BM_KeyListDecode10k(benchmark::State &state) {
    const QString stored =
        QString::fromUtf8(encodeKeyList(finish(storeFile().service()->loadAll())));
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeKeyList(stored));
    }
}
BENCHMARK(BM_KeyListDecode10k)->Unit(benchmark::kMillisecond);

void BM_KeyStoreWrite10k(benchmark::State &state) {
    KeyStoreFile &file = storeFile();
    auto store = std::make_shared<EncryptedFileStore>(
        file.dir.filePath(QStringLiteral("secure_store.bin")), file.keySource);
    const QString stored = *finish(store->read(QStringLiteral("corvane.external_keys.v1")));
    for (auto _ : state) {
        finish(store->write(QStringLiteral("corvane.external_keys.v1"), stored));
    }
}
BENCHMARK(BM_KeyStoreWrite10k)->Unit(benchmark::kMillisecond);

// One change as the screens make it: the change made, then the list
// reloads and applies the difference to its model. The service lists a
// change at once and writes it in the background, so two figures: "Visible"
// stops the clock once the model shows the change (what the user waits
// for); "Durable" also waits until the store holds it (the encode on a worker
// thread and the encrypted atomic write).
enum class Change { Add, Rename, Delete };
enum class Until { Visible, Durable };

void changeOneKey(benchmark::State &state, Change change, Until until) {
    KeyStoreFile &file = storeFile();
    std::shared_ptr<KeyStorageService> storage = file.service();
    KeysListModel model;
    model.setKeys(finish(storage->loadAll()));
    const ExternalVpnKey extra =
        VpnKeyParser::parse(QStringLiteral("trojan://new@added.example.com:443#Added"));
    int round = 0;
    for (auto _ : state) {
        ++round;
        QCoro::Task<void> made = [&]() -> QCoro::Task<void> {
            switch (change) {
                case Change::Add:
                    return storage->add(extra);
                case Change::Rename:
                    return storage->updateName(QStringLiteral("k_5000"),
                                               QStringLiteral("Renamed %1").arg(round));
                case Change::Delete:
                    return storage->remove(extra.id);
            }
            return storage->remove(QString());
        }();
        model.setKeys(finish(storage->loadAll()));
        if (until == Until::Visible) {
            state.PauseTiming();
        }
        finish(std::move(made));
        if (until == Until::Durable) {
            state.PauseTiming();
        }
        // Each round starts from the same list.
        if (change == Change::Add) {
            finish(storage->remove(extra.id));
            model.setKeys(finish(storage->loadAll()));
        } else if (change == Change::Delete) {
            finish(storage->add(extra));
            model.setKeys(finish(storage->loadAll()));
        }
        state.ResumeTiming();
    }
    if (change == Change::Delete) {
        finish(storage->remove(extra.id));
    }
}

void BM_KeyAdd10k(benchmark::State &state) {
    changeOneKey(state, Change::Add, Until::Visible);
}
BENCHMARK(BM_KeyAdd10k)->Unit(benchmark::kMillisecond);

void BM_KeyRename10k(benchmark::State &state) {
    changeOneKey(state, Change::Rename, Until::Visible);
}
BENCHMARK(BM_KeyRename10k)->Unit(benchmark::kMillisecond);

void BM_KeyDelete10k(benchmark::State &state) {
    changeOneKey(state, Change::Delete, Until::Visible);
}
BENCHMARK(BM_KeyDelete10k)->Unit(benchmark::kMillisecond);

void BM_KeyAddDurable10k(benchmark::State &state) {
    changeOneKey(state, Change::Add, Until::Durable);
}
BENCHMARK(BM_KeyAddDurable10k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyRenameDurable10k(benchmark::State &state) {
    changeOneKey(state, Change::Rename, Until::Durable);
}
BENCHMARK(BM_KeyRenameDurable10k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyDeleteDurable10k(benchmark::State &state) {
    changeOneKey(state, Change::Delete, Until::Durable);
}
BENCHMARK(BM_KeyDeleteDurable10k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

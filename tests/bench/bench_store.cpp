#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/container/provider_container.h"
#include "core/storage/encrypted_file_store.h"
#include "core/storage/store_key_source.h"

namespace {

using namespace corvane;

const Provider<int> baseProvider{"bench.base", [](Ref) { return 1; }};
const Provider<int> middleProvider{"bench.middle",
                                   [](Ref ref) { return ref.watch(baseProvider) + 1; }};
const Provider<int> topProvider{"bench.top", [](Ref ref) { return ref.watch(middleProvider) * 2; }};

// A read of a provider that is already computed.
void BM_ContainerCachedRead(benchmark::State &state) {
    ProviderContainer container;
    container.read(topProvider);
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.read(topProvider));
    }
}
BENCHMARK(BM_ContainerCachedRead);

// Invalidating the root of a three-provider chain and reading the top again.
void BM_ContainerInvalidateAndRebuildChain(benchmark::State &state) {
    ProviderContainer container;
    container.read(topProvider);
    for (auto _ : state) {
        container.invalidate(baseProvider);
        benchmark::DoNotOptimize(container.read(topProvider));
    }
}
BENCHMARK(BM_ContainerInvalidateAndRebuildChain);

// One write of the encrypted store with a few dozen keys: encrypt and save
// atomically. The in-memory key source answers at once, so the write
// finishes inside the call.
void BM_EncryptedStoreWrite(benchmark::State &state) {
    QTemporaryDir dir;
    auto store = std::make_shared<EncryptedFileStore>(dir.filePath("secure_store.bin"),
                                                      std::make_shared<InMemoryKeySource>());
    for (int i = 0; i < 30; ++i) {
        auto filling = store->write(QStringLiteral("key_%1").arg(i), QString(64, QLatin1Char('v')));
        if (!filling.isReady()) {
            state.SkipWithError("the store did not write at once");
            return;
        }
    }
    int counter = 0;
    for (auto _ : state) {
        auto writing = store->write(QStringLiteral("access_token"), QString::number(++counter));
        benchmark::DoNotOptimize(writing.isReady());
    }
}
BENCHMARK(BM_EncryptedStoreWrite);

}  // namespace

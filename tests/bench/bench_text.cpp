#include <benchmark/benchmark.h>

#include <QString>

#include "core/utils/diagnostic_text.h"
#include "features/vpn/services/windows_config.h"

namespace {

void BM_BuildWindowsConfigReality(benchmark::State &state) {
    const QString uri = QStringLiteral(
        "vless://0f8e3d1a-1111-2222-3333-444455556666@vpn.example.com:443?encryption=none"
        "&flow=xtls-rprx-vision&security=reality&sni=www.example.org&fp=chrome"
        "&pbk=Q2hhbmdlTWVDaGFuZ2VNZUNoYW5nZU1lQ2hhbmdlTWU&sid=6ba85179e30d4fc2&type=tcp"
        "#Frankfurt");
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::buildWindowsConfig(uri, true));
    }
}
BENCHMARK(BM_BuildWindowsConfigReality);

QString sampleLog() {
    QString text;
    int i = 0;
    while (text.size() < 4000) {
        text += QStringLiteral(
                    "+0800 2024-11-21 11:12:%1 INFO [%2] outbound/vless[proxy]: connection to "
                    "vless://0f8e3d1a-1111-2222-3333-444455556666@h.example:443?pbk=abc#x "
                    "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln "
                    "GET /api/v1/vpn/connect/abcDEF123?token=xyz&page=2 id "
                    "7d444840-9dc0-11d1-b245-5ffdce74fad2 {\"password\":\"p\"}\n")
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i);
        ++i;
    }
    return text.left(4000);
}

void BM_RedactDiagnosticText(benchmark::State &state) {
    const QString text = sampleLog();
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::redactDiagnosticText(text));
    }
}
BENCHMARK(BM_RedactDiagnosticText);

}  // namespace

BENCHMARK_MAIN();

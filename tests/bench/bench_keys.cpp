// The share-link parser runs on every keystroke of the add-key screen.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "features/keys/services/sing_box_builder.h"
#include "features/keys/services/vpn_key_parser.h"

namespace {

QString vmessLink() {
    const QByteArray payload(
        "{\"v\":\"2\",\"ps\":\"Amsterdam 01\",\"add\":\"vm.example.com\",\"port\":\"443\","
        "\"id\":\"0f8e3d1a-1111-2222-3333-444455556666\",\"aid\":\"0\",\"scy\":\"auto\","
        "\"net\":\"ws\",\"type\":\"none\",\"host\":\"cdn.example.com\",\"path\":\"/ray\","
        "\"tls\":\"tls\",\"sni\":\"cdn.example.com\",\"alpn\":\"h2,http/1.1\",\"fp\":\"chrome\"}");
    return QStringLiteral("vmess://") +
           QString::fromLatin1(
               payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Every iteration parses the same link. DoNotOptimize keeps the result alive, so the compiler
// cannot drop the parse as unused work.
void parseLink(benchmark::State &state, const QString &link) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::VpnKeyParser::parse(link));
    }
}

void BM_ParseVless(benchmark::State &state) {
    // A reality link with flow and a name whose fragment is percent-encoded multibyte UTF-8, so
    // the fragment decoding is part of the timed work.
    parseLink(state,
              QStringLiteral("vless://0f8e3d1a-1111-2222-3333-444455556666@vpn.example.com:443?"
                             "encryption=none&flow=xtls-rprx-vision&security=reality"
                             "&sni=www.example.org&fp=chrome"
                             "&pbk=Q2hhbmdlTWVDaGFuZ2VNZUNoYW5nZU1lQ2hhbmdlTWU&sid=6ba85179e30d4fc2"
                             "&type=tcp#Frankfurt%20%F0%9F%87%A9%F0%9F%87%AA"));
}
BENCHMARK(BM_ParseVless);

void BM_ParseVmess(benchmark::State &state) {
    // vmessLink() runs once, before parseLink's loop, so only the parse is timed and not the
    // encoding.
    parseLink(state, vmessLink());
}
BENCHMARK(BM_ParseVmess);

void BM_ParseTrojan(benchmark::State &state) {
    parseLink(state, QStringLiteral("trojan://s3cr3t-passw0rd@tr.example.com:443?security=tls"
                                    "&sni=tr.example.com&type=grpc&serviceName=grpc-svc&fp=firefox"
                                    "#Trojan%20Tokyo"));
}
BENCHMARK(BM_ParseTrojan);

void BM_ParseShadowsocks(benchmark::State &state) {
    // The user part is base64, and the plugin query holds percent-encoded separators.
    parseLink(state, QStringLiteral("ss://Y2hhY2hhMjAtaWV0Zi1wb2x5MTMwNTpzM2NyM3QtcGFzcw"
                                    "@ss.example.com:8388/?plugin=obfs-local%3Bobfs%3Dhttp"
                                    "#SS%20Paris"));
}
BENCHMARK(BM_ParseShadowsocks);

void BM_BuildVmessKeyConfig(benchmark::State &state) {
    // The key is parsed once, outside the loop, so each iteration times only the config build.
    const corvane::ExternalVpnKey key = corvane::VpnKeyParser::parse(vmessLink());
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::buildSingBoxConfigForExternalKey(key, true));
    }
}
BENCHMARK(BM_BuildVmessKeyConfig);

}  // namespace

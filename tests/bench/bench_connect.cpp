// Whole starts of the tunnel engine against the stand-in core (which must
// have been built beside this program), and the cost of staying connected.
// scripts/bench-connect.sh runs these and prints the figures.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "features/vpn/services/desktop_vpn_engine.h"
#include "features/vpn/services/windows_config.h"

namespace {

using namespace corvane;

void ensureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "corvane_bench";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

// Answers every request with 204, as the public connectivity probe does.
class NoContentServer : public QTcpServer {
public:
    NoContentServer() {
        listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (socket->readAll().contains("\r\n\r\n")) {
                        socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const char *path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }
};

QString profileDocument() {
    return QString::fromUtf8(buildWindowsConfig(
        QStringLiteral("vless://0b7d5a1e-3c1f-4e0a-9d55-2f3a4b5c6d7e@example.com:443?"
                       "security=reality&pbk=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA&sid=ab&"
                       "sni=example.com&fp=chrome&type=tcp#x"),
        true));
}

// Runs the event loop until the engine has sent state, at most limitMs.
bool waitForState(WindowsVpnEngine &engine, const QString &state, int limitMs) {
    bool seen = false;
    QEventLoop loop;
    const QMetaObject::Connection connection = QObject::connect(
        &engine, &VpnEngine::stateText, &loop, [&seen, &loop, state](const QString &text) {
            if (text == state) {
                seen = true;
                loop.quit();
            }
        });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return seen;
}

// Runs the event loop for milliseconds, doing nothing else.
void idle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Fixture {
    NoContentServer probes;
    QTemporaryDir data;
    QString timingFile;

    Fixture() {
        timingFile = QDir(data.path()).filePath(QStringLiteral("standin-timing.txt"));
        qputenv("CORVANE_PROBE_204_URL", probes.url("/generate_204").toUtf8());
        qputenv("CORVANE_PROBE_TRACE_URL", probes.url("/cdn-cgi/trace").toUtf8());
        qputenv("STANDIN_TIMING_FILE", timingFile.toUtf8());
    }
    ~Fixture() { qunsetenv("STANDIN_TIMING_FILE"); }

    VpnEngineOptions options() const {
        VpnEngineOptions result;
        result.corePath =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sing-box"));
        result.dataDirectory = data.path();
        return result;
    }
};

// Time from connect() to "connected", with the stand-in's own times from its
// start to its first /version answer and to its control API listening as
// counters. The first answer comes when the readiness loop asks again, so
// it includes the loop's pause; the listening time does not.
void BM_ConnectToConnected(benchmark::State &state) {
    ensureApplication();
    Fixture fixture;
    WindowsVpnEngine engine(fixture.options());
    const QString document = profileDocument();
    double standIn = 0;
    double standInListen = 0;
    for (auto _ : state) {
        QFile::remove(fixture.timingFile);
        QElapsedTimer clock;
        clock.start();
        auto start = engine.connect(document);
        if (!waitForState(engine, QStringLiteral("connected"), 30000)) {
            state.SkipWithError("no connection within 30 s");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        QFile timing(fixture.timingFile);
        if (timing.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : timing.readAll().split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.value(0) == "version") {
                    standIn = parts.value(1).toDouble();
                } else if (parts.value(0) == "listen") {
                    standInListen = parts.value(1).toDouble();
                }
            }
        }
        auto stop = engine.disconnect();
        waitForState(engine, QStringLiteral("disconnected"), 30000);
    }
    state.counters["standin_ms"] = standIn;
    state.counters["standin_listen_ms"] = standInListen;
}
BENCHMARK(BM_ConnectToConnected)
    ->Iterations(1)
    ->Repetitions(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU time of this whole process (the engine and the network thread) while
// connected, with the statistics poll running, over CONNECTED_SECONDS.
void BM_ConnectedCpu(benchmark::State &state) {
    ensureApplication();
    Fixture fixture;
    qputenv("STANDIN_TRAFFIC_RATE", "250000");
    WindowsVpnEngine engine(fixture.options());
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto start = engine.connect(profileDocument());
        if (!waitForState(engine, QStringLiteral("connected"), 30000)) {
            state.SkipWithError("no connection within 30 s");
            break;
        }
        const double before = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        idle(seconds * 1000);
        const double used = cpuSeconds() - before;
        const double wall = static_cast<double>(clock.elapsed()) / 1000.0;
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_one_core"] = used / wall * 100.0;
        state.counters["samples_nonempty"] = engine.getStats().isEmpty() ? 0 : 1;
        auto stop = engine.disconnect();
        waitForState(engine, QStringLiteral("disconnected"), 30000);
    }
    qunsetenv("STANDIN_TRAFFIC_RATE");
}
BENCHMARK(BM_ConnectedCpu)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

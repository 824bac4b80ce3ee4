/*
 * Checks the region rules and the providers built on them: ranking service regions by sort order,
 * listing and searching the active ones, choosing the connect target, the region card and failure
 * texts, and loading, ranking and picking the best region through a ProviderContainer. The
 * data-driven slots follow Qt Test's pattern, where each *_data slot declares columns and rows and
 * the slot of the same name reads one row per run with QFETCH. The provider slots replace
 * regionsApiProvider with serviceRegions, which reads g_serviceRegions and g_serviceFails and
 * bumps g_serviceLoads. These globals outlive each slot, so every provider slot sets them before
 * its container first reads the provider.
 */
#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTest>
#include <QTranslator>
#include <stdexcept>

#include "core/api/vpn_api_providers.h"
#include "core/container/provider_container.h"
#include "features/regions/models/region_rules.h"
#include "features/regions/providers/ping_provider.h"
#include "fixtures/await_task.h"

using namespace corvane;

namespace {

// Builds a RegionModel whose code is "r" plus the id and whose title falls back to "Region <id>";
// for example region(3, false, 1) gives code "r3", title "Region 3", an empty country, inactive,
// sort order 1.
RegionModel region(qint64 id, bool active, qint64 sortOrder, QString title = {},
                   QString country = {}) {
    RegionModel model;
    model.id = id;
    model.code = QStringLiteral("r%1").arg(id);
    // An explicitly passed empty title also gets the fallback, since only emptiness is tested.
    model.title = title.isEmpty() ? QStringLiteral("Region %1").arg(id) : std::move(title);
    model.country = std::move(country);
    model.isActive = active;
    model.sortOrder = sortOrder;
    return model;
}

// Reduces a ranked list to its region ids in the same order, so expected orders can be written as
// plain id lists.
QList<qint64> idsOf(const QList<RegionWithPing> &ranked) {
    QList<qint64> ids;
    for (const RegionWithPing &entry : ranked) {
        ids.append(entry.region.id);
    }
    return ids;
}

// Same reduction for plain RegionModel lists.
QList<qint64> idsOf(const QList<RegionModel> &regions) {
    QList<qint64> ids;
    for (const RegionModel &model : regions) {
        ids.append(model.id);
    }
    return ids;
}

// What the stand-in regionsApiProvider answers; the provider factories
// cannot capture, so the fixture lives here.
QList<RegionModel> g_serviceRegions;
// When true, the next serviceRegions call throws after its delay instead of answering.
bool g_serviceFails = false;
// Counts every serviceRegions call, including those that go on to throw; providersRankAndPickBest
// compares it across an invalidate to prove exactly one reload.
int g_serviceLoads = 0;

// The Ref argument is ignored. The count rises before the sleep, but g_serviceRegions is read only
// after it, so a change made while a load is pending is still seen by that load.
QCoro::Task<QList<RegionModel>> serviceRegions(Ref) {
    ++g_serviceLoads;
    // Answer later, as the network does, so that a load is seen running.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    // Throwing after the sleep makes the failure reach the awaiting future from the event loop, as
    // a result would.
    if (g_serviceFails) {
        throw std::runtime_error("regions unavailable");
    }
    co_return g_serviceRegions;
}

}  // namespace

// Registers these types with Qt's meta-type system so QTest::addColumn and QFETCH can carry them
// in rows.
Q_DECLARE_METATYPE(QList<RegionModel>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class RegionRulesTest : public QObject {
    Q_OBJECT

private slots:
    // rankedIds is the order rankRegions gives, inactive regions included; listedIds is what
    // listedRegions keeps for an empty query; bestId is what firstActiveRegion picks. In the row
    // "inactive first in sort order is skipped", sort orders 2, 1, 3 for ids 1, 2, 3 rank as 2, 1,
    // 3; id 2 is inactive, so the list is 1, 3 and the best is 1.
    void ranking_data() {
        QTest::addColumn<QList<RegionModel>>("regions");
        QTest::addColumn<QList<qint64>>("rankedIds");
        QTest::addColumn<QList<qint64>>("listedIds");
        QTest::addColumn<qint64>("bestId");  // 0: none

        QTest::newRow("nothing") << QList<RegionModel>{} << QList<qint64>{} << QList<qint64>{}
                                 << qint64(0);
        QTest::newRow("inactive first in sort order is skipped")
            << QList<RegionModel>{region(1, true, 2), region(2, false, 1), region(3, true, 3)}
            << QList<qint64>{2, 1, 3} << QList<qint64>{1, 3} << qint64(1);
        QTest::newRow("service order does not matter")
            << QList<RegionModel>{region(9, true, 30), region(8, true, 10), region(7, true, 20)}
            << QList<qint64>{8, 7, 9} << QList<qint64>{8, 7, 9} << qint64(8);
        // A sort order of 0 is compared as a plain number, so it ranks before 5.
        QTest::newRow("missing sort order (0) comes first")
            << QList<RegionModel>{region(1, true, 5), region(2, true, 0)} << QList<qint64>{2, 1}
            << QList<qint64>{2, 1} << qint64(2);
        // -1 ranking before 0 shows the comparison is signed.
        QTest::newRow("negative sort order ranks before zero")
            << QList<RegionModel>{region(1, true, 0), region(2, true, -1)} << QList<qint64>{2, 1}
            << QList<qint64>{2, 1} << qint64(2);
        // Equal sort orders keep their input order 4, 2, 3, so the ranking has to be stable.
        QTest::newRow("ties keep the service order")
            << QList<RegionModel>{region(4, true, 1), region(2, true, 1), region(3, true, 1)}
            << QList<qint64>{4, 2, 3} << QList<qint64>{4, 2, 3} << qint64(4);
        // With no active region the ranking still holds every region, but the list is empty and
        // there is no best.
        QTest::newRow("no active region")
            << QList<RegionModel>{region(1, false, 1), region(2, false, 2)} << QList<qint64>{1, 2}
            << QList<qint64>{} << qint64(0);
    }
    // rankRegions is given no ping results, so every ranked entry must come back with pingMs
    // unset.
    void ranking() {
        QFETCH(QList<RegionModel>, regions);
        QFETCH(QList<qint64>, rankedIds);
        QFETCH(QList<qint64>, listedIds);
        QFETCH(qint64, bestId);

        const QList<RegionWithPing> ranked = rankRegions(regions);
        QCOMPARE(idsOf(ranked), rankedIds);
        for (const RegionWithPing &entry : ranked) {
            QVERIFY(!entry.pingMs.has_value());
        }
        QCOMPARE(idsOf(listedRegions(ranked, QString())), listedIds);
        const std::optional<RegionWithPing> best = firstActiveRegion(ranked);
        // An empty optional is mapped to 0 to match the bestId column.
        QCOMPARE(best ? best->region.id : qint64(0), bestId);
    }

    // The query is matched against the title or country of active regions, anywhere in the text
    // and ignoring case. In the fixture, "fin" hits only inactive id 4, and "united" hits ids 3
    // and 4 but only 3 is listed.
    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("listedIds");

        QTest::newRow("empty query lists all active") << "" << QList<qint64>{1, 2, 3};
        QTest::newRow("title, any case") << "ger" << QList<qint64>{1};
        // "nether" appears only in the country Netherlands, not the title Amsterdam, so country
        // matching is checked on its own.
        QTest::newRow("country only") << "nether" << QList<qint64>{2};
        QTest::newRow("title of an inactive region") << "fin" << QList<qint64>{};
        QTest::newRow("middle of a word") << "many" << QList<qint64>{1};
        QTest::newRow("no match") << "xyz" << QList<qint64>{};
        QTest::newRow("country shared by two") << "united" << QList<qint64>{3};
    }
    void search() {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, listedIds);
        // Ids 1 to 3 are active and 4 is inactive; region 1 keeps a lowercase country.
        const QList<RegionWithPing> ranked = rankRegions({
            region(1, true, 1, QStringLiteral("Germany"), QStringLiteral("germany")),
            region(2, true, 2, QStringLiteral("Amsterdam"), QStringLiteral("Netherlands")),
            region(3, true, 3, QStringLiteral("New York"), QStringLiteral("United States")),
            region(4, false, 4, QStringLiteral("Finland"), QStringLiteral("United Finland")),
        });
        QCOMPARE(idsOf(listedRegions(ranked, query)), listedIds);
    }

    // targetRegion prefers the user's pick, falls back to the best region's id, and is empty when
    // neither exists.
    void target_data() {
        QTest::addColumn<std::optional<qint64>>("picked");
        QTest::addColumn<std::optional<qint64>>("best");
        QTest::addColumn<std::optional<qint64>>("expected");

        QTest::newRow("pick wins")
            << std::optional<qint64>(7) << std::optional<qint64>(5) << std::optional<qint64>(7);
        QTest::newRow("auto takes best")
            << std::optional<qint64>() << std::optional<qint64>(5) << std::optional<qint64>(5);
        QTest::newRow("auto without best")
            << std::optional<qint64>() << std::optional<qint64>() << std::optional<qint64>();
    }
    void target() {
        QFETCH(std::optional<qint64>, picked);
        QFETCH(std::optional<qint64>, best);
        QFETCH(std::optional<qint64>, expected);
        // Only the id of the best region matters here, so a default active region is built around
        // it.
        std::optional<RegionWithPing> bestRegion;
        if (best) {
            bestRegion.emplace(region(*best, true, 1));
        }
        QCOMPARE(targetRegion(picked, bestRegion), expected);
    }

    // The line is the Auto text with no selection, the title of the region found by id, or "Region
    // #<id>" for an unknown id; the country appears only when it is non-empty and differs from the
    // title ignoring case.
    void regionCard_data() {
        QTest::addColumn<std::optional<qint64>>("selected");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("country");

        QTest::newRow("auto") << std::optional<qint64>() << QStringLiteral("Auto — best speed")
                              << QString();
        QTest::newRow("found with country") << std::optional<qint64>(1) << "Frankfurt"
                                            << "Germany";
        // "Poland" and "POLAND" differ only in case, so no country is shown.
        QTest::newRow("country equals title but for case")
            << std::optional<qint64>(2) << "Poland" << QString();
        // Region 3 is inactive, yet its title is still found by id, so the card looks up every
        // region, not just active ones.
        QTest::newRow("empty country") << std::optional<qint64>(3) << "Somewhere" << QString();
        QTest::newRow("unknown id") << std::optional<qint64>(42) << "Region #42" << QString();
    }
    void regionCard() {
        QFETCH(std::optional<qint64>, selected);
        QFETCH(QString, line);
        QFETCH(QString, country);
        const QList<RegionModel> regions{
            region(1, true, 1, QStringLiteral("Frankfurt"), QStringLiteral("Germany")),
            region(2, true, 2, QStringLiteral("Poland"), QStringLiteral("POLAND")),
            region(3, false, 3, QStringLiteral("Somewhere"), QString()),
        };
        QCOMPARE(selectedRegionLine(selected, regions), line);
        QCOMPARE(selectedRegionCountry(selected, regions), country);
    }

    // Before the list arrives, a remembered selection shows as "Region #5" with no country, as for
    // an unknown id; the plain 5 converts to std::optional<qint64>.
    void regionCardBeforeTheListLoads() {
        QCOMPARE(selectedRegionLine(5, {}), QStringLiteral("Region #5"));
        QCOMPARE(selectedRegionCountry(5, {}), QString());
    }

    // regionFailureText replaces any text containing lowercase "subscription" with the plans
    // advice, maps the no-nodes service text to a no-servers sentence, and otherwise keeps at most
    // 120 characters; for example 121 'a' becomes 120 'a' followed by one ellipsis character, 121
    // characters in all.
    void failureText_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("expected");

        const QString advice = QStringLiteral("No active subscription. Open Plans to subscribe.");
        QTest::newRow("short text as is") << "Timed out"
                                          << "Timed out";
        QTest::newRow("subscription anywhere") << "HTTP 403: subscription_expired" << advice;
        QTest::newRow("service's own words") << "No active subscription" << advice;
        // The match is case-sensitive: "Subscription" at the start keeps the text unchanged.
        QTest::newRow("capitalised is not matched") << "Subscription gone"
                                                    << "Subscription gone";
        QTest::newRow("no nodes") << "No active VPN nodes in region"
                                  << "This region has no available servers right now.";
        QTest::newRow("120 characters kept")
            << QString(120, QLatin1Char('a')) << QString(120, QLatin1Char('a'));
        QTest::newRow("121 characters cut")
            << QString(121, QLatin1Char('a')) << QString(120, QLatin1Char('a')) + QChar(0x2026);
    }
    void failureText() {
        QFETCH(QString, error);
        QFETCH(QString, expected);
        QCOMPARE(regionFailureText(error), expected);
    }

    void snackBarTexts() {
        QCOMPARE(regionConnectFailedText(QStringLiteral("Timed out")),
                 QStringLiteral("Failed to get key: Timed out"));
        QCOMPARE(regionDisconnectFailedText(QStringLiteral("Timed out")),
                 QStringLiteral("Failed to disconnect: Timed out"));
        // The advice and the cut apply behind either prefix; a %1 in the
        // error text stays as it is.
        QCOMPARE(regionDisconnectFailedText(QStringLiteral("subscription_expired")),
                 QStringLiteral("Failed to disconnect: No active subscription. Open Plans to "
                                "subscribe."));
        // 130 percent signs come back as 120 plus the ellipsis after the prefix, so the
        // 120-character limit counts the error text only, not the prefix.
        QCOMPARE(
            regionConnectFailedText(QString(130, QLatin1Char('%'))),
            QStringLiteral("Failed to get key: ") + QString(120, QLatin1Char('%')) + QChar(0x2026));

        // The translator is installed only around the two calls and removed before comparing, so
        // later slots see English texts.
        QTranslator russian;
        // Loads from the compiled Qt resource path; the slot fails at once if the file is absent.
        QVERIFY(russian.load(QStringLiteral(":/i18n/app_ru.qm")));
        QCoreApplication::installTranslator(&russian);
        const QString disconnect = regionDisconnectFailedText(QStringLiteral("Timed out"));
        // No selection and an empty list gives the Auto line, here in its translated form.
        const QString line = selectedRegionLine(std::nullopt, {});
        QCoreApplication::removeTranslator(&russian);
        QCOMPARE(disconnect, QStringLiteral("Не удалось отключиться: Timed out"));
        QCOMPARE(line, QStringLiteral("Авто — лучшая скорость"));
    }

    void providersRankAndPickBest() {
        g_serviceFails = false;
        // Same data as the "inactive first" ranking row, so the provider is expected to follow
        // rankRegions.
        g_serviceRegions = {region(1, true, 2), region(2, false, 1), region(3, true, 3)};
        ProviderContainer container;
        // Every load of regionsApiProvider in this container now runs serviceRegions.
        container.overrideProvider(regionsApiProvider, serviceRegions);

        QVERIFY(!container.read(bestRegionProvider).has_value());  // loading
        // test::await runs until the future completes and returns its value.
        const QList<RegionWithPing> ranked = test::await(container.future(regionsWithPingProvider));
        QCOMPARE(idsOf(ranked), (QList<qint64>{2, 1, 3}));
        // The best region skips inactive id 2, giving 1.
        const std::optional<RegionWithPing> best = container.read(bestRegionProvider);
        QVERIFY(best.has_value());
        QCOMPARE(best->region.id, qint64(1));

        // A reload after the service changed its list follows it.
        g_serviceRegions = {region(3, true, 1), region(1, true, 2)};
        // Snapshot of the call count to check that the invalidation triggers exactly one further
        // load.
        const int loads = g_serviceLoads;
        // Invalidating the API provider makes the providers built on it reload from the service.
        container.invalidate(regionsApiProvider);
        // While it reloads, "Auto" still stands for the last known best.
        QCOMPARE(container.read(bestRegionProvider)->region.id, qint64(1));
        const QList<RegionWithPing> reloaded =
            test::await(container.future(regionsWithPingProvider));
        QCOMPARE(idsOf(reloaded), (QList<qint64>{3, 1}));
        // One load for the invalidation, even though bestRegionProvider was read and the ranked
        // future awaited in between.
        QCOMPARE(g_serviceLoads, loads + 1);
        // New sort orders 1 and 2 put id 3 first, so it becomes the best.
        QCOMPARE(container.read(bestRegionProvider)->region.id, qint64(3));
    }

    // A failing service leaves nothing to pick: the ranked future rethrows the runtime_error, and
    // bestRegionProvider stays empty.
    void noBestRegionAfterAFailedLoad() {
        g_serviceFails = true;
        ProviderContainer container;
        container.overrideProvider(regionsApiProvider, serviceRegions);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 test::await(container.future(regionsWithPingProvider)));
        QVERIFY(!container.read(bestRegionProvider).has_value());
        // Reset here because the global outlives this slot.
        g_serviceFails = false;
    }
};

// QTEST_GUILESS_MAIN gives the tests a QCoreApplication, which the coroutine timer and the
// installed translator rely on.
QTEST_GUILESS_MAIN(RegionRulesTest)
#include "tst_region_rules.moc"

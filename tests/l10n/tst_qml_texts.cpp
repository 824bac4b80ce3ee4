// The screens' texts follow a language change: the App singleton retranslates
// the QML engine it is installed in, and the texts it serves itself (the
// tabs) and the onboarding pages come in the new language.
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app.h"
#include "core/container/provider_container.h"
#include "core/providers/locale_provider.h"
#include "core/storage/in_memory_secure_store.h"
#include "core/storage/secure_store.h"
#include "features/onboarding/screens/onboarding_view_model.h"
#include "fixtures/await_task.h"

using namespace corvane;

namespace {

// Ten event-loop rounds let a locale change reach the app, the engine's retranslation and the
// view-models before any text is read.
void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

// The texts of every Text item below root, in tree order.
QStringList textsOf(QQuickItem *root) {
    QStringList texts;
    for (QQuickItem *item : root->findChildren<QQuickItem *>()) {
        if (item->metaObject()->indexOfProperty("text") >= 0 &&
            QByteArray(item->metaObject()->className()).startsWith("QQuickText")) {
            texts.append(item->property("text").toString());
        }
    }
    return texts;
}

// Each tab is read as a map, and a missing "label" key reads as an empty string.
QStringList tabLabels(const CorvaneVpnApp &app) {
    QStringList labels;
    for (const QVariant &tab : app.tabs()) {
        labels.append(tab.toMap().value(QStringLiteral("label")).toString());
    }
    return labels;
}

}  // namespace

class QmlTextsTest : public QObject {
    Q_OBJECT

private:
    // All three members are rebuilt in init() for every test, so a language set by one test cannot
    // leak into the next.
    std::shared_ptr<InMemorySecureStore> m_store;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<CorvaneVpnApp> m_app;

    // The helper returns only after the app reports the new code, so the text checks that follow
    // run against the switched language.
    void setLanguage(const QString &code) {
        test::await(m_container->notifier(localeProvider)->setLocale(code));
        settle();
        QCOMPARE(m_app->language(), code);
    }

private slots:
    // An empty store and a system list of en-US make every test start in English.
    // bindToProviders() connects the app to the container before settle() lets the first reads
    // finish.
    void init() {
        m_store = std::make_shared<InMemorySecureStore>();
        m_container = std::make_unique<ProviderContainer>();
        m_container->overrideWithValue(secureStorageProvider,
                                       std::shared_ptr<SecureStore>(m_store));
        m_container->overrideWithValue(systemLanguagesProvider, QStringList{"en-US"});
        m_app = std::make_unique<CorvaneVpnApp>(m_container.get());
        m_app->bindToProviders();
        settle();
    }

    // The app is released first because it was given the container's raw pointer, and it must not
    // outlive the container.
    void cleanup() {
        m_app.reset();
        m_container.reset();
    }

    // install() places the app in this engine so a language change retranslates the engine's
    // bindings. The inline QML gets a qrc URL so the Corvane import resolves through the qrc:/
    // import path. On failure, the texts found are joined with "|" into the message.
    void screenTextsFollowTheLanguage() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        CorvaneVpnApp::install(&engine, m_app.get());
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Corvane\nNotFoundScreen { width: 400; height: 600 }",
            QUrl(QStringLiteral("qrc:/tests/Screen.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(screen);

        QVERIFY(textsOf(screen).contains(QStringLiteral("Page not found")));
        setLanguage(QStringLiteral("ru"));
        QVERIFY2(textsOf(screen).contains(QStringLiteral("Страница не найдена")),
                 qPrintable(textsOf(screen).join(QLatin1Char('|'))));
        QVERIFY(!textsOf(screen).contains(QStringLiteral("Page not found")));
        setLanguage(QStringLiteral("en"));
        QVERIFY(textsOf(screen).contains(QStringLiteral("Page not found")));
    }

    // "VPN" stays the same in both languages, and the other three labels switch.
    void tabsFollowTheLanguage() {
        QCOMPARE(tabLabels(*m_app), (QStringList{"VPN", "Regions", "Keys", "Profile"}));
        setLanguage(QStringLiteral("ru"));
        QCOMPARE(tabLabels(*m_app), (QStringList{"VPN", "Регионы", "Ключи", "Профиль"}));
        setLanguage(QStringLiteral("en"));
        QCOMPARE(tabLabels(*m_app), (QStringList{"VPN", "Regions", "Keys", "Profile"}));
    }

    // Each row gives a page index from 0 to 3. Titles carry embedded line breaks that must match
    // exactly.
    void onboardingPagesFollowTheLanguage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("englishTitle");
        QTest::addColumn<QString>("russianTitle");
        QTest::addColumn<QString>("russianText");
        QTest::newRow("1") << 0 << "Your VPN,\nYour Rules"
                           << "Твой VPN,\nТвои правила"
                           << "Corvane VPN — собственная инфраструктура. Твои данные не уходят на "
                              "сторонние сервера. Никаких логов. Полная приватность.";
        QTest::newRow("2") << 1 << "Global Servers,\nFast Speed"
                           << "Глобальные серверы,\nВысокая скорость"
                           << "Подключайся к серверам в 10+ странах. Авто-выбор самого быстрого "
                              "или твой регион вручную.";
        QTest::newRow("3") << 2 << "Clean Mode"
                           << "Чистый режим"
                           << "Сохраняет твои настройки фильтрации рекламы и трекеров.";
        QTest::newRow("4") << 3 << "Route Guard\nSaved"
                           << "Защита маршрута\nсохранена"
                           << "Сохраняет настройку маршрута и готовит более безопасные "
                              "VPN-сессии.";
    }

    // pageEntry rereads pages() on every call, so it sees the list rebuilt after a change.
    // pagesChanged is checked only as at least once, because one switch may emit it more than
    // once.
    void onboardingPagesFollowTheLanguage() {
        QFETCH(int, page);
        QFETCH(QString, englishTitle);
        QFETCH(QString, russianTitle);
        QFETCH(QString, russianText);
        OnboardingViewModel model;
        model.setApp(m_app.get());
        const auto pageEntry = [&model, page] { return model.pages().at(page).toMap(); };
        QCOMPARE(pageEntry().value("title").toString(), englishTitle);

        QSignalSpy pagesChanged(&model, &OnboardingViewModel::pagesChanged);
        setLanguage(QStringLiteral("ru"));
        QVERIFY(pagesChanged.count() >= 1);
        QCOMPARE(pageEntry().value("title").toString(), russianTitle);
        QCOMPARE(pageEntry().value("text").toString(), russianText);

        setLanguage(QStringLiteral("en"));
        QCOMPARE(pageEntry().value("title").toString(), englishTitle);
    }
};

// A full application object is created, since QML items are made in these tests.
QTEST_MAIN(QmlTextsTest)
#include "tst_qml_texts.moc"

/*
 * Checks through a QML engine that a ProviderWatcher exposes a provider's state as properties that
 * QML bindings can read, and that those bindings update when the state changes. Two providers are
 * watched: one backed by a notifier that starts at "first", and one whose builder always throws
 * StateError. Both watchers are set as context properties before the component is created, because
 * the QML refers to them by name. The test reads the bound properties, renames through the
 * container's notifier, and reads again.
 */
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>
#include <memory>

#include "core/container/provider_container.h"
#include "core/container/provider_watcher.h"

using namespace corvane;

namespace {

// Notifier whose build gives the starting state "first" and whose rename pushes a new state
// through setState, which the watcher's bindings must follow.
class NameNotifier : public Notifier<QString> {
    Q_OBJECT
public:
    void rename(const QString &name) { setState(name); }

protected:
    QString build() override { return QStringLiteral("first"); }
};

const NotifierProvider<NameNotifier> nameProvider{"name"};
// The builder always throws, so its watcher holds an error and no value; errorText is expected to
// be StateError's display text, "Bad state: " plus the message.
const Provider<int> brokenProvider{
    "broken", [](Ref) -> int { throw StateError(QStringLiteral("no value here")); }};

}  // namespace

// QML sees a watcher's properties and its bindings follow the provider.
class ProviderWatcherQmlTest : public QObject {
    Q_OBJECT

private slots:
    void bindingsFollowTheProvider() {
        ProviderContainer container;
        std::unique_ptr<ProviderWatcher> name(ProviderWatcher::watch(container, nameProvider));
        std::unique_ptr<ProviderWatcher> broken(ProviderWatcher::watch(container, brokenProvider));

        QQmlEngine engine;
        engine.rootContext()->setContextProperty("nameWatcher", name.get());
        engine.rootContext()->setContextProperty("brokenWatcher", broken.get());
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\n"
            "QtObject {\n"
            "  property string text: nameWatcher.hasValue ? nameWatcher.value : ''\n"
            "  property bool busy: nameWatcher.loading\n"
            "  property string problem: brokenWatcher.hasError"
            " ? brokenWatcher.errorText : ''\n"
            "}\n",
            QUrl());
        // Declared after the engine and the watchers, so it is destroyed before the objects its
        // bindings read.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("text").toString(), QStringLiteral("first"));
        QCOMPARE(object->property("busy").toBool(), false);
        QCOMPARE(object->property("problem").toString(),
                 QStringLiteral("Bad state: no value here"));

        // No event loop runs between the rename and the comparison, so the binding must update
        // synchronously.
        container.notifier(nameProvider)->rename(QStringLiteral("second"));
        QCOMPARE(object->property("text").toString(), QStringLiteral("second"));
    }
};

QTEST_GUILESS_MAIN(ProviderWatcherQmlTest)
#include "tst_provider_watcher_qml.moc"

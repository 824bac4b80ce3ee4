#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace corvane {

struct RouteMatch;

// One page of the router's stack as the page stacks in QML show it. A page is
// a matched route, the not-found page of an unknown location, the neutral
// start page shown until the session is known, or the tab shell that holds a
// run of shell pages (`pages`).
struct RoutePage {
    Q_GADGET
    QML_VALUE_TYPE(routePage)

    // Stays the same for the same page at the same depth, so a stack keeps
    // pages whose key did not change.
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString screen MEMBER screen)
    // The QML file that draws the screen.
    Q_PROPERTY(QUrl source MEMBER source)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString placement READ placementName)
    Q_PROPERTY(QString transition READ transitionName)
    Q_PROPERTY(QVariantMap arguments MEMBER arguments)
    // The shell's nested stack (RoutePage values); empty for other pages.
    Q_PROPERTY(QVariantList pages MEMBER pages)

public:
    enum class Placement { StandAlone, Shell };
    enum class Transition { Plain, Eased };

    QString key;
    QString screen;
    QUrl source;
    QString location;
    QString path;
    Placement placement = Placement::StandAlone;
    Transition transition = Transition::Plain;
    QVariantMap arguments;
    QVariantList pages;
    // Which push made this page (unique within one router); 0 for pages
    // that only stand for others (the tab shell).
    quint64 serial = 0;

    // "standalone" or "shell".
    QString placementName() const;
    // "plain" or "eased".
    QString transitionName() const;
    bool isShell() const { return placement == Placement::Shell; }

    static RoutePage forMatch(const RouteMatch &match);
    static RoutePage notFound(const QString &location);
    static RoutePage start();
    // The tab shell over `shellPages`, coming in with the first one's
    // transition.
    static RoutePage shell(const QVariantList &shellPages);

    bool operator==(const RoutePage &other) const = default;
};

// The URL of a QML file of the Corvane module ("core/router/X.qml").
QUrl moduleFileUrl(const QString &relativePath);

}  // namespace corvane

Q_DECLARE_METATYPE(corvane::RoutePage)

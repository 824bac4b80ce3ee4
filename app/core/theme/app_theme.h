#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace corvane {

// The application's one visual theme: dark, font "Inter". Every colour role
// and metric lives here; QML reads them from the AppTheme singleton.
struct ThemeData {
    QString fontFamily;
    QColor primary;        // accent, focused border, selected tab, gradient start, shadow
    QColor secondary;      // gradient end
    QColor error;          // errors, border of a field in error
    QColor background;     // page background and app bar
    QColor surface;        // surfaces and the tab bar
    QColor card;           // cards and filled input fields
    QColor textPrimary;    // headings, body text, app bar title and icons
    QColor textSecondary;  // labels, medium body text
    QColor muted;          // hints, small text, unselected tab, disabled button
    QColor hairline;       // borders of cards and inputs, dividers

    int buttonHeight;
    int buttonRadius;
    int buttonFontSize;
    int cardRadius;
    int cardPadding;
    int appBarTitleSize;
    qreal focusedBorderWidth;
    qreal hairlineWidth;
};

class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(bool dark READ isDark CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor card READ card CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)
    Q_PROPERTY(QColor hairline READ hairline CONSTANT)
    Q_PROPERTY(int buttonHeight READ buttonHeight CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(int buttonFontSize READ buttonFontSize CONSTANT)
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(int cardPadding READ cardPadding CONSTANT)
    Q_PROPERTY(int appBarTitleSize READ appBarTitleSize CONSTANT)
    Q_PROPERTY(qreal focusedBorderWidth READ focusedBorderWidth CONSTANT)
    Q_PROPERTY(qreal hairlineWidth READ hairlineWidth CONSTANT)
    // Snack bars: red failures (error), green successes, blue information.
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor information READ information CONSTANT)
    // The stealth and split-tunnelling pages: a deeper page background
    // (the window backdrop's tint).
    Q_PROPERTY(QColor backdrop READ backdrop CONSTANT)
    // Accents of the tool, support, stealth and split-tunnelling screens:
    // figures, badges, dots.
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor mint READ mint CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor slate READ slate CONSTANT)
    Q_PROPERTY(QColor coral READ coral CONSTANT)
    Q_PROPERTY(QColor dusk READ dusk CONSTANT)
    // The type scale, in pixels: screen titles, section headings, body text,
    // captions and small labels (tab bar).
    Q_PROPERTY(int titleSize READ titleSize CONSTANT)
    Q_PROPERTY(int headingSize READ headingSize CONSTANT)
    Q_PROPERTY(int bodySize READ bodySize CONSTANT)
    Q_PROPERTY(int captionSize READ captionSize CONSTANT)
    Q_PROPERTY(int labelSize READ labelSize CONSTANT)
    // The icon font ("Material Icons", glyphs addressed by name through its
    // ligatures). Loaded on first use, so the first frame does not pay for it;
    // empty when the font is missing (icons then fall back to painted ones).
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)

public:
    explicit AppTheme(QObject *parent = nullptr) : QObject(parent) {}

    // The dark theme; the application has no other.
    static const ThemeData &dark();

    QString fontFamily() const { return dark().fontFamily; }
    bool isDark() const { return true; }
    QColor primary() const { return dark().primary; }
    QColor secondary() const { return dark().secondary; }
    QColor error() const { return dark().error; }
    QColor background() const { return dark().background; }
    QColor surface() const { return dark().surface; }
    QColor card() const { return dark().card; }
    QColor textPrimary() const { return dark().textPrimary; }
    QColor textSecondary() const { return dark().textSecondary; }
    QColor muted() const { return dark().muted; }
    QColor hairline() const { return dark().hairline; }
    int buttonHeight() const { return dark().buttonHeight; }
    int buttonRadius() const { return dark().buttonRadius; }
    int buttonFontSize() const { return dark().buttonFontSize; }
    int cardRadius() const { return dark().cardRadius; }
    int cardPadding() const { return dark().cardPadding; }
    int appBarTitleSize() const { return dark().appBarTitleSize; }
    qreal focusedBorderWidth() const { return dark().focusedBorderWidth; }
    qreal hairlineWidth() const { return dark().hairlineWidth; }
    QColor success() const { return QColor::fromRgba(0xFF22C55E); }
    QColor information() const { return QColor::fromRgba(0xFF3B82F6); }
    QColor backdrop() const { return QColor::fromRgba(0xFF0A0E1A); }
    QColor amber() const { return QColor::fromRgba(0xFFF59E0B); }
    QColor orange() const { return QColor::fromRgba(0xFFFFB347); }
    QColor mint() const { return QColor::fromRgba(0xFF00C897); }
    QColor violet() const { return QColor::fromRgba(0xFF6C63FF); }
    QColor slate() const { return QColor::fromRgba(0xFF718096); }
    QColor coral() const { return QColor::fromRgba(0xFFFC8181); }
    QColor dusk() const { return QColor::fromRgba(0xFF3F3F5A); }
    int titleSize() const { return 28; }
    int headingSize() const { return 20; }
    int bodySize() const { return 15; }
    int captionSize() const { return 12; }
    int labelSize() const { return 10; }
    QString iconFontFamily() const;

    // Colour with a new opacity (0..1), for QML.
    Q_INVOKABLE QColor withOpacity(const QColor &color, qreal opacity) const;
};

// Makes the "Inter" faces known to Qt: from a bundled copy in dataDir/fonts
// when there is one, otherwise from the system's font package. Returns the
// number of faces loaded; the application falls back to the default font
// when none was found.
int loadInterFont(const QString &dataDir);

// Adds the icon font once (bundled beside the application, or the system's
// package) and returns its family; empty when there is none. Every font
// added empties Qt's font cache, so the start adds it before the first text
// is laid out rather than when the first icon shows.
QString iconFontFamilyName();

}  // namespace corvane

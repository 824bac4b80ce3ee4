#include "core/theme/app_theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

#include "core/theme/font_names.h"
#include "corvane_product.h"

namespace corvane {

const ThemeData &AppTheme::dark() {
    static const ThemeData theme{
        QStringLiteral("Inter"),
        QColor::fromRgba(0xFF4F8EF7),
        QColor::fromRgba(0xFF8B5CF6),
        QColor::fromRgba(0xFFEF4444),
        QColor::fromRgba(0xFF000000u | CORVANE_BACKGROUND_RGB),
        QColor::fromRgba(0xFF13131F),
        QColor::fromRgba(0xFF1A1A2E),
        QColor::fromRgba(0xFFF0F0F8),
        QColor::fromRgba(0xFF7E7E9A),
        QColor::fromRgba(0xFF3F3F5A),
        QColor::fromRgba(0x14FFFFFF),
        54,
        14,
        16,
        18,
        20,
        17,
        1.5,
        1.0,
    };
    return theme;
}

QColor AppTheme::withOpacity(const QColor &color, qreal opacity) const {
    QColor result = color;
    result.setAlphaF(static_cast<float>(qBound(0.0, opacity, 1.0)));
    return result;
}

QString AppTheme::iconFontFamily() const {
    return iconFontFamilyName();
}

int loadInterFont(const QString &dataDir) {
    // The weights the screens use; italics and the display cut are not needed.
    static const QStringList faces = {
        QStringLiteral("Inter-Regular.otf"), QStringLiteral("Inter-Medium.otf"),
        QStringLiteral("Inter-SemiBold.otf"), QStringLiteral("Inter-Bold.otf")};
    const QStringList folders = {
        QDir(dataDir).filePath(QStringLiteral("fonts")),
        QStringLiteral("/usr/share/fonts/opentype/inter"),
        QStringLiteral("/usr/share/fonts/truetype/inter"),
    };
    for (const QString &folder : folders) {
        int loaded = 0;
        for (const QString &face : faces) {
            const QString path = QDir(folder).filePath(face);
            if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) {
                ++loaded;
            }
        }
        if (loaded > 0) {
            return loaded;
        }
    }
    return 0;
}

QString iconFontFamilyName() {
    // Bundled beside the library like Inter; the system's package otherwise.
    // Added under a family name of its own: with the system's copies known
    // under the same name, Qt may pick one of those instead, and the package
    // also has a web-font copy (WOFF2) that takes about 10 ms to open.
    static const QString family = [] {
        const QStringList paths = {
            QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("data/fonts/MaterialIcons-Regular.ttf")),
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/"
                           "MaterialIcons-Regular.ttf"),
        };
        for (const QString &path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            QByteArray font = file.readAll();
            (void)renameFontFamily(font, QStringLiteral("Material Icons"),
                                   QStringLiteral("Corvane Glyphs"));
            const int id = QFontDatabase::addApplicationFontFromData(font);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                return families.first();
            }
        }
        return QString();
    }();
    return family;
}

}  // namespace corvane

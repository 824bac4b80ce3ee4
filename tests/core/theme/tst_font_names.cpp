#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>
#include <QtEndian>

#include "core/theme/app_theme.h"
#include "core/theme/font_names.h"

using namespace corvane;

class FontNamesTest : public QObject {
    Q_OBJECT

private:
    QByteArray iconFont() const {
        QFile file(QDir(QCoreApplication::applicationDirPath())
                       .filePath(QStringLiteral("data/fonts/MaterialIcons-Regular.ttf")));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return file.readAll();
    }

private slots:
    void renamedFontIsKnownByTheNewName() {
        QByteArray font = iconFont();
        if (font.isEmpty()) {
            QSKIP("the icon font is not bundled in this build");
        }
        QVERIFY(renameFontFamily(font, QStringLiteral("Material Icons"),
                                 QStringLiteral("Renamed Glyphs")) > 0);
        const int id = QFontDatabase::addApplicationFontFromData(font);
        QVERIFY(id >= 0);
        QCOMPARE(QFontDatabase::applicationFontFamilies(id),
                 QStringList{QStringLiteral("Renamed Glyphs")});
    }

    void otherNamesAndLengthsLeaveTheFontAsItWas_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("longer name")
            << QStringLiteral("Material Icons") << QStringLiteral("Material Icons 2");
        QTest::newRow("shorter name")
            << QStringLiteral("Material Icons") << QStringLiteral("Icons");
        QTest::newRow("a name the font does not have")
            << QStringLiteral("Material Iconz") << QStringLiteral("Corvane Glyphs");
        QTest::newRow("empty") << QString() << QString();
    }

    void otherNamesAndLengthsLeaveTheFontAsItWas() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QByteArray original = iconFont();
        if (original.isEmpty()) {
            QSKIP("the icon font is not bundled in this build");
        }
        QByteArray font = original;
        QCOMPARE(renameFontFamily(font, from, to), 0);
        QCOMPARE(font, original);
    }

    // Cut short, anywhere up to the last byte of its names, or not a font at
    // all: nothing is read or written outside the data, and nothing changes.
    void brokenDataIsLeftAlone() {
        const QByteArray whole = iconFont();
        if (whole.isEmpty()) {
            QSKIP("the icon font is not bundled in this build");
        }
        // Where the name table ends: its entry in the table directory.
        const qsizetype entry = whole.indexOf("name", 12);
        QVERIFY(entry > 0);
        const qsizetype namesEnd = qFromBigEndian<quint32>(whole.constData() + entry + 8) +
                                   qFromBigEndian<quint32>(whole.constData() + entry + 12);
        QVERIFY(namesEnd <= whole.size());
        for (qsizetype keep : {qsizetype(0), qsizetype(4), qsizetype(11), qsizetype(12),
                               qsizetype(60), namesEnd / 2, namesEnd - 1}) {
            QByteArray font = whole.left(keep);
            const QByteArray cut = font;
            QCOMPARE(renameFontFamily(font, QStringLiteral("Material Icons"),
                                      QStringLiteral("Corvane Glyphs")),
                     0);
            QCOMPARE(font, cut);
        }

        QByteArray noise(2048, '\xff');
        const QByteArray before = noise;
        QCOMPARE(renameFontFamily(noise, QStringLiteral("Material Icons"),
                                  QStringLiteral("Corvane Glyphs")),
                 0);
        QCOMPARE(noise, before);
    }

    // The application's icon font is its bundled copy under its own name,
    // so that a system copy of the same family is never picked instead.
    void iconFontHasAFamilyOfItsOwn() {
        if (iconFont().isEmpty()) {
            QSKIP("the icon font is not bundled in this build");
        }
        QCOMPARE(iconFontFamilyName(), QStringLiteral("Corvane Glyphs"));
    }
};

int main(int argc, char *argv[]) {
    QGuiApplication application(argc, argv);
    FontNamesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_font_names.moc"

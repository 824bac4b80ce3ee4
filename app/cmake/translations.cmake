# Texts: English source texts in tr() / qsTr() / QT_TRANSLATE_NOOP, Russian in
# l10n/app_ru.ts, compiled into the library's resources as :/i18n/app_ru.qm
# (loaded by LanguageInstaller). scripts/check-translations.sh --update
# refreshes the .ts file from the sources with lupdate (the same options as
# below), and the test run checks that it is complete and current.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
# Every C++ source the folders listed for the library (absolute paths).
get_target_property(APP_SOURCES app SOURCES)
# The QML files are named here: lupdate would otherwise see only the C++
# sources of the target and drop every QML text from the .ts file.
qt_add_translations(app
  TS_FILES "${CMAKE_CURRENT_SOURCE_DIR}/l10n/app_ru.ts"
  SOURCES ${APP_SOURCES} ${APP_QML}
  RESOURCE_PREFIX "/i18n"
  LUPDATE_OPTIONS -locations none -no-obsolete)

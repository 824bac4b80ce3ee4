# Texts: English source texts in tr() / qsTr(), Russian in l10n/app_ru.ts,
# compiled into the library's resources as :/i18n/app_ru.qm (loaded by
# LanguageInstaller). `cmake --build --preset dev --target update_translations`
# refreshes the .ts file from the sources with lupdate.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
qt_add_translations(app
  TS_FILES "${CMAKE_CURRENT_SOURCE_DIR}/l10n/app_ru.ts"
  RESOURCE_PREFIX "/i18n")

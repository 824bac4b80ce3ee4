# The moc step reruns only when a file it saw last time changed, so a header
# with Q_OBJECT added since the last build (picked up by the source glob) went
# unnoticed until a clean build: its moc code was missing and the link failed
# with "undefined reference to vtable". The list of sources goes into a file
# that CMake reads (rewritten only when the list changes); the moc step depends
# on every file CMake read, so a new or removed source reruns it.
list(SORT APP_SOURCES)
string(REPLACE ";" "\n# " CORVANE_APP_SOURCE_LIST "${APP_SOURCES}")
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/app_sources.cmake"
  CONTENT "# Sources of the app library (generated):\n# ${CORVANE_APP_SOURCE_LIST}\n")
include("${CMAKE_CURRENT_BINARY_DIR}/app_sources.cmake")

# What keeps a build of the whole tree short on a small machine: the mold
# linker for the many test programs, and precompiled headers for the targets
# with many sources. Neither changes what is built.

# mold links the hundred programs and libraries several times faster than
# the default linker. Without it (a machine that has not installed it yet,
# the Windows cross check) the default linker is used.
find_program(CORVANE_MOLD mold)
if(CORVANE_MOLD AND NOT WIN32)
  add_link_options(-fuse-ld=mold)
endif()

# Precompiled headers: most of a source's compile is spent reading the same
# Qt, QCoro and container headers again. Each list below holds headers that
# many sources of a target include and that seldom change; a header whose
# edit would rebuild most sources anyway may join, one that changes often
# may not. CORVANE_PCH=OFF builds without them (to check that every source
# includes what it uses, as the mingw and fuzz builds do anyway).
option(CORVANE_PCH "Use precompiled headers" ON)

set(CORVANE_PCH_CORE
  <algorithm> <chrono> <functional> <memory> <optional> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QJsonValue> <QList> <QObject> <QPointer> <QString> <QStringList>
  <QTimer> <QUrl> <QVariant> <QVariantMap>)
set(CORVANE_PCH_NETWORK <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>)
set(CORVANE_PCH_CORO <QCoro/QCoroTask> <QCoro/QCoroTimer> <QCoro/QCoroNetworkReply>)
# What the compiled QML (qmlcachegen's sources) and the view-models read.
set(CORVANE_PCH_QML
  <QColor> <QQuickItem> <QtQml/qqmlregistration.h> <QtQml/qqmlprivate.h>
  <QtQml/qqmlengine.h> <QtQml/qqmlcontext.h> <QtQml/qqmlcomponent.h> <QtQml/qjsvalue.h>
  <QtQml/qjsprimitivevalue.h> <QtQml/qjsengine.h>)
# The application's own headers that nearly every source includes.
set(CORVANE_PCH_APP
  "${PROJECT_SOURCE_DIR}/app/core/errors/errors.h"
  "${PROJECT_SOURCE_DIR}/app/core/container/async_value.h"
  "${PROJECT_SOURCE_DIR}/app/core/container/provider_container.h")

# Qt Test gives each test program its own folders as QT_TESTCASE_BUILDDIR and
# QT_TESTCASE_SOURCEDIR, for QFINDTESTDATA, which no test uses. A precompiled
# header serves only compiles with the same macros, so the test programs
# drop the two and share one precompile.
if(CORVANE_PCH AND TARGET Qt6::Test)
  get_target_property(corvane_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER corvane_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${corvane_test_definitions}")
endif()

# corvane_precompile_headers(TARGET LIST...): TARGET compiles its C++ sources
# with the headers of the named lists (CORE NETWORK CORO QML APP) precompiled.
function(corvane_precompile_headers target)
  if(NOT CORVANE_PCH)
    return()
  endif()
  set(headers "")
  foreach(list ${ARGN})
    list(APPEND headers ${CORVANE_PCH_${list}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# corvane_reuse_precompiled_headers(TARGET FROM): TARGET uses the headers
# FROM precompiled (the same compile options, so one precompile serves all).
function(corvane_reuse_precompiled_headers target from)
  if(CORVANE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

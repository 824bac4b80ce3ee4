# The program's version in one generated header, shared by the host (its
# version block) and the application (its own version).
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\+([0-9]+)$" _corvane_version_ok "${CORVANE_VERSION}")
if(NOT _corvane_version_ok)
  message(FATAL_ERROR "CORVANE_VERSION must read MAJOR.MINOR.PATCH+BUILD, not '${CORVANE_VERSION}'")
endif()
set(CORVANE_VERSION_MAJOR ${CMAKE_MATCH_1})
set(CORVANE_VERSION_MINOR ${CMAKE_MATCH_2})
set(CORVANE_VERSION_PATCH ${CMAKE_MATCH_3})
set(CORVANE_VERSION_BUILD ${CMAKE_MATCH_4})
configure_file("${PROJECT_SOURCE_DIR}/cmake/corvane_product.h.in"
  "${CORVANE_GENERATED_DIR}/corvane_product.h" @ONLY)

# The QML type registration that qt_add_qml_module generates includes every
# header that declares a QML type by its bare file name, so the folders of
# those headers must be on the include path.
file(GLOB_RECURSE _corvane_app_headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
set(_corvane_qml_type_dirs "")
foreach(header ${_corvane_app_headers})
  file(STRINGS "${header}" _corvane_qml_marks REGEX "QML_(NAMED_)?ELEMENT|QML_SINGLETON|QML_ANONYMOUS|QML_VALUE_TYPE")
  if(_corvane_qml_marks)
    get_filename_component(_corvane_dir "${header}" DIRECTORY)
    list(APPEND _corvane_qml_type_dirs "${_corvane_dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES _corvane_qml_type_dirs)
target_include_directories(app PRIVATE ${_corvane_qml_type_dirs})

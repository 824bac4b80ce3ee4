# The Qt Quick tests run the QML files of tests/qml/qml with the app's module.
find_package(Qt6 REQUIRED COMPONENTS QuickTest)
target_link_libraries(tst_qml_screens PRIVATE Qt6::QuickTest Qt6::Quick Qt6::Qml)
target_compile_definitions(tst_qml_screens PRIVATE
  QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/qml")

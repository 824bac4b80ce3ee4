# The host's start-up logic is a static library of the host; its tests link
# it. The whole-program test needs the built program and library.
target_link_libraries(tst_host_startup PRIVATE corvane_host_startup)
add_dependencies(tst_host_program corvane_vpn app)

# The controller's end-to-end test runs the stand-in core.
add_dependencies(tst_vpn_connection core_stand_in)

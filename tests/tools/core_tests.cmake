# Tests that run the stand-in core (and the command line) as real programs
# need them built first.
add_dependencies(tst_core_stand_in core_stand_in)
add_dependencies(tst_cli_connect core_stand_in corvane)
add_dependencies(tst_desktop_vpn_engine core_stand_in)
if(TARGET tst_cli_connect_keys)
  add_dependencies(tst_cli_connect_keys core_stand_in corvane)
endif()

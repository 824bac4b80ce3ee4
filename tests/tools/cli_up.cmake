# corvane up keeps its session in the real secure store, whose key lives in the
# system keychain: run it inside a throw-away unlocked keyring.
set_target_properties(tst_cli_up PROPERTIES
  CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/core/storage/with_unlocked_keyring.sh")
add_dependencies(tst_cli_up corvane core_stand_in)

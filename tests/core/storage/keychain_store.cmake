# The keychain test needs a Secret Service: CTest runs it inside a private
# D-Bus session with a throw-away, unlocked GNOME keyring (packages dbus and
# gnome-keyring, see scripts/common.sh).
set_target_properties(tst_keychain_store PROPERTIES
  CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/with_unlocked_keyring.sh")

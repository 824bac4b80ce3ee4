# The secure store: libsodium encrypts the file, QtKeychain keeps its key in
# the OS credential store. Both stay private to the app library.
find_package(Qt6Keychain REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(app PRIVATE Qt6Keychain::Qt6Keychain PkgConfig::SODIUM)

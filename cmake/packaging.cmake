# The installed layout on Linux and its Debian package (scripts/package.sh).
#
# The programs keep the layout of the build folder, so they find their files
# from their own location as they do there: the window, the command line and
# the core beside each other in lib/corvane-vpn, the application library and
# what it loads on first use in its data folder, the core launcher in
# libexec/corvane-vpn. bin/ only holds links to the two programs.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(CORVANE_INSTALL_PROGRAM_DIR "lib/corvane-vpn")
set(CORVANE_INSTALL_DATA_DIR "${CORVANE_INSTALL_PROGRAM_DIR}/data")
set(CORVANE_INSTALL_LAUNCHER_DIR "libexec/corvane-vpn")
set(CORVANE_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging/linux")

# Nothing of the installed files points into the build folder: the command
# line finds the application library beside it, the libraries of the data
# folder find each other there.
install(TARGETS corvane_vpn corvane RUNTIME DESTINATION "${CORVANE_INSTALL_PROGRAM_DIR}")
install(TARGETS app LIBRARY DESTINATION "${CORVANE_INSTALL_DATA_DIR}")
foreach(loaded corvane_qr corvane_camera)
  if(TARGET ${loaded})
    set_target_properties(${loaded} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${loaded} LIBRARY DESTINATION "${CORVANE_INSTALL_DATA_DIR}")
  endif()
endforeach()
install(DIRECTORY "${CORVANE_DATA_DIR}/fonts" DESTINATION "${CORVANE_INSTALL_DATA_DIR}"
  OPTIONAL)
install(FILES "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/app_icon.ico"
  DESTINATION "${CORVANE_INSTALL_PROGRAM_DIR}")
# Group, mode 0750 and capabilities are the maintainer scripts' work: a
# package cannot carry capabilities, and its files belong to root:root.
install(TARGETS corvane-core-launcher RUNTIME DESTINATION "${CORVANE_INSTALL_LAUNCHER_DIR}")

set(links_dir "${CMAKE_BINARY_DIR}/install-links")
file(MAKE_DIRECTORY "${links_dir}")
file(CREATE_LINK "../${CORVANE_INSTALL_PROGRAM_DIR}/corvane_vpn" "${links_dir}/corvane-vpn" SYMBOLIC)
file(CREATE_LINK "../${CORVANE_INSTALL_PROGRAM_DIR}/corvane" "${links_dir}/corvane" SYMBOLIC)
install(FILES "${links_dir}/corvane-vpn" "${links_dir}/corvane" DESTINATION bin)

install(FILES "${CORVANE_PACKAGING_DIR}/com.corvane.vpn.desktop" DESTINATION share/applications)
string(TIMESTAMP CORVANE_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file("${CORVANE_PACKAGING_DIR}/com.corvane.vpn.metainfo.xml"
  "${CMAKE_BINARY_DIR}/package-docs/com.corvane.vpn.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/package-docs/com.corvane.vpn.metainfo.xml"
  DESTINATION share/metainfo)
install(FILES "${CORVANE_PACKAGING_DIR}/corvane-vpn.svg"
  DESTINATION share/icons/hicolor/scalable/apps)
install(FILES "${CORVANE_PACKAGING_DIR}/corvane-vpn.png"
  DESTINATION share/icons/hicolor/256x256/apps)
# Made by scripts/package.sh from the program's --help before packing.
install(FILES "${CMAKE_BINARY_DIR}/package-docs/corvane.1.gz" DESTINATION share/man/man1 OPTIONAL)
install(FILES "${CMAKE_BINARY_DIR}/package-docs/copyright"
  DESTINATION share/doc/corvane-vpn OPTIONAL)
install(FILES "${CMAKE_BINARY_DIR}/package-docs/changelog.gz"
  DESTINATION share/doc/corvane-vpn OPTIONAL)

# Packing takes the build as it is; it never builds everything first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "corvane-vpn")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Corvane VPN <support@${CORVANE_SITE_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client of the Corvane VPN service")
set(CPACK_PACKAGE_DESCRIPTION
  "Corvane VPN signs in to the Corvane VPN service, picks a region and runs\n\
the sing-box tunnel core in TUN mode. Keys of other providers (VLESS, VMess,\n\
Trojan, Shadowsocks) can be imported and are kept encrypted.\n\
.\n\
The window runs as the user; a small launcher, runnable by the group\n\
corvane-vpn only, gives the tunnel core the network capabilities it needs.\n\
The sing-box core itself is not part of this package.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_SOURCE_DIR}/build/package")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "")
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${CORVANE_SITE_DOMAIN}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The application library is the package's own: dpkg-shlibdeps finds it here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CORVANE_DATA_DIR}")
# Loaded at run time, so dpkg-shlibdeps cannot see them: the QML modules the
# screens import, Qt's own Russian texts, the tool that grants the
# launcher's capabilities, and the group tools of the maintainer scripts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick, \
qml6-module-qtquick-window, qml6-module-qtquick-templates, qt6-translations-l10n, libqt6svg6, \
libcap2-bin, adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${CORVANE_PACKAGING_DIR}/postinst;${CORVANE_PACKAGING_DIR}/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Bundles the "Inter" faces from the system's font package into the data
# folder beside the application library, so that an installed copy does not
# depend on the package.
set(CORVANE_INTER_FACES Inter-Regular.otf Inter-Medium.otf Inter-SemiBold.otf Inter-Bold.otf)
foreach(face ${CORVANE_INTER_FACES})
  foreach(folder /usr/share/fonts/opentype/inter /usr/share/fonts/truetype/inter)
    if(EXISTS "${folder}/${face}")
      configure_file("${folder}/${face}" "${CORVANE_DATA_DIR}/fonts/${face}" COPYONLY)
      break()
    endif()
  endforeach()
endforeach()

# The icon font (Material Icons, addressed by name), loaded when a screen
# first draws an icon.
set(CORVANE_ICON_FONT /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
if(EXISTS "${CORVANE_ICON_FONT}")
  configure_file("${CORVANE_ICON_FONT}" "${CORVANE_DATA_DIR}/fonts/MaterialIcons-Regular.ttf" COPYONLY)
endif()

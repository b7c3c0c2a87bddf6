# SPDX-License-Identifier: GPL-3.0-or-later
# The help and the read-me must sit beside the built program, and an install
# must put the program, its files, the menu entry, the icons, the metainfo
# and the manual page where the desktop finds them. Installs into a scratch
# DESTDIR: no root needed, nothing touched outside the build folder.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DAPP_DIR=... -P CheckInstall.cmake

foreach(doc Fluxar.hlp Lisezmoi.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${SOURCE_DIR}/resources/help/${doc} ${APP_DIR}/${doc} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${APP_DIR}/${doc} is missing or differs from resources/help/${doc}")
  endif()
endforeach()

load_cache(${BUILD_DIR} READ_WITH_PREFIX cache_ CMAKE_INSTALL_PREFIX FLUXAR_XDG_DATA_DIR)
set(stage ${BUILD_DIR}/install-check)
set(icon_sizes 32 48 64 128 256)

# Once where the build was configured to go, once moved at install time to a
# folder whose name needs quoting in the entry's command line.
foreach(prefix "${cache_CMAKE_INSTALL_PREFIX}" "/opt/fluxar check")
  file(REMOVE_RECURSE ${stage})
  # Named component: its manifest does not replace install_manifest.txt,
  # the list of a real install that the read-me uses to uninstall.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
      ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component Unspecified
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "install to ${prefix} failed:\n${out}")
  endif()

  foreach(file fluxar Fluxar.hlp Lisezmoi.txt)
    if(NOT EXISTS "${stage}${prefix}/${file}")
      message(FATAL_ERROR "not installed: ${prefix}/${file}")
    endif()
  endforeach()

  set(entry "${stage}${cache_FLUXAR_XDG_DATA_DIR}/applications/fluxar.desktop")
  if(NOT EXISTS "${entry}")
    message(FATAL_ERROR "no desktop entry at ${entry}")
  endif()
  file(STRINGS "${entry}" lines REGEX "^[^#]")
  list(GET lines 0 group)
  if(NOT group STREQUAL "[Desktop Entry]")
    message(FATAL_ERROR "desktop entry starts with '${group}'")
  endif()
  foreach(wanted "Type=Application" "Name=Fluxar" "Exec=\"${prefix}/fluxar\"" "TryExec=${prefix}/fluxar"
                 "Icon=fluxar" "Terminal=false" "Categories=Education;Science;Physics;")
    list(FIND lines "${wanted}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "desktop entry lacks the line ${wanted}")
    endif()
  endforeach()
  foreach(line IN LISTS lines)
    if(line MATCHES "@")
      message(FATAL_ERROR "desktop entry keeps a placeholder: ${line}")
    endif()
  endforeach()

  # One icon per size, each the generator's picture of that size.
  file(GLOB_RECURSE icons "${stage}${cache_FLUXAR_XDG_DATA_DIR}/*/fluxar.png")
  list(LENGTH icons count)
  list(LENGTH icon_sizes sizes)
  if(NOT count EQUAL sizes)
    message(FATAL_ERROR "expected ${sizes} installed icons, found: ${icons}")
  endif()
  foreach(size ${icon_sizes})
    set(icon "${stage}${cache_FLUXAR_XDG_DATA_DIR}/icons/hicolor/${size}x${size}/apps/fluxar.png")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
      ${SOURCE_DIR}/resources/bitmaps/MAINICON-${size}.png "${icon}" RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "${icon} is missing or differs from MAINICON-${size}.png")
    endif()
  endforeach()

  foreach(file metainfo/org.example.fluxar.metainfo.xml man/fr/man1/fluxar.1.gz)
    if(NOT EXISTS "${stage}${cache_FLUXAR_XDG_DATA_DIR}/${file}")
      message(FATAL_ERROR "not installed: ${cache_FLUXAR_XDG_DATA_DIR}/${file}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${stage} ${BUILD_DIR}/install_manifest_Unspecified.txt)

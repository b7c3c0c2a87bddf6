# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly build of fluxar (included by app/CMakeLists.txt under
# Emscripten): what the page needs inside the program, and the page itself,
# assembled in FLUXAR_PAGE_DIR: fluxar.html (web/fluxar.html, not Qt's
# default shell), qtloader.js, fluxar.js, fluxar.wasm, the read-me and the
# icon.
set(FLUXAR_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Folder of the finished page, ready to be served")
set(web ${PROJECT_SOURCE_DIR}/web)

target_link_options(fluxar PRIVATE
  # Dialogs run their own event loop (exec); in a page only Asyncify lets
  # that loop wait for the browser's events without blocking it.
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
  # The settings folder kept in the browser's IndexedDB (see storage.js).
  "SHELL:-lidbfs.js"
  "SHELL:--pre-js ${web}/storage.js"
  # The help file where the program looks for it, beside the executable
  # (the root folder of the page's file system).
  "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/resources/help/Fluxar.hlp@/Fluxar.hlp")
set_property(TARGET fluxar APPEND PROPERTY LINK_DEPENDS ${web}/storage.js ${PROJECT_SOURCE_DIR}/resources/help/Fluxar.hlp)

# The page has no system fonts: Arial's stand-in, as on Debian, goes inside.
set(FLUXAR_FONTS /usr/share/fonts/truetype/liberation CACHE PATH "Folder of LiberationSans-*.ttf (fonts-liberation)")
set(fonts)
foreach(face Regular Bold Italic BoldItalic)
  if(NOT EXISTS ${FLUXAR_FONTS}/LiberationSans-${face}.ttf)
    message(FATAL_ERROR "${FLUXAR_FONTS}/LiberationSans-${face}.ttf is missing: install fonts-liberation")
  endif()
  list(APPEND fonts ${FLUXAR_FONTS}/LiberationSans-${face}.ttf)
endforeach()
qt_add_resources(fluxar page_fonts PREFIX /fonts BASE ${FLUXAR_FONTS} FILES ${fonts})

set(page_files
  ${FLUXAR_PAGE_DIR}/fluxar.html ${FLUXAR_PAGE_DIR}/fluxar.js ${FLUXAR_PAGE_DIR}/fluxar.wasm
  ${FLUXAR_PAGE_DIR}/qtloader.js ${FLUXAR_PAGE_DIR}/Lisezmoi.txt ${FLUXAR_PAGE_DIR}/fluxar.png)
add_custom_command(OUTPUT ${page_files}
  COMMAND ${CMAKE_COMMAND} -DOUT=${FLUXAR_PAGE_DIR} -DBIN=$<TARGET_FILE_DIR:fluxar>
    -DWEB=${web} -DREADME=${PROJECT_SOURCE_DIR}/resources/help/Lisezmoi.txt
    -DICON=${PROJECT_SOURCE_DIR}/resources/bitmaps/MAINICON-64.png -P ${web}/make-page.cmake
  DEPENDS fluxar ${web}/fluxar.html ${web}/make-page.cmake ${PROJECT_SOURCE_DIR}/resources/help/Lisezmoi.txt
  COMMENT "Assembling the page in ${FLUXAR_PAGE_DIR}")
add_custom_target(fluxar_page ALL DEPENDS ${page_files})

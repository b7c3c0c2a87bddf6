# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DOUT=<page folder> -DBIN=<folder of fluxar.js> -DWEB=<web/> -DREADME=<Lisezmoi.txt>
#       -DICON=<the program's icon, PNG> -P make-page.cmake
# The page's files from the build: the program as linked, Qt's loader, and
# web/fluxar.html with the size of fluxar.wasm written in, which the loading
# bar counts against (a compressed download reports no usable length).
file(MAKE_DIRECTORY ${OUT})
foreach(f fluxar.js fluxar.wasm qtloader.js)
  file(COPY_FILE ${BIN}/${f} ${OUT}/${f} ONLY_IF_DIFFERENT)
endforeach()
file(SIZE ${BIN}/fluxar.wasm FLUXAR_WASM_SIZE)
configure_file(${WEB}/fluxar.html ${OUT}/fluxar.html @ONLY)
file(COPY_FILE ${ICON} ${OUT}/fluxar.png ONLY_IF_DIFFERENT)
# The read-me opens in a browser tab: a byte-order mark makes every browser
# read it as UTF-8, whatever type the server gives it.
file(READ ${README} text)
string(ASCII 239 187 191 bom)
file(WRITE ${OUT}/Lisezmoi.txt "${bom}${text}")

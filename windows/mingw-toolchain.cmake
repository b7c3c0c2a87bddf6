# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# so std::thread and the C++20 library work). Used for the static Qt and for
# Fluxar itself. Headers and libraries come only from the MinGW sysroot:
# otherwise the host's /usr/include leaks into the build and breaks it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(FLUXAR_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER   ${FLUXAR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FLUXAR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${FLUXAR_MINGW_TRIPLE}-windres)

# FLUXAR_QT_PREFIX (the static Qt) is searched as well as the sysroot.
set(CMAKE_FIND_ROOT_PATH /usr/${FLUXAR_MINGW_TRIPLE})
if(DEFINED ENV{FLUXAR_QT_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{FLUXAR_QT_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

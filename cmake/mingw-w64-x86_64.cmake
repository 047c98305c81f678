# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX thread model, which
# std::thread and std::mutex need with GCC 12).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PEA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PEA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PEA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PEA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the target's own root and from any prefix given on the
# command line (CMAKE_FIND_ROOT_PATH=prefix); build tools from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PEA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

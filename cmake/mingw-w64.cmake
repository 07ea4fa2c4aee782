# Cross-building the player for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, so that
# std::thread and std::mutex work) over the libraries tools/setup-windows-deps builds into
# QUINTORA_WINDOWS_DEPS. The test programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(QUINTORA_WINDOWS_DEPS "" CACHE PATH "Prefix of the libraries built for Windows (tools/setup-windows-deps)")
# The compiler checks read this file again in projects of their own, which must see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUINTORA_WINDOWS_DEPS)
if(NOT QUINTORA_WINDOWS_DEPS OR NOT IS_DIRECTORY "${QUINTORA_WINDOWS_DEPS}/lib/pkgconfig")
  message(FATAL_ERROR "QUINTORA_WINDOWS_DEPS must name the prefix tools/setup-windows-deps prints")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${QUINTORA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the Windows libraries only, with the libraries the static ones need in turn.
set(ENV{PKG_CONFIG_LIBDIR} "${QUINTORA_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# Everything linked in, the C and C++ runtimes and winpthreads too: the exe needs no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine in the prefix kept in the cache.
get_filename_component(QUINTORA_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUINTORA_SOURCE_ROOT}/tools/windows-wine)

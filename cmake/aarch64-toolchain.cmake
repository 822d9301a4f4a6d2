# Cross build for 64-bit ARM (aarch64) with Debian's cross compiler and multiarch packages.
#
#   cmake -S . -B build/arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-toolchain.cmake \
#         -DGAME_WINDOW=OFF -DCMAKE_BUILD_TYPE=Release
#
# Needs g++-aarch64-linux-gnu, qemu-user-static and the :arm64 -dev packages of the libraries
# (scripts/test-arm64 installs them). Libraries come from /usr/lib/aarch64-linux-gnu, headers from
# /usr/include, so no separate sysroot is needed. Test binaries run under qemu user-mode emulation:
# CTest, gtest_discover_tests and build-time tools (the cloud database maker) all go through
# CMAKE_CROSSCOMPILING_EMULATOR.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(GAME_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${GAME_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GAME_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${GAME_CROSS_TRIPLE})

# Run arm64 programs with qemu. The dynamic loader and libc must come from the same glibc build:
# where the arm64 multiarch libc (libc6:arm64, which the arm64 -dev packages pull in) is there, use
# it with its own loader from /lib; mixing the cross compiler's loader (/usr/aarch64-linux-gnu)
# with the multiarch libc makes pthread_create spin forever. Only without multiarch libc does qemu
# look in the cross compiler's runtime directory.
find_program(GAME_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(NOT GAME_QEMU_AARCH64)
  message(WARNING "qemu-aarch64-static not found: arm64 tests cannot run on this machine "
                  "(install qemu-user-static)")
elseif(EXISTS /usr/lib/${GAME_CROSS_TRIPLE}/libc.so.6)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GAME_QEMU_AARCH64})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GAME_QEMU_AARCH64} -L /usr/${GAME_CROSS_TRIPLE})
endif()

# pkg-config must report the arm64 .pc files only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${GAME_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Programs (compilers, code generators) come from the host; libraries and packages only from
# the arm64 multiarch directories (CMAKE_LIBRARY_ARCHITECTURE keeps the host's out).
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# The browser build (emcmake cmake -DSD_WEB_PREFIX=...; scripts/web.sh): the
# same sources compiled to WebAssembly with Debian's emscripten, against the
# libraries scripts/web_deps.sh built from Debian's source packages. Nothing
# here is used by the desktop build.
if(NOT SD_WEB_PREFIX OR NOT EXISTS ${SD_WEB_PREFIX}/lib/pkgconfig)
  message(FATAL_ERROR "the browser build needs -DSD_WEB_PREFIX=<the folder scripts/web_deps.sh prints>")
endif()

# The libraries are found in the prefix only, never on the host.
list(APPEND CMAKE_FIND_ROOT_PATH ${SD_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${SD_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${SD_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Routines are coroutines, which need wasm tail calls; a thrown error inside
# a routine is caught and logged, so exceptions stay on (wasm's own model,
# which costs less than emulating them). No contraction into fused
# multiply-adds: seeded rounds must replay bit for bit against the desktop.
#
# Only the coroutines' own (mandatory) tail calls, though: this compiler also
# turns ordinary calls into tail calls, and then frees the caller's frame
# while the callee still reads an argument copied into it (a by-value
# std::optional came out as garbage). Its musttail calls stay.
add_compile_options(-mtail-call -fno-optimize-sibling-calls -fwasm-exceptions -ffp-contract=off)
add_link_options(-mtail-call -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB)

# What runs under node (the headless game, the unit tests) reads and writes
# the real files it is given, as the native programs do.
set(SD_WEB_NODE_LINK -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
# Debian's node runs emscripten's output only without its experimental fetch.
find_program(SD_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SD_NODE} --no-experimental-fetch CACHE STRING "" FORCE)

# SDL's audio and event code calls helpers of the runtime that the linker
# does not pull in by itself; the library's build wrote which.
# Its names start with '$', which no generator passes through the shell
# unharmed, so they reach the linker in a response file.
set(SD_WEB_SDL_LINK "")
if(EXISTS ${SD_WEB_PREFIX}/share/sdl2-link-flags.txt)
  configure_file(${SD_WEB_PREFIX}/share/sdl2-link-flags.txt ${CMAKE_BINARY_DIR}/sdl2-link-flags.rsp COPYONLY)
  set(SD_WEB_SDL_LINK "@${CMAKE_BINARY_DIR}/sdl2-link-flags.rsp")
endif()

# The browser's page (web/main.js) creates the module itself, mounts the saves
# folder in IndexedDB before main and talks to it through these names.
set(SD_WEB_PAGE_LINK
  -sMODULARIZE=1 -sEXPORT_NAME=createSplashDerby -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,FS,addRunDependency,removeRunDependency]"
  "-sEXPORTED_FUNCTIONS=[_main,_sd_state,_sd_back,_sd_storage_failed]"
  ${SD_WEB_SDL_LINK})

# Every dependency is a Debian package (see scripts/deps.sh); nothing is fetched.
# Each library gets one interface target named sd_<lib>, so module lists say
# what they use and nothing else.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(sd_glm INTERFACE)
target_include_directories(sd_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(sd_glm INTERFACE GLM_ENABLE_EXPERIMENTAL)

# Rigid-body physics. Debian's build is single precision.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(sd_bullet INTERFACE)
target_link_libraries(sd_bullet INTERFACE PkgConfig::BULLET)

# Navigation mesh: no pkg-config or CMake files ship with the package.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(sd_recast INTERFACE)
target_include_directories(sd_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(sd_recast INTERFACE ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

find_package(nlohmann_json 3 REQUIRED)
add_library(sd_json INTERFACE)
target_link_libraries(sd_json INTERFACE nlohmann_json::nlohmann_json)

# Window, input, drawing and sound devices: only the windowed
# build's libraries link these.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(sd_sdl2 INTERFACE)
target_link_libraries(sd_sdl2 INTERFACE PkgConfig::SDL2)
# The browser's GL is WebGL 2 through the compiler's own GLES3 headers.
add_library(sd_epoxy INTERFACE)
if(NOT EMSCRIPTEN)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  target_link_libraries(sd_epoxy INTERFACE PkgConfig::EPOXY)
endif()

# PNG writing for screenshots (libstb ships the compiled implementation).
find_path(STB_INCLUDE_DIR stb/stb_image_write.h REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(sd_stb INTERFACE)
target_include_directories(sd_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR}/stb)
target_link_libraries(sd_stb INTERFACE ${STB_LIBRARY})

# The immediate-mode library (font atlas, draw lists, layout, windows), headless
# and windowed alike: its GL and SDL back ends are objects of the same static
# library, linked only into a program that calls them.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(sd_imgui INTERFACE)
target_link_libraries(sd_imgui INTERFACE PkgConfig::IMGUI)

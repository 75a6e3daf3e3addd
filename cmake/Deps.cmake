# Every dependency is a Debian package (see scripts/deps.sh); nothing is fetched.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(sd_glm INTERFACE)
target_include_directories(sd_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(sd_glm INTERFACE GLM_ENABLE_EXPERIMENTAL)

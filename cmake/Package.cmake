# `cpack -G DEB` from a release build (scripts/package.sh): a Debian package
# of what `cmake --install` lays out under /usr. The libraries it needs are
# read from the programs by dpkg-shlibdeps, so they follow whatever the game
# links; only the font, loaded by path at run time, is named by hand.
set(SD_PACKAGE_MAINTAINER "Splash Derby developers <developers@splashderby.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# The release is dated by the commit built, or by the build outside a checkout
# (which honours SOURCE_DATE_EPOCH): the metadata, the manual page and the
# package's changelog all carry it.
execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" log -1 --format=%cs%n%cD
                OUTPUT_VARIABLE dates OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(rc EQUAL 0 AND dates MATCHES "^([0-9-]+)\n(.+)$")
  set(SD_RELEASE_DATE ${CMAKE_MATCH_1})
  set(CPACK_SD_RELEASE_STAMP ${CMAKE_MATCH_2})
else()
  string(TIMESTAMP SD_RELEASE_DATE "%Y-%m-%d" UTC)
  string(TIMESTAMP CPACK_SD_RELEASE_STAMP "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()

set(CPACK_PACKAGE_NAME splashderby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Splash Derby developers")
set(CPACK_PACKAGE_CONTACT "${SD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arena game of small cars bumping each other into the sea")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Small cars drive on their own over an island that shrinks while the player
steers one by dragging. Computer-driven cars wander or hunt; a car bumped
into the sea credits its last toucher with the kill. A normal mode won by
the last car on the island, a 60-second arena mode, a garage of 23 cars.
.
The package also holds splashderby-headless, the same game without a window,
for playing rounds by itself on machines without a display.")
# Debian's layout wants the manual pages and the changelog compressed and a
# copyright file; the script does that in the staged tree.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianStaging.cmake)
include(CPack)

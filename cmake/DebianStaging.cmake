# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged tree of the Debian
# package, before it is packed: Debian's layout has the manual pages and the
# changelog compressed (gzip -9n, so the package is the same every time) and
# a changelog whose entry is the package's version; the programs, already
# stripped, lose the compiler's notes as Debian's own packaging strips them.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
set(man "${usr}/share/man/man6")
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")

function(gzip_in_place file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

gzip_in_place("${man}/splashderby.6")
file(REMOVE "${man}/splashderby-headless.6")
file(CREATE_LINK splashderby.6.gz "${man}/splashderby-headless.6.gz" SYMBOLIC)

file(MAKE_DIRECTORY "${doc}")
file(WRITE "${doc}/changelog"
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${CPACK_SD_RELEASE_STAMP}\n")
gzip_in_place("${doc}/changelog")

file(GLOB programs "${usr}/games/*" "${usr}/bin/*")
foreach(program ${programs})
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "strip ${program} failed")
  endif()
endforeach()

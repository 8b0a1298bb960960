# What `cmake --install` and the Debian package put where. The tree is
# relocatable: programs and the library find share/tevila from their own
# folder, and tevila.pc from its own.
# Each program of app/ installs itself to bin/ where it is defined.
install(TARGETS tevila ARCHIVE DESTINATION lib)
install(TARGETS tevila_shared LIBRARY DESTINATION lib)
install(FILES ${CMAKE_SOURCE_DIR}/include/tevila/tevila.h DESTINATION include/tevila)
install(DIRECTORY ${TEVILA_DATA_ROOT}/ DESTINATION share/tevila)
configure_file(${CMAKE_SOURCE_DIR}/cmake/tevila.pc.in ${CMAKE_BINARY_DIR}/tevila.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tevila.pc DESTINATION lib/pkgconfig)
file(GLOB TEVILA_MAN CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
install(FILES ${TEVILA_MAN} DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/examples/ola.cpp DESTINATION share/doc/tevila/examples)

set(CPACK_PACKAGE_NAME tevila)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "talking console for Brazilian Portuguese speakers")
set(CPACK_PACKAGE_DESCRIPTION "A speech-enabled text console for blind and low-vision users,\
 its recorded-syllable voice, and the talking directory test.")
set(CPACK_PACKAGE_CONTACT "Tevila <tevila@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# Run-time libraries of Debian 12 the programs link or load.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libfontconfig1, fonts-dejavu-core, libespeak-ng1, libspeechd2")
# Shared-library triggers (ldconfig) and the shlibs file for libtevila.so.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR DEB)
include(CPack)

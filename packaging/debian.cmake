# The Debian package vorlith_<version>_amd64.deb, made by CPack from the install rules:
#   cpack -G DEB --config build/CPackConfig.cmake -B build     (./build.sh package does this)
# Its dependencies are computed by dpkg-shlibdeps from the libraries the programs load.
set(CPACK_PACKAGE_NAME vorlith)
set(CPACK_PACKAGE_VENDOR "The Vorlith developers")
set(CPACK_PACKAGE_CONTACT ${VORLITH_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut a large file into numbered parts and join them again")
set(CPACK_PACKAGE_DESCRIPTION
    "Vorlith cuts one large file into numbered part files of a chosen size, so\n"
    "that the parts fit on removable media or through channels that limit the\n"
    "size of a file, and joins such a set of parts back into one file equal to\n"
    "the original, byte for byte. The parts carry nothing but the input's bytes:\n"
    "no header, no count, no checksum.\n"
    "\n"
    "The package holds the windowed program vorlith (Qt 6), the command-line\n"
    "program vorlith-cli for scripts and machines without a display, and the\n"
    "user guide.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

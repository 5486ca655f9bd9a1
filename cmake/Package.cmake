# The Debian package, made from the same install rules: cpack -G DEB in the
# build folder. Its dependencies are the run-time packages the suite is
# tested with (scripts/runtime-packages).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varneta-imaging)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varneta")
set(CPACK_PACKAGE_CONTACT "Varneta imaging suite <imaging@varneta.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop programs for photographs and other images")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Eighteen small image programs with a Czech user interface: a photo viewer,
a full-screen slideshow with a file-manager command that starts it, a photo
screen saver, an EXIF viewer and text-tag editor, a copyright stamper, image
file properties, a codec list, histograms, pixel edits, transparency and
colour samples, display and interpolation modes, saving and JPEG quality
series, drawing samples and a notification-area screen control.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Directories the package shares with others belong to root, mode 755.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/runtime-packages runtime_lines)
set(depends)
foreach(line IN LISTS runtime_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line)
    list(APPEND depends ${line})
  endif()
endforeach()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The C and C++ run time and the versions the binaries were linked against,
# as dpkg-shlibdeps reads them from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# What Debian asks of every package: its copyright and its changelog.
set(doc_dir share/doc/${CPACK_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/desktop/debian/copyright DESTINATION ${doc_dir})
# A native package: its one changelog is changelog.gz.
set(changelog ${PROJECT_BINARY_DIR}/desktop/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/desktop/debian/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/desktop/debian/changelog
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc_dir})

include(CPack)

# Removes what the last install put down, as its manifest lists it (under
# DESTDIR when that is set, as for the install), and the private folder once
# it is empty. Files the install did not write stay.
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P desktop/uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "no ${MANIFEST}: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders)
foreach(f IN LISTS files)
  set(f "$ENV{DESTDIR}${f}")
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    file(REMOVE "${f}")
    message(STATUS "Removed: ${f}")
  endif()
  get_filename_component(folder "${f}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()
# Folders that only the suite fills go when they are empty.
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  if(folder MATCHES "/lib/varneta$" AND IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()

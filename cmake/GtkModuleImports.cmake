# cmake -DNM=nm -DMODULE=platform_gtk.so -DLAYER=libplatform.a -DOUT=imports.ld -P GtkModuleImports.cmake
#
# A program links only the parts of the layer it calls itself, but the GTK
# module it may open calls others too (input, icons, text conversion). OUT
# becomes a linker script that names every layer symbol the module leaves
# undefined, so that each program keeps those parts. Written only when its
# text changes, so that programs relink only then.
foreach(var NM MODULE LAYER OUT)
  if(NOT ${var})
    message(FATAL_ERROR "GtkModuleImports.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
execute_process(COMMAND ${NM} -g --defined-only ${LAYER} OUTPUT_VARIABLE defined RESULT_VARIABLE status
                ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LAYER}")
endif()

string(REGEX MATCHALL "[0-9a-f]+ [TDBRVW] [^\n]+" defined "${defined}")
foreach(line IN LISTS defined)
  string(REGEX REPLACE "^[0-9a-f]+ . " "" name "${line}")
  set("layer_has_${name}" 1)
endforeach()

string(REGEX MATCHALL " U [^\n]+" undefined "${undefined}")
set(names)
foreach(line IN LISTS undefined)
  string(REGEX REPLACE "^ U ([^@]+).*" "\\1" name "${line}")
  # The C++ library's own templates come from the C++ library.
  if(name MATCHES "^_Z(N|NK|T[ISV]N?)?St" OR name MATCHES "^_ZN9__gnu_cxx")
    continue()
  endif()
  if(DEFINED "layer_has_${name}")
    list(APPEND names ${name})
  endif()
endforeach()
if(NOT names)
  message(FATAL_ERROR "${MODULE} calls nothing of ${LAYER}: not the module it should be")
endif()
list(SORT names)
list(REMOVE_DUPLICATES names)

set(text "/* Made by the build: the layer's symbols the GTK module calls. */\n")
foreach(name IN LISTS names)
  string(APPEND text "EXTERN(${name})\n")
endforeach()
file(WRITE ${OUT}.new "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)

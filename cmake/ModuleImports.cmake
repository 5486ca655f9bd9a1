# cmake -DNM=nm -DMODULES="a.so|b.so" -DLAYER=libplatform.a -DOUT=imports.ld -P ModuleImports.cmake
#
# A program links only the parts of the layer it calls itself, but a module it
# may open (the GTK backend, a codec) calls others too (input, icons, pixel
# buffers, text conversion). OUT becomes a linker script that names every
# layer symbol the modules leave undefined, so that each program keeps those
# parts. Written only when its text changes, so that programs relink only then.
foreach(var NM MODULES LAYER OUT)
  if(NOT ${var})
    message(FATAL_ERROR "ModuleImports.cmake: ${var} is not set")
  endif()
endforeach()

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

string(REPLACE "|" ";" MODULES "${MODULES}")
set(names)
foreach(module IN LISTS MODULES)
  execute_process(COMMAND ${NM} -D --undefined-only ${module} OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${module}")
  endif()
  string(REGEX MATCHALL " U [^\n]+" undefined "${undefined}")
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
endforeach()
list(SORT names)
list(REMOVE_DUPLICATES names)

set(text "/* Made by the build: the layer's symbols its modules call. */\n")
foreach(name IN LISTS names)
  string(APPEND text "EXTERN(${name})\n")
endforeach()
file(WRITE ${OUT}.new "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)

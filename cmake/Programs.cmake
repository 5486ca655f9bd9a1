# platform_add_program(NAME SOURCES src... [EMBED file...] [LIBS lib...])
# An executable of the suite: the program's sources and its resource file,
# linked with the frame and the platform layer (which supplies main()).
function(platform_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;EMBED;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS} frame platform platform_main)
  if(P_EMBED)
    platform_embed_files(${name} ${P_EMBED})
  endif()
endfunction()

# platform_add_tests(NAME SOURCES src... [LIBS lib...] [COST SECONDS]): a
# GoogleTest binary registered with CTest; COST makes a parallel run start
# its tests early (a binary with a slow test).
function(platform_add_tests name)
  cmake_parse_arguments(P "" "COST" "SOURCES;LIBS;EMBED" ${ARGN})
  if(NOT P_COST)
    set(P_COST 0)
  endif()
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS} platform GTest::gtest GTest::gtest_main GTest::gmock)
  if(P_EMBED)
    platform_embed_files(${name} ${P_EMBED})
  endif()
  # Tests find the trees through these definitions (an ENVIRONMENT list would
  # be split apart by gtest_discover_tests).
  target_compile_definitions(${name} PRIVATE PLATFORM_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             PLATFORM_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "PLATFORM_BACKEND=headless" COST ${P_COST})
endfunction()

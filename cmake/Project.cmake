# Helpers shared by every folder of the project.

# mb_library(NAME <target> [DEPS <targets>...])
# A static library made of every .cpp in the calling folder (backend subfolders are
# added by the folder itself). Our own code builds with warnings as errors.
function(mb_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    # GCC 12 reports string concatenations inlined from libstdc++ as overlapping copies
    # (a known false positive of -Wrestrict at -O2); it says nothing about our code.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

function(mb_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  mb_warnings(${name})
endfunction()

# mb_test(NAME <target> DEPS <targets>...): a GoogleTest binary of every .cpp in the
# calling folder, registered with CTest test by test.
function(mb_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_SOURCES)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)  # support/ helpers
  target_compile_definitions(${name} PRIVATE
    MB_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MB_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    MB_BINARY_DIR="${PROJECT_BINARY_DIR}")
  mb_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# mb_add_subfolders(): add every direct subfolder of the calling folder that has a
# CMakeLists.txt (tools/<tool>/, tests/tools/<tool>/, tests/gameflow/<part>/).
function(mb_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS entries)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Helpers shared by every folder of the project.

# The install layout (bin/, share/, …) every folder's install rules use.
include(GNUInstallDirs)

# mb_library(NAME <target> [DEPS <targets>...])
# A static library made of every .cpp in the calling folder (backend subfolders are
# libraries of their own, see mb_add_backends). Our own code builds with warnings as errors.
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

# mb_seam(<target> [DEPS <targets>...]): the interface library of a seam folder: its own
# .cpp files (none for a seam that is headers only) and nothing of any backend. The
# backends of the seam are added with mb_add_backends(); which of them a run uses is
# chosen by the composition points (src/platform/host for the quiet defaults, app/ for
# the program), never by the seam.
function(mb_seam name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    mb_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# mb_add_backends(): every backend subfolder of a seam (platform/<seam>/<backend>/ with a
# CMakeLists.txt) is its own library, mb_<seam>_<backend>, linking the seam. A folder
# named in MB_SKIP_DIRS stays out.
function(mb_add_backends)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS entries)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt AND NOT rel IN_LIST MB_SKIP_DIRS)
      add_subdirectory(${dir})
    endif()
  endforeach()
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

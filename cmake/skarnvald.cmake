# Folder conventions shared by every library of the project.
#   foo.cpp                    -> the folder's library
#   foo_test.cpp               -> <lib>_test        (CTest label "unit")
#   foo_net_test.cpp           -> <lib>_net_test    (label "net": real sockets on loopback)
#   foo_integration_test.cpp   -> <lib>_integration_test (label "integration")
#   foo_interop_test.cpp       -> <lib>_interop_test (label "interop": third-party servers on loopback)
# Sources are globbed (recursively, subfolders included) so new files need no CMake edit.

set(SKV_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# CI builds the project's own code with warnings as errors.
option(SKV_WERROR "Treat warnings in the project's own code as errors" OFF)
if(SKV_WERROR)
  # g++ 12 reports maybe-uninitialized inside the standard library's templates under the
  # sanitizers (std::regex, std::function): warned about, not failed on.
  list(APPEND SKV_WARNINGS -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND SKV_WARNINGS -Wno-error=maybe-uninitialized)  # clang (the fuzzing build) has no such warning
  endif()
endif()

function(skv_collect_sources dir excluded out_lib out_unit out_net out_integ out_interop)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${dir}/*.cpp")
  # sub-folders that are libraries of their own
  foreach(ex IN LISTS excluded)
    list(FILTER all EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  set(lib "")
  set(unit "")
  set(net "")
  set(integ "")
  set(interop "")
  foreach(f IN LISTS all)
    get_filename_component(name "${f}" NAME)
    if(name MATCHES "_integration_test\\.cpp$")
      list(APPEND integ "${f}")
    elseif(name MATCHES "_interop_test\\.cpp$")
      list(APPEND interop "${f}")
    elseif(name MATCHES "_net_test\\.cpp$")
      list(APPEND net "${f}")
    elseif(name MATCHES "_test\\.cpp$")
      list(APPEND unit "${f}")
    elseif(name MATCHES "_main\\.cpp$")
      # program entry points are added by their own CMakeLists
    else()
      list(APPEND lib "${f}")
    endif()
  endforeach()
  set(${out_lib} "${lib}" PARENT_SCOPE)
  set(${out_unit} "${unit}" PARENT_SCOPE)
  set(${out_net} "${net}" PARENT_SCOPE)
  set(${out_integ} "${integ}" PARENT_SCOPE)
  set(${out_interop} "${interop}" PARENT_SCOPE)
endfunction()

# skv_add_tests(<target> <label> <sources...> LINKS <libs...>)
function(skv_add_tests target label)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT SKV_BUILD_TESTS OR NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} skv_test_support GTest::gmock GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${SKV_WARNINGS})
  # Where the test finds its trees when it runs outside CTest (engine/testing/test_paths.h).
  target_compile_definitions(${target} PRIVATE SKV_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               SKV_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # NO_PRETTY_VALUES: the name generators give the names; a printed parameter value would
  # only be appended as bytes.
  gtest_discover_tests(${target} NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS ${label}
               ENVIRONMENT "SKV_SOURCE_DIR=${CMAKE_SOURCE_DIR};SKV_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# skv_folder_library(<name> <dir> LINKS <public libs...> TEST_LINKS <extra test libs...>
#                    EXCLUDE <sub-folders that are libraries of their own>)
function(skv_folder_library name dir)
  cmake_parse_arguments(ARG "" "" "LINKS;TEST_LINKS;EXCLUDE" ${ARGN})
  skv_collect_sources("${dir}" "${ARG_EXCLUDE}" lib unit net integ interop)
  if(NOT lib)
    # an empty folder still gives a target so others can link it
    set(lib "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${lib})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_compile_options(${name} PRIVATE ${SKV_WARNINGS})
  skv_add_tests(${name}_test unit SOURCES ${unit} LINKS ${name} ${ARG_TEST_LINKS})
  skv_add_tests(${name}_net_test net SOURCES ${net} LINKS ${name} ${ARG_TEST_LINKS})
  skv_add_tests(${name}_integration_test integration SOURCES ${integ} LINKS ${name} ${ARG_TEST_LINKS})
  skv_add_tests(${name}_interop_test interop SOURCES ${interop} LINKS ${name} ${ARG_TEST_LINKS})
endfunction()

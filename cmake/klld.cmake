# klld_library(NAME DEPS...): a static library from every .cpp of the calling folder.
function(klld_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# klld_test(NAME [DB] LIBS...): a GoogleTest binary from every .cpp of the calling folder.
# With DB the binary is registered twice: on SQLite and on PostgreSQL (KLLD_TEST_ENGINE=pg;
# the tests skip themselves there when KLLD_TEST_PG names no server).
function(klld_test name)
  cmake_parse_arguments(T "DB" "" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock Threads::Threads)
  if(T_DB)
    add_test(NAME ${name}_sqlite COMMAND ${name})
    set_tests_properties(${name}_sqlite PROPERTIES ENVIRONMENT "KLLD_TEST_ENGINE=sqlite" TIMEOUT 600)
    add_test(NAME ${name}_pg COMMAND ${name})
    # Without a server every database test skips itself with this reason: CTest then reports
    # the binary as skipped, not as passed.
    set_tests_properties(${name}_pg PROPERTIES ENVIRONMENT "KLLD_TEST_ENGINE=pg" TIMEOUT 600
                         SKIP_REGULAR_EXPRESSION "KLLD_TEST_PG no nombra un servidor PostgreSQL")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  endif()
  # Runs write their files beside the binary, not into the user's data folder.
  foreach(t ${name} ${name}_sqlite ${name}_pg)
    if(TEST ${t})
      set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT "KLLD_OUTPUT=${CMAKE_CURRENT_BINARY_DIR}")
    endif()
  endforeach()
endfunction()

# klld_subdirs(): adds every subfolder that has a CMakeLists.txt, so new folders need no edit here.
macro(klld_subdirs)
  file(GLOB _children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

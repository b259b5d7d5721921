# Every folder's library is the set of .cpp files it holds: adding a file needs
# no edit here, which keeps parallel work on separate folders free of conflicts.
#
# tv_library(NAME DIR <dir> [RECURSE] [QT] [DEPS ...])
#   DIR      folder (relative to the current source dir) whose .cpp files form the library
#   RECURSE  also take the .cpp files of sub-folders
#   QT       the library uses Qt Widgets/PrintSupport (engine libraries must not)
# A folder without sources yields an INTERFACE library so dependants still link.
function(tv_library name)
  cmake_parse_arguments(A "RECURSE;QT" "DIR" "DEPS;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR})
  if(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    if(A_QT)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
      target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    if(A_QT)
      target_link_libraries(${name} INTERFACE Qt6::Widgets Qt6::PrintSupport)
    endif()
  endif()
endfunction()

# tv_test(NAME DIR <dir> [QT] [DEPS ...]): one GoogleTest program per test folder.
# QT programs get a main that owns a QApplication (offscreen in CI).
function(tv_test name)
  cmake_parse_arguments(A "QT" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${A_DEPS} tv_test_qt_main GTest::gtest GTest::gmock Qt6::Widgets)
  else()
    target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest_main GTest::gmock)
  endif()
  # Every test runs under a time limit, given or not on CTest's command line:
  # one that hangs fails instead of holding the run.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

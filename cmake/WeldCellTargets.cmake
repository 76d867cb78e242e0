# Helpers shared by every library, test and benchmark of the project.

set(WELDCELL_WARNINGS -Wall -Wextra)
set(WELDCELL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/WeldCell)
set(WELDCELL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/WeldCell)
set(WELDCELL_TEST_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_init_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")

# weldcell_library(<name> SOURCES ... [PUBLIC ...] [PRIVATE ...] HEADERS <dir> ...)
# A shared library of the system: headers are included as "<dir>/<file>.h"
# from the source root, and installed under include/WeldCell/<dir>.
function(weldcell_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE;HEADERS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  add_library(WeldCell::${name} ALIAS ${name})
  target_compile_options(${name} PRIVATE ${WELDCELL_WARNINGS})
  target_include_directories(${name} PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
      $<INSTALL_INTERFACE:${WELDCELL_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  install(TARGETS ${name} EXPORT WeldCellTargets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(dir ${ARG_HEADERS})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/
        DESTINATION ${WELDCELL_INSTALL_INCLUDEDIR}/${dir}
        FILES_MATCHING PATTERN "*.h")
  endforeach()
endfunction()

# weldcell_test(<name> SOURCES ... LIBS ...): a GoogleTest executable whose
# tests ctest runs one by one.
function(weldcell_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${WELDCELL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "${WELDCELL_TEST_ENV}" TIMEOUT 600)
endfunction()

# weldcell_bench(<name> SOURCES ... LIBS ...): a Google Benchmark executable.
function(weldcell_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${WELDCELL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

function(weldcell_install_package)
  include(CMakePackageConfigHelpers)
  install(EXPORT WeldCellTargets NAMESPACE WeldCell:: DESTINATION ${WELDCELL_INSTALL_CMAKEDIR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/WeldCellConfig.cmake.in
      ${PROJECT_BINARY_DIR}/WeldCellConfig.cmake
      INSTALL_DESTINATION ${WELDCELL_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/WeldCellConfigVersion.cmake
      COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/WeldCellConfig.cmake ${PROJECT_BINARY_DIR}/WeldCellConfigVersion.cmake
      ${PROJECT_SOURCE_DIR}/cmake/WeldCellOcct.cmake
      DESTINATION ${WELDCELL_INSTALL_CMAKEDIR})
endfunction()

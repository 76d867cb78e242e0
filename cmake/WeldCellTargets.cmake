# Helpers shared by every library, test and benchmark of the project.

set(WELDCELL_WARNINGS -Wall -Wextra)
set(WELDCELL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/WeldCell)
set(WELDCELL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/WeldCell)
set(WELDCELL_TEST_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_init_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")

# weldcell_library(<name> SOURCES ... [PUBLIC ...] [PRIVATE ...]
#                  PUBLIC_HEADERS <paths from the source root> ... [HIDDEN])
# A shared library of the system.
# - Headers are included as "<folder>/<file>.h". The library and whoever
#   links it see only the folders of this library (those of its sources and
#   public headers), staged under <build>/include/<name>; so a library cannot
#   include a folder of a library it does not link.
# - Only PUBLIC_HEADERS are installed, under include/WeldCell/<path>; every
#   other header of the folders stays inside the build.
# - HIDDEN: symbols are hidden unless the code marks them for export. The
#   same sources also build <name>_internal, a library that shows every
#   symbol, for the tests and benchmarks that reach inside (not installed).
function(weldcell_library name)
  cmake_parse_arguments(ARG "HIDDEN" "" "SOURCES;PUBLIC;PRIVATE;PUBLIC_HEADERS" ${ARGN})
  set(paths ${ARG_PUBLIC_HEADERS})
  foreach(source ${ARG_SOURCES})
    get_filename_component(source ${source} ABSOLUTE ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
    list(APPEND paths ${source})
  endforeach()
  set(folders)
  foreach(path ${paths})
    string(REGEX REPLACE "/.*" "" folder ${path})
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(stage ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${stage})
  foreach(folder ${folders})
    if(NOT EXISTS ${stage}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${stage}/${folder} SYMBOLIC)
    endif()
  endforeach()

  add_library(${name} SHARED ${ARG_SOURCES})
  set(targets ${name})
  if(ARG_HIDDEN)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    # The same sources with every symbol shown, for the tests and benchmarks.
    # A shared library, as the installed one is, so that its globals are set
    # up before those of the programs that link it.
    add_library(${name}_internal SHARED ${ARG_SOURCES})
    list(APPEND targets ${name}_internal)
  endif()
  add_library(WeldCell::${name} ALIAS ${name})
  foreach(target ${targets})
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${stage}>
        $<INSTALL_INTERFACE:${WELDCELL_INSTALL_INCLUDEDIR}>)
    target_compile_options(${target} PRIVATE ${WELDCELL_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  endforeach()
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  install(TARGETS ${name} EXPORT WeldCellTargets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(header ${ARG_PUBLIC_HEADERS})
    get_filename_component(dir ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${WELDCELL_INSTALL_INCLUDEDIR}/${dir})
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
      TEST_LIST ${name}_TESTS
      PROPERTIES TIMEOUT 600)
  # gtest_discover_tests flattens list-valued properties, so that ENVIRONMENT
  # would keep its first entry only. ctest sets it here instead, after
  # reading the discovered tests (this file is included after theirs).
  set(environment ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment}
      "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${WELDCELL_TEST_ENV}]==])\n"
      "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
endfunction()

# weldcell_bench(<name> SOURCES ... LIBS ...): a Google Benchmark executable.
function(weldcell_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${WELDCELL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# weldcell_tests_in_dir(<libs>...) / weldcell_benches_in_dir(<libs>...): one
# executable per *_test.cpp / *_bench.cpp of the calling folder, linking
# <libs>, named after its path below tests/ or bench/
# (tests/shapes/TViewShape_test.cpp -> shapes_TViewShape_test), so that each
# file builds and runs on its own.
function(weldcell_tests_in_dir)
  weldcell_each_source(test ${ARGN})
endfunction()

function(weldcell_benches_in_dir)
  weldcell_each_source(bench ${ARGN})
endfunction()

function(weldcell_each_source kind)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]+/(.*)$" folder ${folder})
  string(REPLACE "/" "_" prefix "${CMAKE_MATCH_1}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_${kind}.cpp)
  foreach(src ${sources})
    get_filename_component(stem ${src} NAME_WE)
    cmake_language(CALL weldcell_${kind} ${prefix}_${stem} SOURCES ${src} LIBS ${ARGN})
  endforeach()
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

# Helpers shared by every folder's CMakeLists.txt.

# Library paths inside the build tree are written relative to $ORIGIN, so
# the staged folder, its programs and its part libraries run wherever the
# folder is copied; nothing points back into the build folder.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# A shared platform library, staged beside the program.
function(zek_platform_library target)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${ZEK_STAGE_DIR}
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
endfunction()

# A part library: staged as dll/<name>.so, exporting only what its version
# script names, finding the platform libraries one folder up.
function(zek_part_library target output_name)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${output_name}
    LIBRARY_OUTPUT_DIRECTORY ${ZEK_PART_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN/../"
    INSTALL_RPATH "$ORIGIN/../")
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/sdk/part_exports.map ${ZEK_MODULE_NO_UNDEFINED})
endfunction()

# A GoogleTest program, registered with CTest. LABELS go after the sources.
function(zek_test target)
  cmake_parse_arguments(ZT "" "" "LABELS;LIBS" ${ARGN})
  # A fuzzing build leaves the tests out of its targets (but keeps them
  # defined, for the folders that add to them).
  if(ZEK_FUZZ)
    add_executable(${target} EXCLUDE_FROM_ALL ${ZT_UNPARSED_ARGUMENTS})
  else()
    add_executable(${target} ${ZT_UNPARSED_ARGUMENTS})
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main ${ZT_LIBS})
  # Test code is compiled for speed of building: the code under test keeps
  # the build's own optimisation in its libraries.
  target_compile_options(${target} PRIVATE -O1 -g0)
  target_compile_definitions(${target} PRIVATE
    ZEK_SHARED_DIR="${ZEK_SHARED_DIR}" ZEK_STAGE_DIR="${ZEK_STAGE_DIR}"
    ZEK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(NOT ZEK_FUZZ)
    gtest_discover_tests(${target} PROPERTIES LABELS "${ZT_LABELS}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# One library per system folder, from the .cpp files directly in it, linked to
# the libraries below it. A folder without sources yet is an interface library,
# so that folders above it link the same way. Tests are the folder's
# tests/*_test.cpp, one program per folder.
function(zek_folder_library target)
  cmake_parse_arguments(ZF "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ZF_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ZF_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ZF_DEPS})
  endif()
endfunction()

function(zek_folder_tests target)
  cmake_parse_arguments(ZF "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(tests)
    zek_test(${target} ${tests} LIBS ${ZF_LIBS} LABELS ${ZF_LABELS})
  endif()
endfunction()

# A benchmark program, built only by the `bench` target.
function(zek_bench target)
  cmake_parse_arguments(ZB "" "" "LIBS" ${ARGN})
  add_executable(${target} EXCLUDE_FROM_ALL ${ZB_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${ZB_LIBS})
  add_dependencies(bench ${target})
endfunction()

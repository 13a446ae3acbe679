# Helpers shared by every folder's CMakeLists.txt.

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
    BUILD_RPATH "$ORIGIN/.."
    INSTALL_RPATH "$ORIGIN/..")
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/sdk/part_exports.map -Wl,--no-undefined)
endfunction()

# A GoogleTest program, registered with CTest. LABELS go after the sources.
function(zek_test target)
  cmake_parse_arguments(ZT "" "" "LABELS;LIBS" ${ARGN})
  add_executable(${target} ${ZT_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main ${ZT_LIBS})
  target_compile_definitions(${target} PRIVATE
    ZEK_SHARED_DIR="${ZEK_SHARED_DIR}" ZEK_STAGE_DIR="${ZEK_STAGE_DIR}"
    ZEK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${target} PROPERTIES LABELS "${ZT_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Instrumented builds.
#
# ZEK_SANITIZE: AddressSanitizer (leak checks included) and
# UndefinedBehaviorSanitizer over everything built; with clang also the
# float-to-integer conversions out of range, which GCC's sanitizer leaves out.
# Any finding ends the program.
#
# ZEK_FUZZ (clang only): the same sanitizers plus libFuzzer's coverage
# instrumentation on every library; each fuzz target links the fuzzer itself.
if(ZEK_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZEK_FUZZ needs clang (CXX=clang++ CC=clang)")
endif()
set(zek_sanitizers address,undefined)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(zek_sanitizers ${zek_sanitizers},float-cast-overflow)
endif()
if(ZEK_SANITIZE OR ZEK_FUZZ)
  add_compile_options(-fsanitize=${zek_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${zek_sanitizers})
endif()
if(ZEK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# A sanitizer build carries its options and leak suppressions in every
# program, so that they hold however a program is started (tests that run
# the program with an emptied environment included).
if(ZEK_SANITIZE)
  file(READ ${CMAKE_SOURCE_DIR}/scripts/lsan-suppressions.txt zek_lsan_suppressions)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp.in
                 ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/lsan-suppressions.txt)
  add_library(zek_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/SanitizerDefaults.cpp)
  link_libraries(zek_sanitizer_defaults)
endif()

# Loadable modules link with this: nothing of theirs may stay undefined.
# clang's sanitizer runtime lives in the program, where a module finds it at
# load time, so instrumented clang builds leave the check out.
set(ZEK_MODULE_NO_UNDEFINED -Wl,--no-undefined)
if((ZEK_SANITIZE OR ZEK_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(ZEK_MODULE_NO_UNDEFINED)
endif()

# A fuzz target: zek_fuzz_target(NAME source.cpp... LIBS lib... INCLUDES dir...
# SEEDS folder...). Its seeds are seeds/<NAME without _fuzz> beside its
# CMakeLists.txt (where there is one), and the SEEDS folders (from the root). A fuzzing build links
# it with libFuzzer into the `fuzz` target and lists its seed folders in
# fuzzers/<NAME>.seeds for scripts/fuzz; every other build links it with a
# main that runs it once on each seed, as a test.
function(zek_fuzz_target target)
  cmake_parse_arguments(ZF "" "" "LIBS;INCLUDES;SEEDS" ${ARGN})
  string(REGEX REPLACE "_fuzz$" "" short ${target})
  set(seeds)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${short})
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${short})
  endif()
  foreach(extra IN LISTS ZF_SEEDS)
    list(APPEND seeds ${CMAKE_SOURCE_DIR}/${extra})
  endforeach()
  if(ZEK_FUZZ)
    add_executable(${target} EXCLUDE_FROM_ALL ${ZF_UNPARSED_ARGUMENTS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    list(JOIN seeds "\n" seed_lines)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzzers/${target}.seeds "${seed_lines}\n")
    add_dependencies(fuzz ${target})
  else()
    add_executable(${target} ${ZF_UNPARSED_ARGUMENTS} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME fuzz_seeds.${short} COMMAND ${target} ${seeds})
    set_tests_properties(fuzz_seeds.${short} PROPERTIES LABELS fuzz)
  endif()
  target_link_libraries(${target} PRIVATE ${ZF_LIBS})
  target_include_directories(${target} PRIVATE ${ZF_INCLUDES})
endfunction()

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

# A libFuzzer target of the `fuzz` target:
#   zek_fuzz_target(NAME source.cpp... LIBS lib... INCLUDES dir...)
function(zek_fuzz_target target)
  cmake_parse_arguments(ZF "" "" "LIBS;INCLUDES" ${ARGN})
  add_executable(${target} EXCLUDE_FROM_ALL ${ZF_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${ZF_LIBS})
  target_include_directories(${target} PRIVATE ${ZF_INCLUDES})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers
    BUILD_RPATH ${ZEK_STAGE_DIR})
  add_dependencies(fuzz ${target})
endfunction()

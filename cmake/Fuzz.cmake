# libFuzzer programs: one per fuzz/<name>.cpp, named fuzz_<name>, over the game and platform
# libraries (built with the fuzzer's coverage by VANTOR_FUZZ); `vantor_fuzz` builds them all.
# scripts/fuzz builds this flavour and runs them.
file(GLOB VANTOR_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
file(GLOB VANTOR_FUZZ_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/support/*.cpp)
add_library(vantor_fuzz_support OBJECT ${VANTOR_FUZZ_SUPPORT})
target_include_directories(vantor_fuzz_support PUBLIC ${CMAKE_SOURCE_DIR}/fuzz)
target_link_libraries(vantor_fuzz_support PUBLIC vantor_platform)

add_custom_target(vantor_fuzz)
foreach(source ${VANTOR_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE vantor_fuzz_support vantor_game vantor_platform)
  target_include_directories(fuzz_${name} BEFORE PRIVATE ${VANTOR_PLATFORM_ONLY_GUARDS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(vantor_fuzz fuzz_${name})
endforeach()
# The command line's parser (and the check of the objects it names) is the one piece of the app a
# fuzz program needs.
target_sources(fuzz_launch_options PRIVATE ${CMAKE_SOURCE_DIR}/src/app/launch_options.cpp
                                           ${CMAKE_SOURCE_DIR}/src/app/tap_paths.cpp)
target_link_libraries(fuzz_launch_options PRIVATE CLI11::CLI11)
target_compile_definitions(fuzz_launch_options PRIVATE VANTOR_VERSION="${PROJECT_VERSION}")

# One test program per folder under tests/ (tests/platform/<area>/ each get their own). The
# platform's and the window's programs may also reach the libraries behind the platform layer (a
# raw database to damage, an image decoder for screenshots).
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
include(GoogleTest)
# The tests' shared support (allocation counter, fixtures, the resource check) is built once.
file(GLOB_RECURSE support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(vantor_test_support OBJECT ${support_sources})
target_include_directories(vantor_test_support PUBLIC tests)
target_link_libraries(vantor_test_support PUBLIC vantor_platform GTest::gtest)
# Window tests run on a private virtual display (scripts/with-display), one at a time, since each
# starts its own X server; the other tests run beside them.
function(vantor_add_window_test_dir name dir)
  vantor_add_test_dir(${name} ${dir} WINDOW)
endfunction()

function(vantor_add_test_dir name dir)
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE vantor_test_support vantor_app vantor_game vantor_platform GTest::gtest
                        GTest::gtest_main GTest::gmock Threads::Threads)
  # Test code itself is built at -O0 (in Release and in the sanitizer build): it compiles in 60 % of
  # the time -O2 takes, and about half that of -O1 under the sanitizers, while the game's code under
  # test keeps its own optimisation.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O0>)
  if(name MATCHES "^test_platform_" OR ARGV2 STREQUAL "WINDOW")
    target_link_libraries(${name} PRIVATE vantor_platform_deps)
  endif()
  # The programs find the resources beside themselves, from whatever folder they run in. Case names
  # only, without the printed parameter values, so the names stay the same between builds.
  # The exhaustive hardening runs carry the label "hardening": scripts/hardening runs them in full.
  if(ARGV2 STREQUAL "WINDOW")
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/with-display)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES RESOURCE_LOCK display)
  elseif(name STREQUAL "test_platform_hardening")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES LABELS hardening)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
  endif()
  add_dependencies(${name} vantor)
endfunction()

file(GLOB platform_test_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/platform/*)
foreach(dir ${platform_test_dirs})
  if(IS_DIRECTORY ${dir})
    get_filename_component(area ${dir} NAME)
    vantor_add_test_dir(test_platform_${area} ${dir})
  endif()
endforeach()
file(GLOB game_test_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${game_test_dirs})
  get_filename_component(area ${dir} NAME)
  if(IS_DIRECTORY ${dir} AND area STREQUAL "window")
    vantor_add_window_test_dir(test_${area} ${dir})
  elseif(IS_DIRECTORY ${dir} AND NOT area STREQUAL "platform" AND NOT area STREQUAL "support")
    vantor_add_test_dir(test_${area} ${dir})
  endif()
endforeach()
# The lab's tests that need outside programs (headless Chromium, a Slurm cluster) are scripts; each
# says why and exits 77 (skipped) where its program is missing.
file(GLOB lab_script_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/lab/*.sh)
foreach(script ${lab_script_tests})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME LabScripts.${name} COMMAND bash ${script} $<TARGET_FILE:vantor>)
  set_tests_properties(LabScripts.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()

# The include-order check of the folders (scripts/check-layers), on small planted trees.
add_test(NAME CheckLayersOnPlantedTrees
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/check_layers_test.sh ${CMAKE_SOURCE_DIR}/scripts/check-layers)

# The install ships the game's data and none of the tests' (cmake/CheckInstall.cmake).
add_test(NAME InstallShipsOnlyTheGamesData
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckInstall.cmake)

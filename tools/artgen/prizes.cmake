# Prize drawings: a preview sheet for reviewing them and a test of their basic promises.
# Included from the art generator's CMakeLists, which provides PkgConfig::CAIRO.

# Contact sheet of all prizes at gallery size and all blanks:
#   cmake --build <dir> --target prize_preview && <dir>/bin/prize_preview sheet.png [closeup1.png closeup2.png]
add_executable(prize_preview ${CMAKE_CURRENT_LIST_DIR}/prize_preview.cpp ${CMAKE_CURRENT_LIST_DIR}/prizes.cpp)
target_link_libraries(prize_preview PRIVATE PkgConfig::CAIRO pea_cli)
target_compile_options(prize_preview PRIVATE ${PEA_WARNINGS})

if(PEA_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  enable_testing()
  add_executable(prizes_test ${CMAKE_CURRENT_LIST_DIR}/prizes_test.cpp ${CMAKE_CURRENT_LIST_DIR}/prizes.cpp)
  target_link_libraries(prizes_test PRIVATE PkgConfig::CAIRO GTest::gtest GTest::gtest_main)
  pea_target(prizes_test)
  gtest_discover_tests(prizes_test DISCOVERY_TIMEOUT 60)
endif()

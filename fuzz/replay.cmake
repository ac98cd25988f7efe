# The fuzz targets in the ordinary build: each fuzz_<name>.cpp linked with a
# small main that feeds it every committed seed of fuzz/corpus/<name>, one test
# per target (Fuzz.Replay.<name>). No libFuzzer and no clang needed; under
# X2Q_SANITIZE the replays run with the sanitizers like the other tests.
set(X2Q_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(x2q_fuzzreplay OBJECT ${X2Q_FUZZ_DIR}/fuzzsupport.cpp ${X2Q_FUZZ_DIR}/replay_main.cpp)
target_include_directories(x2q_fuzzreplay PUBLIC ${X2Q_FUZZ_DIR})
target_link_libraries(x2q_fuzzreplay PUBLIC x2q)

file(GLOB X2Q_REPLAY_SOURCES CONFIGURE_DEPENDS ${X2Q_FUZZ_DIR}/fuzz_*.cpp)
foreach(src ${X2Q_REPLAY_SOURCES})
  get_filename_component(t ${src} NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" name ${t})
  add_executable(replay_${name} ${src})
  target_link_libraries(replay_${name} PRIVATE x2q_fuzzreplay)
  if(name STREQUAL "standins")
    target_link_libraries(replay_${name} PRIVATE suite_common pelvoran_core kortal_core vimbre_core)
    target_include_directories(replay_${name} PRIVATE ${CMAKE_SOURCE_DIR}/suite ${CMAKE_SOURCE_DIR}/suite/kortal)
  endif()
  add_test(NAME Fuzz.Replay.${name} COMMAND replay_${name} ${X2Q_FUZZ_DIR}/corpus/${name})
endforeach()

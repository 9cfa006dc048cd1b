# The driver, a few large test binaries and the benchmarks.

enable_testing()
include(GoogleTest)

set(sanitizer_settings ${PROJECT_SOURCE_DIR}/tests/support/SanitizerSettings.cpp)

corvel_sources(drive_sources tests/drive)
list(REMOVE_ITEM drive_sources ${PROJECT_SOURCE_DIR}/tests/drive/main.cpp)
corvel_library(corvel_drive ${CORVEL_FEATURE_LEVEL} ${drive_sources})
target_include_directories(corvel_drive PUBLIC tests)
target_link_libraries(corvel_drive PUBLIC corvel_game)

corvel_executable(corvel-drive ${CORVEL_FEATURE_LEVEL} tests/drive/main.cpp ${sanitizer_settings})
target_link_libraries(corvel-drive PRIVATE corvel_drive)

# Fixtures that need only the engine; those of the features lie beside their tests.
corvel_sources(support_sources tests/support)
list(REMOVE_ITEM support_sources ${sanitizer_settings})
corvel_library(corvel_test_support ${CORVEL_FEATURE_LEVEL} ${support_sources})
target_include_directories(corvel_test_support PUBLIC tests)
target_link_libraries(corvel_test_support PUBLIC corvel_engine GTest::gmock PkgConfig::httplib)

# The real server in process, for whatever talks to the backend.
corvel_sources(test_server_sources tests/server/support)
corvel_wire_library(corvel_test_server ${test_server_sources})
target_include_directories(corvel_test_server PUBLIC tests)
target_link_libraries(corvel_test_server PUBLIC corvel_server PRIVATE ${server_LINK_LIBRARIES})
target_include_directories(corvel_test_server SYSTEM PRIVATE ${server_INCLUDE_DIRS})

corvel_sources(unclaimed_tests tests)
list(FILTER unclaimed_tests EXCLUDE REGEX "/tests/(drive|support)/")

# A test binary of the files in FOLDERS that no earlier one took. Every test runs in a process of its own.
macro(corvel_tests target)
    cmake_parse_arguments(arg "" "" "FOLDERS;LIBRARIES" ${ARGN})
    corvel_sources(candidates ${arg_FOLDERS})
    set(sources)
    foreach(source IN LISTS candidates)
        if(source IN_LIST unclaimed_tests)
            list(APPEND sources ${source})
        endif()
    endforeach()
    list(REMOVE_ITEM unclaimed_tests ${sources} "")
    corvel_executable(${target} ${CORVEL_FEATURE_LEVEL} ${sources} ${sanitizer_settings})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} corvel_test_support GTest::gmock_main)
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endmacro()

corvel_tests(engine_tests FOLDERS tests/engine)
corvel_tests(online_tests FOLDERS tests/online/lockstep tests/online/simulation LIBRARIES corvel_online)
corvel_tests(backend_tests FOLDERS tests/server tests/backend LIBRARIES corvel_game corvel_test_server)
add_dependencies(backend_tests corvel-server)
# The backend's tests that keep data, once more with the data in PostgreSQL: a cluster of their own, or all skipped
# with the reason when none can be started.
add_test(NAME BackendOnPostgreSQL
         COMMAND backend_tests
                 --gtest_filter=ServerAccounts.*:ServerSocial.*:ServerStorage.*:ServerSyncedStorage.*:ServerHosting.*:KilledWhileWriting.*:SessionsKept.*)
set_tests_properties(BackendOnPostgreSQL PROPERTIES ENVIRONMENT CORVEL_TEST_DATABASE=postgresql TIMEOUT 600
                     SKIP_REGULAR_EXPRESSION "No PostgreSQL for the tests")
# To change a server's database behind its back, as another process would.
target_link_libraries(backend_tests PRIVATE PkgConfig::server)
corvel_tests(journey_tests FOLDERS tests/journeys LIBRARIES corvel_drive $<LINK_ONLY:corvel_test_server>)
corvel_tests(game_tests FOLDERS tests LIBRARIES corvel_drive)

# The real game on a virtual display: clicked with the mouse, alone so that its waits hold under load; and refusing
# to start without a display or OpenGL ES 3.
set(real_window ${PROJECT_SOURCE_DIR}/tests/drive/real-window)
if(CORVEL_SANITIZE)
    # The same allowances for the system libraries that a window loads as the tests have.
    target_sources(corvel PRIVATE ${sanitizer_settings})
endif()
add_test(NAME RealWindow.TakesARealClick COMMAND ${real_window} ${PROJECT_BINARY_DIR} click)
set_tests_properties(RealWindow.TakesARealClick PROPERTIES RUN_SERIAL ON TIMEOUT 300)
add_test(NAME RealWindow.SaysWhyItCannotOpen COMMAND ${real_window} ${PROJECT_BINARY_DIR} refusals)
# Its refused starts wait on the game's own timings, which a machine busy with every other test stretches.
set_tests_properties(RealWindow.SaysWhyItCannotOpen PROPERTIES RUN_SERIAL ON TIMEOUT 300)
# The desktop around it: installed and started from its entry, its notifications on a session bus of the test's, and
# a network namespace without a route out.
add_test(NAME RealWindow.StartsFromItsDesktopEntryAndTakesLinks COMMAND ${real_window} ${PROJECT_BINARY_DIR} desktop)
add_test(NAME RealWindow.ShowsRemindersOnTheSessionBus COMMAND ${real_window} ${PROJECT_BINARY_DIR} notifications)
add_test(NAME RealWindow.NoticesTheNetworkGoingAndComing COMMAND ${real_window} ${PROJECT_BINARY_DIR} offline)
# Installed with one file of its data missing, emptied or garbled.
add_test(NAME RealWindow.NamesADamagedFileAndAsksForAReinstall COMMAND ${real_window} ${PROJECT_BINARY_DIR} damaged)
# Closed under a window manager right after a change of a signed-in player's save, with the server answering and frozen.
add_test(NAME RealWindow.LeavesAtOnceWithItsLastChangeSent COMMAND ${real_window} ${PROJECT_BINARY_DIR} quit)
# Its window destroyed by another program, and its display connection cut, with no close from a window manager.
add_test(NAME RealWindow.EndsWithItsSaveWhenItsWindowIsGone COMMAND ${real_window} ${PROJECT_BINARY_DIR} lost)
# Minimised under a window manager, still asking its server what is new.
add_test(NAME RealWindow.MinimisedStillHearsItsServer COMMAND ${real_window} ${PROJECT_BINARY_DIR} minimised)
set_tests_properties(RealWindow.StartsFromItsDesktopEntryAndTakesLinks RealWindow.ShowsRemindersOnTheSessionBus
                     RealWindow.NamesADamagedFileAndAsksForAReinstall RealWindow.EndsWithItsSaveWhenItsWindowIsGone
                     RealWindow.NoticesTheNetworkGoingAndComing RealWindow.LeavesAtOnceWithItsLastChangeSent
                     RealWindow.MinimisedStillHearsItsServer PROPERTIES RUN_SERIAL ON TIMEOUT 300)

# Installed over an earlier release, which leaves nothing behind that this one no longer ships.
add_test(NAME Install.OverAnEarlierReleaseLeavesOnlyWhatItShips
         COMMAND ${PROJECT_SOURCE_DIR}/tests/install/over-an-earlier-release ${PROJECT_BINARY_DIR})
set_tests_properties(Install.OverAnEarlierReleaseLeavesOnlyWhatItShips PROPERTIES TIMEOUT 300)
# The game's own server, as the launcher starts it, on the same ports from start to start, and on others only if taken.
add_test(NAME Install.TheOwnServerKeepsItsAddress
         COMMAND ${PROJECT_SOURCE_DIR}/tests/install/own-server-address ${PROJECT_BINARY_DIR})
set_tests_properties(Install.TheOwnServerKeepsItsAddress PROPERTIES TIMEOUT 300)
# The game's own server on a full disk: said as a full disk, nothing set aside, the same data served with room again.
add_test(NAME Install.TheOwnServerOnAFullDiskSaysSo
         COMMAND ${PROJECT_SOURCE_DIR}/tests/install/own-server-on-a-full-disk ${PROJECT_BINARY_DIR})
set_tests_properties(Install.TheOwnServerOnAFullDiskSaysSo PROPERTIES TIMEOUT 300)

# A server on one host and two games on another, over TLS alone: as root the hosts are network namespaces.
add_test(NAME TwoHosts.PlayTogetherOverTls COMMAND ${PROJECT_SOURCE_DIR}/tests/network/two-hosts ${PROJECT_BINARY_DIR})
set_tests_properties(TwoHosts.PlayTogetherOverTls PROPERTIES TIMEOUT 600)
add_test(NAME TwoHosts.TheSaveFollowsThePlayer COMMAND ${PROJECT_SOURCE_DIR}/tests/network/two-hosts ${PROJECT_BINARY_DIR}
                                                       cloud)
set_tests_properties(TwoHosts.TheSaveFollowsThePlayer PROPERTIES TIMEOUT 600)
# The host's save on two computers and through damage, then a party of three real games on a real server through a
# kill of the server and of a game, with hostile members beside them and damaged files between its two runs: the short
# form of `tools/soak server`.
add_test(NAME SoakServer.APartyPlaysThroughKillsDamageAndHostileMembers
         COMMAND ${PROJECT_SOURCE_DIR}/tools/soak-server ${PROJECT_BINARY_DIR} --games 3 --matches 1 --runs 2
                 --seed 1 --match-seconds 20 --logs ${PROJECT_BINARY_DIR}/soak/server-short)
set_tests_properties(SoakServer.APartyPlaysThroughKillsDamageAndHostileMembers PROPERTIES TIMEOUT 1800)

corvel_sources(bench_sources bench)
list(FILTER bench_sources EXCLUDE REGEX "/bench/floor/")
corvel_executable(corvel_bench ${CORVEL_FEATURE_LEVEL} ${bench_sources})
target_include_directories(corvel_bench PRIVATE bench)
target_link_libraries(corvel_bench PRIVATE corvel_drive corvel_test_support corvel_test_server benchmark::benchmark_main)
# What the starts are measured against: an empty window that presents one frame.
corvel_executable(corvel_empty_window ${CORVEL_ENGINE_LEVEL} bench/floor/EmptyWindow.cpp)
target_link_libraries(corvel_empty_window PRIVATE corvel_engine)
# The bench starts the server, the driver and the empty window beside itself.
add_dependencies(corvel_bench corvel-server corvel-drive corvel_empty_window)

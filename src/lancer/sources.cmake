# The lancer: steering, aim, flight, hits; built into lancer_game (src/game_core/CMakeLists.txt).
set(LANCER_LANCER_SOURCES
    ${PROJECT_SOURCE_DIR}/src/lancer/arrow_face_detector.cpp
    ${PROJECT_SOURCE_DIR}/src/lancer/player_arrow_controller.cpp
    ${PROJECT_SOURCE_DIR}/src/lancer/player_arrow_aim.cpp
    ${PROJECT_SOURCE_DIR}/src/lancer/player_arrow_flight.cpp
    ${PROJECT_SOURCE_DIR}/src/lancer/player_arrow_hits.cpp
    ${PROJECT_SOURCE_DIR}/src/lancer/player_arrow_ai.cpp
    ${PROJECT_SOURCE_DIR}/src/lancer/player_arrow_multiplier.cpp
    ${PROJECT_SOURCE_DIR}/src/lancer/multiplier.cpp
    ${PROJECT_SOURCE_DIR}/src/lancer/pvp_ai_trigger.cpp)

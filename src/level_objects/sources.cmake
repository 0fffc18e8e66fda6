# Enemies, pickups, hazards, cracks and ambient behaviours; built into lancer_game
# (src/game_core/CMakeLists.txt).
set(LANCER_LEVEL_OBJECTS_SOURCES
    ${PROJECT_SOURCE_DIR}/src/level_objects/crack_controller.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/crack_pooler.cpp)

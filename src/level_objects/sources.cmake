# Enemies, pickups, hazards, cracks and ambient behaviours; built into lancer_game
# (src/game_core/CMakeLists.txt).
set(LANCER_LEVEL_OBJECTS_SOURCES
    ${PROJECT_SOURCE_DIR}/src/level_objects/crack_controller.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/crack_pooler.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/enemy.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/fire_ball.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/head_look_controller.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/material_blender.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/rotation_vibrate.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/scared_eye_effect.cpp)

# Enemies, pickups, hazards, cracks and ambient behaviours; built into lancer_game
# (src/game_core/CMakeLists.txt).
set(LANCER_LEVEL_OBJECTS_SOURCES
    ${PROJECT_SOURCE_DIR}/src/level_objects/activate_destruction.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/aim_lock.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/balloon_controller.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/crack_controller.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/crack_pooler.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/drum_blast.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/electric_effect.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/enemy.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/fan.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/fire_ball.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/fire_effect.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/hazard_reactions.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/head_look_controller.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/ice_ball.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/ice_break.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/ice_lock.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/lancer_break.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/level_event.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/material_blender.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/rotation_vibrate.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/scared_eye_effect.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/tree_trunk.cpp
    ${PROJECT_SOURCE_DIR}/src/level_objects/trigger_by_player.cpp)
# Ambient behaviours.
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/auto_disable_or_destroy.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/bubble_pulse.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/change_rotation.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/emission_blinker.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/mesh_material_changer.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/object_rotation.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/play_on_step_sound.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/scale_and_lift.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/scroll_material_offset.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/scroll_shader_offset.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/spring_anim.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/sprite_color_changer.cpp)
list(APPEND LANCER_LEVEL_OBJECTS_SOURCES ${PROJECT_SOURCE_DIR}/src/level_objects/blue_theme.cpp)

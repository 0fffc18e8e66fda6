# The level flow, sound and camera effects, splash and loading; built into lancer_game
# (src/game_core/CMakeLists.txt).
set(LANCER_PRESENTATION_SOURCES
    ${PROJECT_SOURCE_DIR}/src/presentation/camera_zoom_and_focus.cpp
    ${PROJECT_SOURCE_DIR}/src/presentation/camera_zoom_and_focus_by_position.cpp
    ${PROJECT_SOURCE_DIR}/src/presentation/keep_on_screen.cpp
    ${PROJECT_SOURCE_DIR}/src/presentation/loading_screen_manager.cpp
    ${PROJECT_SOURCE_DIR}/src/presentation/progress_bar.cpp
    ${PROJECT_SOURCE_DIR}/src/presentation/shake_camera.cpp
    ${PROJECT_SOURCE_DIR}/src/presentation/slow_mo_effect.cpp
    ${PROJECT_SOURCE_DIR}/src/presentation/sound_manager.cpp
    ${PROJECT_SOURCE_DIR}/src/presentation/splash.cpp)
list(APPEND LANCER_PRESENTATION_SOURCES ${PROJECT_SOURCE_DIR}/src/presentation/ui_manager.cpp)
list(APPEND LANCER_PRESENTATION_SOURCES ${PROJECT_SOURCE_DIR}/src/presentation/ui_animator.cpp)

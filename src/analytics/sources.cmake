# The analytics sinks and the game event catalogue; built into lancer_framework (src/ads/CMakeLists.txt).
set(LANCER_ANALYTICS_SOURCES
    ${PROJECT_SOURCE_DIR}/src/analytics/analytics_text.cpp
    ${PROJECT_SOURCE_DIR}/src/analytics/app_matrica_events.cpp
    ${PROJECT_SOURCE_DIR}/src/analytics/appmetrica_analytics.cpp
    ${PROJECT_SOURCE_DIR}/src/analytics/adjust_handler.cpp
    ${PROJECT_SOURCE_DIR}/src/analytics/firebase_handler_logging.cpp
    ${PROJECT_SOURCE_DIR}/src/analytics/ga_events.cpp
    ${PROJECT_SOURCE_DIR}/src/analytics/level_time_calculation.cpp
    ${PROJECT_SOURCE_DIR}/src/ads/placements/remote_values_logging.cpp)

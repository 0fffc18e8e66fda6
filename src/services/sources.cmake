set(LANCER_SERVICES_SOURCES
  ${PROJECT_SOURCE_DIR}/src/services/currency_manager.cpp
  ${PROJECT_SOURCE_DIR}/src/services/rate_us_controller.cpp)

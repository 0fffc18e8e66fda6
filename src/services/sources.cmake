set(LANCER_SERVICES_SOURCES
  ${PROJECT_SOURCE_DIR}/src/services/consent_manager.cpp
  ${PROJECT_SOURCE_DIR}/src/services/currency_manager.cpp
  ${PROJECT_SOURCE_DIR}/src/services/gdpr_work.cpp
  ${PROJECT_SOURCE_DIR}/src/services/rate_us_controller.cpp)

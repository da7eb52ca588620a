# The calendar control (Qt), on top of the calendar core.
qw_library(qw_ZelCal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZelCalendar.cpp
  INCLUDE_ROOT ${PROJECT_SOURCE_DIR}/components
  DEPS qw_ZelCal_core qw_common qw_common_core qw_vcl)
qw_install_headers(ZelCal ${CMAKE_CURRENT_LIST_DIR}/ZelCalendar.h)

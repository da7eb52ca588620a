# Installs the pack's libraries and headers with an exported CMake package,
# so that another project can find_package(Quellwerk) and link Quellwerk::<unit>.
include(CMakePackageConfigHelpers)

get_property(_qw_targets GLOBAL PROPERTY QW_EXPORTED_TARGETS)
install(TARGETS ${_qw_targets} EXPORT QuellwerkTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT QuellwerkTargets NAMESPACE Quellwerk::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quellwerk)

configure_package_config_file(cmake/QuellwerkConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QuellwerkConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quellwerk)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QuellwerkConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QuellwerkConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/QuellwerkConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quellwerk)

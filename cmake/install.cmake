# The library, its headers, a CMake package and a pkg-config file. The installed tree may be moved.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vxgeo)
install(TARGETS vxgeo EXPORT vxgeo INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/vxgeo TYPE INCLUDE)
install(EXPORT vxgeo NAMESPACE vxgeo:: FILE vxgeo-config.cmake DESTINATION ${package_dir})
write_basic_package_version_file(vxgeo-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vxgeo-config-version.cmake DESTINATION ${package_dir})

set(prefix_from_pkgconfig ${CMAKE_INSTALL_PREFIX})
cmake_path(RELATIVE_PATH prefix_from_pkgconfig BASE_DIRECTORY ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig)
configure_file(cmake/vxgeo.pc.in vxgeo.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vxgeo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

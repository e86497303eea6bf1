# Read by cpack once for each generator: the ZIP adds its read-me and keeps its folder name, the
# installer has a name of its own.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_INSTALL_CMAKE_PROJECTS}
        ${CPACK_SORAVIN_PORTABLE_PROJECT})
elseif(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_SORAVIN_SETUP_NAME})
endif()

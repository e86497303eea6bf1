# soravin.html from the Linux build: the web page built with Emscripten as a project of its
# own in web/ of this build folder (web/soravin.html), with the icon this build draws, and
# installed with the program; with BUILD_TESTING also the test build of the page and the page's
# tests (ctest --test-dir web). SORAVIN_WEB: AUTO builds it when em++ is installed, ON requires
# it, OFF leaves it out. Sets SORAVIN_WEB_PAGE to the page's path when it is built.
set(SORAVIN_WEB AUTO CACHE STRING "Build soravin.html with Emscripten: AUTO, ON or OFF")
set_property(CACHE SORAVIN_WEB PROPERTY STRINGS AUTO ON OFF)
set(SORAVIN_WEB_PAGE "")

if(NOT SORAVIN_WEB STREQUAL "OFF")
    find_program(SORAVIN_EMXX em++)
    set(emscripten_toolchain "")
    if(SORAVIN_EMXX)
        # em++ lives in Emscripten's own folder (on Debian through a link in /usr/bin).
        file(REAL_PATH ${SORAVIN_EMXX} emxx)
        get_filename_component(emscripten_root ${emxx} DIRECTORY)
        set(emscripten_toolchain ${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
    endif()
    if(EXISTS "${emscripten_toolchain}")
        include(ExternalProject)
        set(SORAVIN_WEB_PAGE ${CMAKE_BINARY_DIR}/web/soravin.html)
        ExternalProject_Add(soravin_web
            SOURCE_DIR ${PROJECT_SOURCE_DIR}
            BINARY_DIR ${CMAKE_BINARY_DIR}/web
            PREFIX ${CMAKE_BINARY_DIR}/web-project
            CMAKE_ARGS
                -DCMAKE_TOOLCHAIN_FILE=${emscripten_toolchain}
                -DCMAKE_BUILD_TYPE=MinSizeRel
                -DBUILD_TESTING=${BUILD_TESTING} # its tests run on the very page installed
                -DSORAVIN_WARNINGS=${SORAVIN_WARNINGS}
                -DSORAVIN_ICON_PNG=${CMAKE_BINARY_DIR}/packaging/icons/soravin-32.png
            # The web build knows its own sources; it is asked every time.
            BUILD_ALWAYS ON
            BUILD_BYPRODUCTS ${SORAVIN_WEB_PAGE}
            INSTALL_COMMAND "")
        # After the icon is drawn (packaging/, which comes later and installs the page).
        add_dependencies(soravin_web soravin_icons)
    elseif(SORAVIN_WEB STREQUAL "ON")
        message(FATAL_ERROR "SORAVIN_WEB is ON, but Emscripten's em++ is not installed "
                            "(Debian: emscripten, scripts/packages/test.txt)")
    else()
        message(STATUS "No Emscripten: soravin.html is left out")
    endif()
endif()

# Compiles each source of the libraries that need no Qt with another compiler, warnings as
# errors, into a scratch folder: cmake -DCOMPILER=... -DSOURCES="a.cpp;b.cpp" -DINCLUDE=src
# -DOUT=folder -P compile_core.cmake
find_program(compiler NAMES ${COMPILER})
if(NOT compiler)
    message(FATAL_ERROR "${COMPILER} is not installed (Debian: g++-mingw-w64-x86-64-posix)")
endif()
file(MAKE_DIRECTORY ${OUT})
foreach(source IN LISTS SOURCES)
    get_filename_component(name ${source} NAME_WE)
    execute_process(
        COMMAND ${compiler} -std=c++20 -Wall -Wextra -Wpedantic -Werror -I${INCLUDE}
                -c ${source} -o ${OUT}/${name}.o
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${source} does not build with ${COMPILER}")
    endif()
    message(STATUS "ok ${source}")
endforeach()

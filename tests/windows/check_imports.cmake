# Fails unless the program imports only Windows' own libraries: linked statically, it needs no
# C++ runtime or compiler DLL beside it.
cmake_minimum_required(VERSION 3.21)
# OLEACC, ole32 and OLEAUT32: Active Accessibility and the COM it runs on.
set(allowed COMCTL32.dll GDI32.dll KERNEL32.dll USER32.dll msvcrt.dll OLEACC.dll ole32.dll
            OLEAUT32.dll)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
if(NOT lines)
    message(FATAL_ERROR "${PROGRAM} imports nothing: not a Windows program?")
endif()
foreach(line IN LISTS lines)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    if(NOT dll IN_LIST allowed)
        message(FATAL_ERROR "${PROGRAM} imports ${dll}")
    endif()
    message(STATUS "imports ${dll}")
endforeach()

# Debian's hardening flags (dpkg-buildflags with hardening=+all on amd64) for every optimised
# build: stack protector, format checks, full RELRO, PIE; fortified libc calls need
# optimisation, so a Debug build goes without them.
option(SORAVIN_HARDENING "Build with the distribution's hardening flags" ON)

if(SORAVIN_HARDENING)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    add_compile_definitions(
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

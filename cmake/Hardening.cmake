# Hardening of the program's targets, as Debian builds its own packages:
# position-independent code and executables, full RELRO with immediate
# binding, the stack protector, and _FORTIFY_SOURCE=2 in optimised builds.
#
# Included from the top-level CMakeLists.txt after velmorade_build_options is
# defined and before any target is created: every target of the project links
# that interface target, so the options below reach the program, the
# libraries linked into it and the tests alike. Nothing is appended to the
# global flag strings.

# Position-independent code everywhere: -fPIC for the libraries, -fPIE for
# the executables' objects, and (policy CMP0083, new since CMake 3.14) -pie
# at their link once check_pie_supported has run. The variable is set in the
# top-level directory before the subdirectories are added, so it becomes the
# POSITION_INDEPENDENT_CODE property of each target created there. (Qt asks
# for -fPIC on the code that uses it, which a PIE takes as well.)
include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE velmorade_pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "The linker cannot make position-independent executables:\n"
        "${velmorade_pie_output}")
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

target_compile_options(velmorade_build_options INTERFACE -fstack-protector-strong)

# Relocations made read-only after start-up, and every symbol bound at load
# time so that the whole GOT can be read-only (-z now).
target_link_options(velmorade_build_options INTERFACE "LINKER:-z,relro,-z,now")

# _FORTIFY_SOURCE works only when the compiler optimises (it warns and does
# nothing at -O0), so it is given to the optimised configurations alone; the
# default build type, RelWithDebInfo, is one of them. A compiler that defines
# it already (some distributions do) is told to forget its own value first,
# so there is no redefinition warning.
#
# Under the sanitizers it is left out: their run-time libraries intercept the
# plain string and memory functions but not most of the __*_chk variants that
# fortification substitutes for them, so those accesses would go unchecked.
if(NOT VELMORADE_SANITIZE)
    target_compile_options(velmorade_build_options INTERFACE
        "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

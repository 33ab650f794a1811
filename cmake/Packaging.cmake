# Install rules. The Debian package is made from them by debian/rules
# (`dpkg-buildpackage`, or `./dev.sh package`), which runs `cmake --install`
# into the package's tree.
#
# `cmake --install` places, under the prefix: the program in games/ (a
# game-master's aid is filed with the games, and Debian keeps their programs
# in /usr/games), its manual page in section 6 (the games' section), its menu
# entry in share/applications/, the D-Bus service that starts it on a
# launcher's request in share/dbus-1/services/, its AppStream metainfo in
# share/metainfo/, its icons in share/icons/hicolor/NxN/apps/ and the
# copyright file (the project's licence and that of the toolkit catalogue the
# program embeds) in share/doc/velmorade/.

include(GNUInstallDirs)

# The reverse-DNS id of the program, all in lower case: the desktop entry,
# the metainfo, the icons and the D-Bus service are named after it, the
# program gives it to QGuiApplication::setDesktopFileName and owns it as its
# well-known name on the session bus.
set(VELMORADE_APP_ID org.example.velmorade)
set(VELMORADE_ICON_SIZES 48 64 128 256)
# The day of the release whose number is PROJECT_VERSION, for the metainfo.
set(VELMORADE_RELEASE_DATE 2026-12-21)

# The program's directory under the prefix.
set(VELMORADE_INSTALL_GAMESDIR games)

# The program exists only with the Qt binding; without it there is nothing to
# install.
if(NOT VELMORADE_BUILD_GUI)
    return()
endif()

set(velmorade_packaging_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${VELMORADE_APP_ID}.metainfo.xml.in
    ${velmorade_packaging_out}/${VELMORADE_APP_ID}.metainfo.xml @ONLY)

# The manual page, written in scdoc's plain-text format and turned into roff
# here. scdoc dates the page from SOURCE_DATE_EPOCH when it is set (as
# dpkg-buildpackage does), so a package build gives the same page each time.
find_program(VELMORADE_SCDOC scdoc REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/packaging/velmorade.6.scd.in
    ${velmorade_packaging_out}/velmorade.6.scd @ONLY)
add_custom_command(OUTPUT ${velmorade_packaging_out}/velmorade.6
    COMMAND sh -c "\"$0\" <\"$1\" >\"$2\"" ${VELMORADE_SCDOC}
        ${velmorade_packaging_out}/velmorade.6.scd ${velmorade_packaging_out}/velmorade.6
    DEPENDS ${velmorade_packaging_out}/velmorade.6.scd
    COMMENT "Writing the manual page velmorade(6)"
    VERBATIM)
add_custom_target(velmorade_man_page ALL DEPENDS ${velmorade_packaging_out}/velmorade.6)

install(TARGETS velmorade RUNTIME DESTINATION ${VELMORADE_INSTALL_GAMESDIR})
install(FILES ${velmorade_packaging_out}/velmorade.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The menu entry and the D-Bus service start the program by its absolute
# path, which is known only when `cmake --install` runs (its --prefix may
# differ from the configured one): they are written then, into the build
# directory, and installed from there.
foreach(file IN ITEMS ${VELMORADE_APP_ID}.desktop ${VELMORADE_APP_ID}.service)
    install(CODE "
        set(VELMORADE_APP_ID \"${VELMORADE_APP_ID}\")
        set(VELMORADE_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${VELMORADE_INSTALL_GAMESDIR}/velmorade\")
        configure_file(\"${PROJECT_SOURCE_DIR}/packaging/${file}.in\"
            \"${velmorade_packaging_out}/installed/${file}\" @ONLY)")
endforeach()
install(FILES ${velmorade_packaging_out}/installed/${VELMORADE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${velmorade_packaging_out}/installed/${VELMORADE_APP_ID}.service
    DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)
install(FILES ${velmorade_packaging_out}/${VELMORADE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS VELMORADE_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/${size}/velmorade.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${VELMORADE_APP_ID}.png)
endforeach()
# One copyright file for both ways of installing: the package's, in Debian's
# machine-readable format, names every licence of what the program holds.
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Install rules. The Debian package is made from them by debian/rules
# (`dpkg-buildpackage`, or `./dev.sh package`), which runs `cmake --install`
# into the package's tree.
#
# `cmake --install` places, under the prefix: the program in games/ (a
# game-master's aid is filed with the games, and Debian keeps their programs
# in /usr/games), its manual page in section 6 (the games' section), in
# English in man6/ and in French in fr/man6/, its menu entry in
# share/applications/, the D-Bus service that starts it on a launcher's
# request in share/dbus-1/services/, its AppStream metainfo in
# share/metainfo/, its icons in share/icons/hicolor/NxN/apps/ and the
# copyright file in share/doc/velmorade/. The metainfo's screenshot is not
# installed: a software centre fetches it from the project's page, where it
# is published; with VELMORADE_SCREENSHOT the build takes it, into
# packaging/site/ of the build directory, laid out as under the page.

include(GNUInstallDirs)

# The reverse-DNS id of the program, all in lower case: the desktop entry,
# the metainfo, the icons and the D-Bus service are named after it, the
# program gives it to QGuiApplication::setDesktopFileName and owns it as its
# well-known name on the session bus.
set(VELMORADE_APP_ID org.example.velmorade)
# Every square size the icon is drawn at, each in the theme's folder of that
# size.
set(VELMORADE_ICON_SIZES 16 22 24 32 48 64 96 128 256)
# The screenshot's path under the project's page (VELMORADE_HOMEPAGE, the one
# place its address is set), and under packaging/site/ of the build.
set(VELMORADE_SCREENSHOT_PATH /screenshots/main.png)
# The developer's reverse-DNS id for AppStream 1.0's <developer>: the domain
# the program's own id lies under.
set(VELMORADE_DEVELOPER_ID org.example)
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

# The manual pages, English and French, written in scdoc's plain-text format
# and turned into roff here. scdoc dates a page from SOURCE_DATE_EPOCH when it
# is set (as dpkg-buildpackage does), so a package build gives the same page
# each time. No word is hyphenated, the address included (write_man_page.sh).
find_program(VELMORADE_SCDOC scdoc REQUIRED)
set(velmorade_man_pages)
foreach(lang IN ITEMS en fr)
    set(page ${velmorade_packaging_out}/man-${lang}/velmorade.6)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/velmorade.${lang}.6.scd.in
        ${velmorade_packaging_out}/man-${lang}/velmorade.6.scd @ONLY)
    add_custom_command(OUTPUT ${page}
        COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/write_man_page.sh ${VELMORADE_SCDOC}
            ${velmorade_packaging_out}/man-${lang}/velmorade.6.scd ${page}
        DEPENDS ${velmorade_packaging_out}/man-${lang}/velmorade.6.scd
            ${PROJECT_SOURCE_DIR}/packaging/write_man_page.sh
        COMMENT "Writing the manual page velmorade(6) (${lang})"
        VERBATIM)
    list(APPEND velmorade_man_pages ${page})
endforeach()
add_custom_target(velmorade_man_page ALL DEPENDS ${velmorade_man_pages})

# The screenshot, taken from the program under Xvfb with a window manager
# (take_screenshot.sh), only when asked for: nothing else needs a display
# server to build.
option(VELMORADE_SCREENSHOT "Take the metainfo's screenshot under Xvfb and openbox" OFF)
if(VELMORADE_SCREENSHOT)
    find_program(VELMORADE_XVFB Xvfb REQUIRED)
    find_program(VELMORADE_OPENBOX openbox REQUIRED)
    find_program(VELMORADE_XPROP xprop REQUIRED)
    set(velmorade_screenshot ${velmorade_packaging_out}/site${VELMORADE_SCREENSHOT_PATH})
    add_custom_command(OUTPUT ${velmorade_screenshot}
        COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/take_screenshot.sh
            $<TARGET_FILE:velmorade_screenshot> ${velmorade_screenshot}
        DEPENDS velmorade_screenshot ${PROJECT_SOURCE_DIR}/packaging/take_screenshot.sh
        COMMENT "Taking the screenshot of the main window under Xvfb"
        VERBATIM)
    add_custom_target(velmorade_screenshot_picture ALL DEPENDS ${velmorade_screenshot})
endif()

install(TARGETS velmorade RUNTIME DESTINATION ${VELMORADE_INSTALL_GAMESDIR})
install(FILES ${velmorade_packaging_out}/man-en/velmorade.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${velmorade_packaging_out}/man-fr/velmorade.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man6)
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
# machine-readable format.
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

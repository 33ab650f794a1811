# Install rules and the Debian package.
#
# `cmake --install` places, under the prefix, the program in bin/, its menu
# entry in share/applications/, its AppStream metainfo in share/metainfo/,
# its icons in share/icons/hicolor/NxN/apps/ and the licence as the package's
# copyright file. `cpack -G DEB` in the build directory makes the Debian
# package of the same tree under /usr.

include(GNUInstallDirs)

# The reverse-DNS id of the program: the desktop entry, the metainfo and the
# icons are named after it, and main.cpp gives it to
# QGuiApplication::setDesktopFileName.
set(VELMORADE_APP_ID org.example.Velmorade)
set(VELMORADE_ICON_SIZES 48 64 128 256)

# The program exists only with the Qt binding; without it there is nothing to
# install or package.
if(NOT VELMORADE_BUILD_GUI)
    return()
endif()

install(TARGETS velmorade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VELMORADE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VELMORADE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS VELMORADE_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/${size}/velmorade.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${VELMORADE_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The Debian package: velmorade_<version>-<release>_<arch>.deb in the
# directory where cpack runs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmorade)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Équipe Velmorade")
set(CPACK_PACKAGE_CONTACT "Équipe Velmorade <equipe@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "aide de jeu pour le meneur d'un jeu de rôle au d100")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian strips the binaries it ships; the build tree keeps its debug
# information.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Équipe Velmorade <equipe@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/velmorade")
# The control file's long description; CPack puts the summary before it as
# its first line and indents the rest (an empty line becomes " .").
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmorade résout en direct à la table, à la décimale près des règles, les
situations d'un jeu de rôle aux dés de pourcentage qui demandent le plus de
calcul au meneur : le jet en opposition sur la table de résistance, la
tentative d'assommer, le tir en rafales sur une ou plusieurs cibles et la
localisation d'un coup, montrée sur une figure du corps.

Tous ses textes sont en français. Il ne lit ni n'écrit aucun fichier et
n'utilise pas le réseau.")

# Depends is computed by dpkg-shlibdeps from the libraries the binary links
# (Qt, the C++ run time, libc): no version is written by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)

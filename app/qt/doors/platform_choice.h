// Which of the toolkit's display platforms the program asks for, from the
// session's environment. Plain standard C++: the caller reads the
// environment and the file system, and sets QT_QPA_PLATFORM before the
// toolkit starts.
//
// On a Wayland session the program runs natively when the toolkit's wayland
// plug-in is installed, and through X11 (XWayland) otherwise; asked for xcb
// then, the toolkit does not try the missing plug-in first and says nothing
// about it. A platform the person set (QT_QPA_PLATFORM) is left alone.
#pragma once

#include <string>
#include <string_view>

namespace velmorade::app {

// The Wayland compositor's socket the session names: WAYLAND_DISPLAY as an
// absolute path, or under XDG_RUNTIME_DIR; "wayland-0" there when only
// XDG_SESSION_TYPE says "wayland". Empty when the session names none or the
// runtime folder is unknown for a relative name.
std::string WaylandSocketPath(std::string_view waylandDisplay, std::string_view sessionType,
                              std::string_view runtimeDir);

struct SessionDisplay {
    std::string_view qpaPlatform;  // QT_QPA_PLATFORM as set, empty when unset
    bool waylandSocketExists = false;
    bool waylandPluginInstalled = false;
};

// The value for QT_QPA_PLATFORM: empty to leave it as it is (the person set
// one); "wayland;xcb" when the compositor's socket and the plug-in both
// exist (xcb should the connection fail); "xcb" otherwise.
std::string ChooseToolkitPlatform(const SessionDisplay& session);

}  // namespace velmorade::app

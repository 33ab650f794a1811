/*
 * Works only on the strings and flags passed in: one function names the compositor's socket, whose
 * existence the caller then reports to the other, which picks the platform.
 */
#include "app/qt/doors/platform_choice.h"

namespace velmorade::app {

std::string WaylandSocketPath(std::string_view waylandDisplay, std::string_view sessionType,
                              std::string_view runtimeDir) {
    std::string_view name = waylandDisplay;
    if (name.empty()) {
        if (sessionType != "wayland") return {};
        name = "wayland-0";
    }
    if (name.front() == '/') return std::string(name);
    if (runtimeDir.empty()) return {};
    std::string path(runtimeDir);
    // Both "/run/user/1000" and "/run/user/1000/" with "wayland-0" give
    // "/run/user/1000/wayland-0".
    if (path.back() != '/') path += '/';
    return path += name;
}

std::string ChooseToolkitPlatform(const SessionDisplay& session) {
    if (!session.qpaPlatform.empty()) return {};
    if (session.waylandSocketExists && session.waylandPluginInstalled) return "wayland;xcb";
    return "xcb";
}

}  // namespace velmorade::app

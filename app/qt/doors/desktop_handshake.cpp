/*
 * Sets a window property and sends client messages over the toolkit's own xcb connection, and
 * hooks the session manager's signals. X11Connection gates the X11 work: off the xcb platform it
 * gives null and its callers return early. PrepareRaise marks a window before it is raised, and
 * CompleteStartups announces finished starts with the text StartupRemoveMessage builds. Both share
 * Atom's cache, which has no lock, so they must stay on one thread.
 */
#include "app/qt/doors/desktop_handshake.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <xcb/xcb.h>

namespace velmorade::app {

namespace {

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

xcb_connection_t* X11Connection() {
    if (!OnX11()) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t LookUpAtom(xcb_connection_t* c, const char* name) {
    // The 0 lets the server create an atom that does not exist yet. The reply is heap memory this
    // function must free; a failed request gives null, which free accepts.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The atoms the program sends, each looked up once (on the start's thread,
// over the toolkit's one connection).
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    static std::map<std::string, xcb_atom_t> known;
    const auto found = known.find(name);
    if (found != known.end()) return found->second;
    const xcb_atom_t atom = LookUpAtom(c, name);
    // A failed look-up is not kept, so the next call asks the server again.
    if (atom != XCB_ATOM_NONE) known.emplace(name, atom);
    return atom;
}

// The root window of `window`'s screen, or of the first screen.
xcb_window_t Root(xcb_connection_t* c, xcb_window_t window) {
    if (window != XCB_WINDOW_NONE) {
        // The query fails when the window has gone, and the first screen's root is used instead.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (tree) {
            const xcb_window_t root = tree->root;
            std::free(tree);
            return root;
        }
    }
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t NativeWindow(QWidget* window) {
    // winId() would create a native window for a widget that has none, so the created state is
    // tested first.
    return window && window->testAttribute(Qt::WA_WState_Created)
               ? static_cast<xcb_window_t>(window->winId())
               : xcb_window_t(XCB_WINDOW_NONE);
}

}  // namespace

QByteArray StartupRemoveMessage(const QString& id) {
    QByteArray value = id.toUtf8();
    // An id of a "b gives remove: ID="a \"b", while a plain abc stays unquoted.
    if (value.contains(' ') || value.contains('"') || value.contains('\\')) {
        QByteArray quoted("\"");
        for (const char c : value) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        value = quoted + '"';
    }
    return QByteArrayLiteral("remove: ID=") + value;
}

void PrepareRaise(QWidget* window, const QString& startupId, const QString& activationToken) {
    if (!window) return;
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    xcb_connection_t* c = X11Connection();
    const xcb_window_t native = NativeWindow(window);
    if (!c || startupId.isEmpty() || native == XCB_WINDOW_NONE) return;
    const QByteArray id = startupId.toUtf8();
    // With format 8 the length counts UTF-8 bytes, not characters. Replace mode drops the id of an
    // earlier start.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, native, Atom(c, "_NET_STARTUP_ID"),
                        Atom(c, "UTF8_STRING"), 8, static_cast<uint32_t>(id.size()), id.constData());
    // Requests wait in xcb's buffer until flushed; the property should be on its way before the
    // caller raises the window.
    xcb_flush(c);
}

void CompleteStartups(const std::vector<QString>& startupIds, QWidget* window) {
    xcb_connection_t* c = X11Connection();
    if (!c || startupIds.empty()) return;
    const xcb_window_t root = Root(c, NativeWindow(window));
    if (root == XCB_WINDOW_NONE) return;
    // The messages come from a window of this client's own, made for them.
    const xcb_window_t from = xcb_generate_id(c);
    // Input-only, off screen and never mapped, so nothing shows. Its id marks which pieces belong
    // together.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, from, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t begin = Atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(c, "_NET_STARTUP_INFO");
    for (const QString& startupId : startupIds) {
        if (startupId.isEmpty()) continue;
        // The message, its NUL included, in pieces of 20 bytes: the first
        // under _BEGIN, the others after it.
        QByteArray message = StartupRemoveMessage(startupId);
        message.append('\0');
        // A 30-byte id makes 11 + 30 + 1 = 42 bytes, sent as pieces of 20, 20 and 2.
        for (qsizetype offset = 0; offset < message.size(); offset += 20) {
            xcb_client_message_event_t event;
            // Zeroing also pads the last, shorter piece with NULs.
            std::memset(&event, 0, sizeof event);
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 8;
            event.window = from;
            event.type = offset == 0 ? begin : more;
            std::memcpy(event.data.data8, message.constData() + offset,
                        static_cast<std::size_t>(std::min<qsizetype>(20, message.size() - offset)));
            // The mask delivers the event to clients that watch property changes on the root
            // window.
            xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                           reinterpret_cast<const char*>(&event));
        }
    }
    // The server handles one client's requests in order, so the messages go out before their
    // window is destroyed.
    xcb_destroy_window(c, from);
    xcb_flush(c);
}

void RefuseSessionRestart() {
    const auto never = [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    };
    // The connection is direct because the hint must be set while the signal is being emitted,
    // when the manager is there to take it.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, never,
                     Qt::DirectConnection);
    QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, qGuiApp, never,
                     Qt::DirectConnection);
}

}  // namespace velmorade::app

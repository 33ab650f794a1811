// What a call to the program's object on the session bus asks for, read
// without acting on it: the object (single_instance.h) answers every call
// from what ReadApplicationCall gives, and a fuzz target feeds it messages of
// any shape. Needs QtCore and QtDBus only, and no running bus.
//
// The object serves org.freedesktop.Application (Activate, Open,
// ActivateAction), org.freedesktop.DBus.Introspectable and
// org.freedesktop.DBus.Properties (it has no property). The program opens no
// file and has no action: Open brings it to the front as Activate does, and
// ActivateAction is refused with a D-Bus error naming the action.
#pragma once

#include <QDBusMessage>
#include <QString>

namespace velmorade::app {

inline constexpr char kBusName[] = "org.example.velmorade";
inline constexpr char kObjectPath[] = "/org/example/velmorade";
inline constexpr char kApplicationInterface[] = "org.freedesktop.Application";
// A key of Activate's platform data that a second start of the program adds:
// the display it would show its windows on. A launcher does not send it.
inline constexpr char kDisplayKey[] = "org.example.velmorade.display";
// The error a copy answers an Activate from a start on another display with.
inline constexpr char kOtherDisplayError[] = "org.example.velmorade.Error.OtherDisplay";

struct ApplicationCall {
    enum class Answer {
        Raise,        // bring the windows to the front, then an empty reply
        Introspect,   // reply with ApplicationIntrospection()
        NoProperties, // reply with an empty a{sv}
        Fail,         // reply with the D-Bus error errorName, errorText
    };
    Answer answer = Answer::Fail;
    QString errorName;
    QString errorText;
    // From the platform data of Activate, Open or ActivateAction, each only
    // when it is a string of 1 to kMaxPlatformText printable characters
    // (anything else is ignored, as is every other key): the launcher's
    // start-up notification id, its Wayland activation token, and the
    // display of a second start (kDisplayKey).
    QString startupId;
    QString activationToken;
    QString display;
};

inline constexpr int kMaxPlatformText = 1024;

// Never fails: a call of any interface, member, signature or size gives an
// answer. `call` is a method call as the bus delivers it (complex arguments
// as QDBusArgument) or as a local QDBusMessage builds it (QVariantMap).
ApplicationCall ReadApplicationCall(const QDBusMessage& call);

// The introspection data of the object, with the three interfaces above.
QString ApplicationIntrospection();

}  // namespace velmorade::app

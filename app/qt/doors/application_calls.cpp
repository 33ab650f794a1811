/*
 * Sorts a D-Bus method call into one of four answers and performs none of them.
 * ReadApplicationCall picks a reader by interface, that reader picks by member, and the signature
 * is compared before an argument is relied on, so a known method called with the wrong shape ends
 * as an InvalidArgs error. Calls that bring the windows forward pass through Raise,
 * ReadPlatformData and Take, which copy the accepted platform texts into the result. No state is
 * kept between calls.
 */
#include "app/qt/doors/application_calls.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace velmorade::app {

namespace {

const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

ApplicationCall Failure(const QString& name, const QString& text) {
    ApplicationCall call;
    call.answer = ApplicationCall::Answer::Fail;
    call.errorName = name;
    call.errorText = text;
    return call;
}

// The member goes in uncut because each caller has already matched it against a known name; the
// signature is the sender's and is cut at 64 characters. Activate called with one string gives
// "attend les arguments « a{sv} », pas « s »".
ApplicationCall WrongArguments(const QDBusMessage& message, const char* expected) {
    return Failure(kInvalidArgs, QStringLiteral("%1 attend les arguments « %2 », pas « %3 »")
                                     .arg(message.member(), QLatin1String(expected),
                                          message.signature().left(64)));
}

// A caller's text echoed in an error, cut short: a call may carry megabytes.
QString Quoted(const QString& text) {
    // The limit counts UTF-16 units and the ellipsis comes on top: a text of 65 units gives 64 and
    // the mark.
    return text.size() <= 64 ? text : text.left(64) + QStringLiteral("…");
}

bool Printable(const QString& text) {
    // The length is tested first, so an oversized text is dropped without being scanned. Tabs and
    // line breaks fall to the test below, while accents and other text beyond ASCII pass.
    if (text.isEmpty() || text.size() > kMaxPlatformText) return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

// Fills at most one field and leaves the others as they were. When a key comes twice, the last
// accepted value stands.
void Take(ApplicationCall& call, const QString& key, const QVariant& value) {
    // The type must be exactly QString: toString would also turn a number or a boolean into text,
    // and such values are to be ignored.
    if (value.metaType() != QMetaType::fromType<QString>()) return;
    const QString text = value.toString();
    if (!Printable(text)) return;
    if (key == QLatin1String("desktop-startup-id"))
        call.startupId = text;
    else if (key == QLatin1String("activation-token"))
        call.activationToken = text;
    else if (key == QLatin1String(kDisplayKey))
        call.display = text;
}

// The platform data, a{sv}: the bus hands it over as a QDBusArgument, whose
// values of a complex type stay unread (a nested dict costs nothing here).
void ReadPlatformData(ApplicationCall& call, const QVariant& data) {
    if (data.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = data.value<QDBusArgument>();
        // The extraction below assumes this exact layout, so data with another signature is left
        // alone before beginMap, and the texts stay empty.
        if (argument.currentSignature() != QLatin1String("a{sv}")) return;
        argument.beginMap();
        while (!argument.atEnd()) {
            QString key;
            QDBusVariant value;
            // Key and value have to be read between beginMapEntry and endMapEntry, in this order,
            // so that the argument moves on to the next entry and atEnd can end the loop.
            argument.beginMapEntry();
            argument >> key >> value;
            argument.endMapEntry();
            Take(call, key, value.variant());
        }
        argument.endMap();
    } else if (data.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = data.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QVariant& value = it.value();
            // A locally built map may hold its values bare or wrapped in a QDBusVariant. The
            // wrapper comes off first, since Take would ignore it as not being a QString.
            Take(call, it.key(),
                 value.metaType() == QMetaType::fromType<QDBusVariant>()
                     ? value.value<QDBusVariant>().variant()
                     : value);
        }
    }
}

// Both signatures that lead here end in a{sv}, so the last argument is the platform data; the URI
// list that Open carries before it is not looked at. Platform data that yields nothing still gives
// Raise, only with empty texts.
ApplicationCall Raise(const QDBusMessage& message) {
    ApplicationCall call;
    call.answer = ApplicationCall::Answer::Raise;
    const QVariantList arguments = message.arguments();
    if (!arguments.isEmpty()) ReadPlatformData(call, arguments.last());
    return call;
}

ApplicationCall ApplicationMethod(const QDBusMessage& message) {
    const QString member = message.member();
    const QString signature = message.signature();
    if (member == QLatin1String("Activate")) {
        if (signature != QLatin1String("a{sv}")) return WrongArguments(message, "a{sv}");
        return Raise(message);
    }
    if (member == QLatin1String("Open")) {
        if (signature != QLatin1String("asa{sv}")) return WrongArguments(message, "asa{sv}");
        return Raise(message);
    }
    if (member == QLatin1String("ActivateAction")) {
        // The signature is judged before the action's name, so value(0) below is the string "s" of
        // "sava{sv}". Both refusals carry the same D-Bus error name and differ in their text
        // alone.
        if (signature != QLatin1String("sava{sv}")) return WrongArguments(message, "sava{sv}");
        const QVariantList arguments = message.arguments();
        return Failure(kInvalidArgs, QStringLiteral("action inconnue « %1 » : le programme n'a "
                                                    "aucune action")
                                         .arg(Quoted(arguments.value(0).toString())));
    }
    return Failure(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                   QStringLiteral("méthode inconnue « %1 » de %2")
                       .arg(Quoted(member), QLatin1String(kApplicationInterface)));
}

bool OwnInterface(const QString& name) {
    return name == QLatin1String(kApplicationInterface) || name == kIntrospectable ||
           name == kProperties;
}

ApplicationCall PropertiesMethod(const QDBusMessage& message) {
    const QString member = message.member();
    const QString signature = message.signature();
    // value(0) gives an invalid QVariant when the call has no argument, and its toString is empty,
    // which is why this read may come before the signature check.
    const QString interface = message.arguments().value(0).toString();
    if (member == QLatin1String("GetAll")) {
        if (signature != QLatin1String("s")) return WrongArguments(message, "s");
        // An empty interface name is not one of the object's own, so GetAll("") gets the
        // UnknownInterface error rather than an empty set.
        if (!OwnInterface(interface))
            return Failure(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                           QStringLiteral("interface inconnue « %1 »").arg(Quoted(interface)));
        ApplicationCall call;
        call.answer = ApplicationCall::Answer::NoProperties;
        return call;
    }
    if (member == QLatin1String("Get") || member == QLatin1String("Set")) {
        // Get and Set differ here by their signature alone, "ssv" having the new value at its end.
        // The interface name is not checked, since no interface of the object has a property: the
        // answer would be a refusal either way.
        const char* expected = member == QLatin1String("Get") ? "ss" : "ssv";
        if (signature != QLatin1String(expected)) return WrongArguments(message, expected);
        return Failure(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                       QStringLiteral("propriété inconnue « %1 » : l'objet n'en a aucune")
                           .arg(Quoted(message.arguments().value(1).toString())));
    }
    return Failure(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                   QStringLiteral("méthode inconnue « %1 » de %2").arg(Quoted(member), kProperties));
}

}  // namespace

ApplicationCall ReadApplicationCall(const QDBusMessage& message) {
    if (message.type() != QDBusMessage::MethodCallMessage)
        return Failure(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                       QStringLiteral("seuls les appels de méthode sont servis"));
    const QString interface = message.interface();
    if (interface == QLatin1String(kApplicationInterface)) return ApplicationMethod(message);
    if (interface == kIntrospectable) {
        if (message.member() != QLatin1String("Introspect"))
            return Failure(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                           QStringLiteral("méthode inconnue « %1 » de %2")
                               .arg(Quoted(message.member()), kIntrospectable));
        if (!message.signature().isEmpty()) return WrongArguments(message, "");
        ApplicationCall call;
        call.answer = ApplicationCall::Answer::Introspect;
        return call;
    }
    // Get, GetAll and Set are found through their interface only; without one they reach
    // ApplicationMethod below and end as unknown methods.
    if (interface == kProperties) return PropertiesMethod(message);
    // A call without an interface names its method alone.
    if (interface.isEmpty()) {
        // Introspect is looked for here because ApplicationMethod does not know it. If it comes
        // with arguments, it falls through and is reported as an unknown method, not as a call
        // with wrong arguments.
        if (message.member() == QLatin1String("Introspect") && message.signature().isEmpty()) {
            ApplicationCall call;
            call.answer = ApplicationCall::Answer::Introspect;
            return call;
        }
        return ApplicationMethod(message);
    }
    return Failure(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                   QStringLiteral("interface inconnue « %1 »").arg(Quoted(interface)));
}

// Has to agree with the members and signatures tested above: the "in" types of a method, joined,
// are its signature, so "as" and "a{sv}" make "asa{sv}" for Open. If only one side changes, tools
// that build their calls from this text get them refused.
QString ApplicationIntrospection() {
    return QStringLiteral(
        "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
        "<node>\n"
        "  <interface name=\"org.freedesktop.Application\">\n"
        "    <method name=\"Activate\">\n"
        "      <arg name=\"platform_data\" type=\"a{sv}\" direction=\"in\"/>\n"
        "    </method>\n"
        "    <method name=\"Open\">\n"
        "      <arg name=\"uris\" type=\"as\" direction=\"in\"/>\n"
        "      <arg name=\"platform_data\" type=\"a{sv}\" direction=\"in\"/>\n"
        "    </method>\n"
        "    <method name=\"ActivateAction\">\n"
        "      <arg name=\"action_name\" type=\"s\" direction=\"in\"/>\n"
        "      <arg name=\"parameter\" type=\"av\" direction=\"in\"/>\n"
        "      <arg name=\"platform_data\" type=\"a{sv}\" direction=\"in\"/>\n"
        "    </method>\n"
        "  </interface>\n"
        "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
        "    <method name=\"Introspect\">\n"
        "      <arg name=\"xml_data\" type=\"s\" direction=\"out\"/>\n"
        "    </method>\n"
        "  </interface>\n"
        "  <interface name=\"org.freedesktop.DBus.Properties\">\n"
        "    <method name=\"Get\">\n"
        "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
        "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
        "      <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
        "    </method>\n"
        "    <method name=\"GetAll\">\n"
        "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
        "      <arg name=\"properties\" type=\"a{sv}\" direction=\"out\"/>\n"
        "    </method>\n"
        "    <method name=\"Set\">\n"
        "      <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
        "      <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
        "      <arg name=\"value\" type=\"v\" direction=\"in\"/>\n"
        "    </method>\n"
        "  </interface>\n"
        "</node>\n");
}

}  // namespace velmorade::app

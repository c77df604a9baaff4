/*
 * Sends one Notify call over D-Bus and reports whether the service replied. Show opens, registers
 * and closes its own connection each time, so nothing but the warning flag lasts between calls.
 * One mutex is held throughout, which guards that flag and makes concurrent calls wait for each
 * other, including the time spent waiting for a reply.
 */
#include "engine/platform/DesktopNotifier.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex gMutex;
bool gWarned = false;

// Call with gMutex held. The first reason is the one logged; later ones, even different, are
// dropped.
void WarnOnce(const std::string& why) {
    if (gWarned) return;
    gWarned = true;
    Log::Warning("DesktopNotifier:no desktop notifications (" + why + "); reminders are logged instead");
}

// The method's signature requires both arrays, so they are sent empty but with their element
// types. Each must be closed before the next argument is appended to the parent.
bool AppendEmptyArrays(DBusMessageIter& args) {
    DBusMessageIter actions, hints;
    if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &actions)) return false;
    if (!dbus_message_iter_close_container(&args, &actions)) return false;
    if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints)) return false;
    return dbus_message_iter_close_container(&args, &hints);
}

}  // namespace

bool DesktopNotifier::Show(const std::string& appName, const std::string& title, const std::string& text) {
    std::lock_guard lock(gMutex);
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) {
        WarnOnce("no session bus");
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    // The bus of the address as it is now, on a connection of our own: libdbus's shared session
    // bus would keep the first address it saw, and a connection, for the life of the process.
    DBusConnection* bus = dbus_connection_open_private(address, &error);
    // A connection opened by address has not yet introduced itself to the bus, which must happen
    // before it can send to other services.
    if (bus && !dbus_bus_register(bus, &error)) {
        // A private connection has to be closed before its last reference is given up.
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
    }
    if (!bus) {
        // The message belongs to `error`, so it is logged before the error is freed.
        WarnOnce(error.message ? error.message : "cannot reach the session bus");
        dbus_error_free(&error);
        return false;
    }
    // Keeps libdbus from ending the process if this connection is lost.
    dbus_connection_set_exit_on_disconnect(bus, false);
    bool shown = false;
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                     "org.freedesktop.Notifications", "Notify");
    if (call) {
        // libdbus takes the address of each value, for strings the address of the pointer, so
        // every argument needs a named variable.
        const char* app = appName.c_str();
        const char* icon = "";
        const char* summary = title.c_str();
        const char* body = text.c_str();
        dbus_uint32_t replaces = 0;
        dbus_int32_t timeout = -1;
        DBusMessageIter args;
        dbus_message_iter_init_append(call, &args);
        // The order is fixed by the Notify signature: the two arrays come between the body and the
        // timeout. The first failed append stops the chain and nothing is sent.
        bool built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
                     dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
                     dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
                     dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
                     dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body) && AppendEmptyArrays(args) &&
                     dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
        if (built) {
            // Blocks for up to 2 seconds. Any normal reply counts as shown and its contents are
            // not read; an error reply comes back as null with `error` filled in.
            DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, 2000, &error);
            if (reply) {
                shown = true;
                dbus_message_unref(reply);
            } else {
                WarnOnce(error.message ? error.message : "the notification service did not answer");
            }
        }
        dbus_message_unref(call);
    }
    dbus_error_free(&error);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return shown;
}

}  // namespace engine

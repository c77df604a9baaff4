#pragma once
// A private session bus for a test, and a notification service on it that records what it is asked
// to show (or, told to, never answers).
#include <dbus/dbus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ChildProcess.h"

namespace ovtest {

class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const std::filesystem::path& dir) {
        const std::filesystem::path socket = dir / "bus";
        mAddress = "unix:path=" + socket.string();
        const char* daemon = "/usr/bin/dbus-daemon";
        // Without the daemon program mUp stays false, which lets a test skip instead of fail.
        if (::access(daemon, X_OK) != 0) return;
        std::string why;
        if (!mDaemon.Start({daemon, "--session", "--nofork", "--nopidfile", "--address=" + mAddress}, why)) return;
        // A started process may not have created its socket yet, so this waits up to 250 times 20
        // ms, five seconds; the check after the loop decides whether it came in time.
        for (int i = 0; i < 250 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mUp = std::filesystem::exists(socket);
    }
    bool up() const { return mUp; }
    const std::string& address() const { return mAddress; }

private:
    engine::ChildProcess mDaemon;  // ended with the bus
    std::string mAddress;
    bool mUp = false;
};

class FakeNotificationService {
public:
    FakeNotificationService(const std::string& address, bool answers) : mAnswers(answers) {
        DBusError error;
        dbus_error_init(&error);
        // A private connection is not shared with other libdbus users of this address in the
        // process, and its owner must close it before the last unref.
        mConn = dbus_connection_open_private(address.c_str(), &error);
        // The bus accepts a name request only from a registered connection. With DO_NOT_QUEUE a
        // name already taken gives a different reply instead of a place in the queue, and the
        // service is then not ready.
        if (mConn && dbus_bus_register(mConn, &error) &&
            dbus_bus_request_name(mConn, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
                DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            mReady = true;
        dbus_error_free(&error);
        if (mReady) mThread = std::thread([this] { Serve(); });
    }
    ~FakeNotificationService() {
        // The thread uses mConn, so it has to be stopped and joined before the connection is
        // closed.
        mStop = true;
        if (mThread.joinable()) mThread.join();
        if (mConn) {
            dbus_connection_close(mConn);
            dbus_connection_unref(mConn);
        }
    }
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    bool ready() const { return mReady; }
    // The summary and body of every notification asked for.
    std::vector<std::string> shown() {
        std::lock_guard lock(mMutex);
        return mShown;
    }

private:
    void Serve() {
        while (!mStop) {
            // Waits at most 20 ms for traffic, which bounds how long the destructor waits for
            // mStop to be noticed.
            dbus_connection_read_write(mConn, 20);
            while (DBusMessage* call = dbus_connection_pop_message(mConn)) {
                if (dbus_message_is_method_call(call, "org.freedesktop.Notifications", "Notify")) Record(call);
                dbus_message_unref(call);
            }
        }
    }
    // The strings read here still belong to the message, so they are copied into mShown before
    // Serve drops its reference. The argument list ends after the body; the later arguments are
    // not read.
    void Record(DBusMessage* call) {
        // (app, replaces, icon, summary, body, actions, hints, timeout)
        const char* app = nullptr;
        dbus_uint32_t replaces = 0;
        const char* icon = nullptr;
        const char* summary = nullptr;
        const char* body = nullptr;
        DBusError error;
        dbus_error_init(&error);
        if (dbus_message_get_args(call, &error, DBUS_TYPE_STRING, &app, DBUS_TYPE_UINT32, &replaces, DBUS_TYPE_STRING,
                                  &icon, DBUS_TYPE_STRING, &summary, DBUS_TYPE_STRING, &body, DBUS_TYPE_INVALID)) {
            std::lock_guard lock(mMutex);
            mShown.push_back(std::string(summary) + ": " + body);
        }
        dbus_error_free(&error);
        // Comes after the recording, so a silent service still shows what it was asked.
        if (!mAnswers) return;
        DBusMessage* reply = dbus_message_new_method_return(call);
        // The first recorded notification is answered with id 1, the second with 2.
        dbus_uint32_t id = static_cast<dbus_uint32_t>(mShown.size());
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_connection_send(mConn, reply, nullptr);
        dbus_message_unref(reply);
    }

    DBusConnection* mConn = nullptr;
    bool mAnswers;
    bool mReady = false;
    std::atomic<bool> mStop{false};
    std::thread mThread;
    std::mutex mMutex;
    std::vector<std::string> mShown;
};

}  // namespace ovtest

/*
 * Listens on a loopback port picked by the system and serves connections one after another on its
 * own thread. Serve reads a request up to the blank line, records it under mMutex, then sends the
 * prepared answer or stays silent, and closes the connection. The waits for incoming data go
 * through WaitReadable, which also watches mStop, so the destructor can end the thread even while
 * a client is connected. The socket is already listening when the constructor returns, so a test
 * may connect at once.
 */
#pragma once
// A one-thread HTTP stand-in on 127.0.0.1: each connection gets its request read and then whatever
// the test asks for, byte for byte.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace ovtest {

class HttpTestServer {
public:
    enum class Mode { Answer, Silent };

    HttpTestServer(std::string answer, Mode mode = Mode::Answer) : mAnswer(std::move(answer)), mMode(mode) {
        mListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(mListen, 16);
        // The address was bound with port 0, which lets the system choose a free one; getsockname
        // reads back which it was.
        socklen_t len = sizeof addr;
        getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    ~HttpTestServer() {
        // The listening socket is closed only after the join, because the thread still polls it
        // until then.
        mStop = true;
        mThread.join();
        close(mListen);
    }

    int Port() const { return mPort; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }
    std::string LastRequest() {
        std::lock_guard lock(mMutex);
        return mLastRequest;
    }
    int Requests() {
        std::lock_guard lock(mMutex);
        return mRequests;
    }

    // A port on which nothing listens (bound, then closed again).
    static int ClosedPort() {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        // Once closed, the number is free for others to bind, so use it soon.
        close(fd);
        return ntohs(addr.sin_port);
    }

private:
    // Polls in slices of 50 ms so that a stop is noticed promptly. True can also mean that the
    // peer hung up, which the following recv reports; false means that the server is stopping.
    bool WaitReadable(int fd) {
        while (!mStop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) return true;
        }
        return false;
    }

    void Serve() {
        while (WaitReadable(mListen)) {
            int client = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            // Stops at the end of the headers and does not wait for a request body. The size is
            // tested before each read, so a request can reach at most 65535 + 4096 bytes.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && WaitReadable(client)) {
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            {
                // Recorded before the answer goes out, so a test that has its response already
                // finds the request here.
                std::lock_guard lock(mMutex);
                mLastRequest = request;
                ++mRequests;
            }
            if (mMode == Mode::Silent) {
                // Hold the connection open, answering nothing, until the client gives up.
                while (WaitReadable(client))
                    if (recv(client, buffer, sizeof buffer, 0) <= 0) break;
            } else {
                size_t sent = 0;
                // send may take just a part of the data, so the loop goes on from where it
                // stopped.
                while (sent < mAnswer.size()) {
                    // MSG_NOSIGNAL turns writing to a client that has gone into an error; a
                    // SIGPIPE would by default end the whole test program.
                    ssize_t n = send(client, mAnswer.data() + sent, mAnswer.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
            // Closing is what shows the client that a truncated answer has no more to come.
            close(client);
        }
    }

    std::string mAnswer;
    Mode mMode;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::string mLastRequest;
    int mRequests = 0;
    std::thread mThread;
};

}  // namespace ovtest

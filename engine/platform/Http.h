#pragma once
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
    // A complete HTTP response arrived (any status). False on a refused connection, a timeout, a
    // malformed answer, a rejected URL or an oversized body; `error` then says why.
    bool ok = false;
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order, values trimmed
    std::string body;
    std::string error;

    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
    bool Succeeded() const { return ok && status >= 200 && status < 300; }
};

// Blocking HTTP(S) GET over libcurl. Each call has its own connection state, so worker threads may
// call it at the same time. Redirects are not followed. Failures are returned, not logged: the
// caller knows what the request was for.
class Http {
public:
    static constexpr size_t kMaxBodyBytes = 8u << 20;
    static constexpr size_t kMaxHeaderBytes = 64u << 10;
    static constexpr double kMaxTimeoutSeconds = 300.0;

    // `cancel`, when given and set by another thread, ends the request early (as a failure).
    static HttpResponse Get(std::string_view url, double timeoutSeconds = 10.0, std::string_view userAgent = {},
                            const std::atomic<bool>* cancel = nullptr);

    // An offline run (--offline): every request fails at once without touching the network, and
    // Reachability reports no network.
    static void SetOffline(bool offline);
    static bool IsOffline();

    // Only absolute http:// and https:// URLs with a host and no spaces or control characters.
    static bool IsAcceptedUrl(std::string_view url);
};

}  // namespace engine

/*
 * Performs a blocking HTTP GET through libcurl with limits on time, header size and body size. Get
 * first checks the offline switch and the URL, then runs a fresh handle whose callbacks gather
 * headers and body into the response. A failed transfer ends with `ok` false, an error text and no
 * status, headers or body, so partial data never reaches the caller. Redirects are not followed: a
 * 3xx answer is returned like any other.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can have, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Passed to both callbacks as their user pointer; it lives on Get's stack for the length of the
// transfer.
struct Transfer {
    HttpResponse* response;
    size_t headerBytes = 0;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // curl delivers the body in pieces, so the total is checked before each append; a body of
    // exactly the limit still passes.
    if (transfer->response->body.size() + bytes > Http::kMaxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    transfer->response->body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // Counts the bytes of all header sets together; a new status line clears the stored headers
    // but not this total.
    transfer->headerBytes += bytes;
    if (transfer->headerBytes > Http::kMaxHeaderBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    std::string_view line(data, bytes);
    // A new status line (after a 100 Continue, say) starts a new set of headers.
    if (StartsWithNoCase(line, "HTTP/")) {
        transfer->response->headers.clear();
        return bytes;
    }
    size_t colon = line.find(':');
    // Skips lines that are no header, such as the blank one that ends the set.
    if (colon == std::string_view::npos || colon == 0) return bytes;
    // Splits at the first colon only, so "X: a:b" keeps the value "a:b".
    transfer->response->headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                             std::string(Trim(line.substr(colon + 1))));
    return bytes;
}

void GlobalInit() {
    // Several threads may make the first request at once; call_once lets one initialise curl while
    // the others wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// With a repeated header the first one is returned; the rest stay in `headers`.
std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return std::nullopt;
}

bool Http::IsAcceptedUrl(std::string_view url) {
    if (url.size() > 8192) return false;
    size_t skip;
    if (StartsWithNoCase(url, "http://"))
        skip = 7;
    else if (StartsWithNoCase(url, "https://"))
        skip = 8;
    else
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    std::string_view rest = url.substr(skip);
    // Something must stand where the host belongs, so a third slash straight after the scheme is
    // refused.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

namespace {
std::atomic<bool> gOffline{false};
}  // namespace

void Http::SetOffline(bool offline) { gOffline = offline; }
bool Http::IsOffline() { return gOffline.load(); }

// A nonzero result makes curl abort the transfer, which is how another thread stops a running Get.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

HttpResponse Http::Get(std::string_view url, double timeoutSeconds, std::string_view userAgent,
                       const std::atomic<bool>* cancel) {
    HttpResponse response;
    if (IsOffline()) {
        response.error = "network requests are disabled for this run";
        return response;
    }
    if (!IsAcceptedUrl(url)) {
        response.error = "URL rejected (only absolute http and https URLs are accepted)";
        return response;
    }
    if (!(timeoutSeconds > 0)) timeoutSeconds = 10.0;  // also catches NaN
    timeoutSeconds = std::min(timeoutSeconds, kMaxTimeoutSeconds);

    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start an HTTP transfer";
        return response;
    }
    // curl needs null-terminated strings, which a string_view does not promise.
    std::string target(url), userAgentText(userAgent);
    char errorText[CURL_ERROR_SIZE] = {};
    Transfer transfer{&response};
    // A timeout of 0 means no limit to curl, so 0.0001 s, which rounds to 0, is raised to 1 ms.
    long timeoutMs = std::max(1L, std::lround(timeoutSeconds * 1000.0));

    curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Timeouts by signal are not safe off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Stops early when the server declares too large a length; OnBody catches bodies whose length
    // is not declared.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    if (!userAgentText.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgentText.c_str());
    if (cancel) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        // curl takes a plain void pointer; OnProgress turns it back to const and only reads it.
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
        // curl does not call the progress function unless this is 0.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        // Success means an answer arrived, not that the server was content: a 404 is ok too, with
        // its body kept.
        response.ok = response.status >= 100 && response.status <= 999;
        if (!response.ok) response.error = "no valid HTTP status in the answer";
    } else if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        // Tested before the general case because an abort from the callbacks would otherwise be
        // reported as a write error.
        response.error = "answer too large";
    } else {
        // The buffer can stay empty on failure; curl's general text for the code then stands in.
        response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    }
    curl_easy_cleanup(curl);
    if (!response.ok) {
        response.status = 0;
        response.headers.clear();
        response.body.clear();
    }
    return response;
}

}  // namespace engine

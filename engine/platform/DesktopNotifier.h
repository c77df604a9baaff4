#pragma once
#include <string>

namespace engine {

// Shows a notification through the freedesktop notification service on the session bus.
class DesktopNotifier {
public:
    // False (logged once) when there is no session bus or the service does not answer.
    static bool Show(const std::string& appName, const std::string& title, const std::string& text);
};

}  // namespace engine

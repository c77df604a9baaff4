/*
 * Carries the window's placement from one run to the next and sets up its icon and full-screen
 * key. Runtime calls Restore before the engine starts, Install after it has started and Remember
 * before it shuts down.
 */
#include "DesktopWindow.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/DataDir.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr const char* kPlacementFile = "window.json";
constexpr const char* kIcon = "AppIcon/Icon_64";

}  // namespace

std::optional<WindowPlacement> DesktopWindow::Restore() {
    const std::filesystem::path file = DataDir::File(kPlacementFile);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return WindowPlacement::Load(file);
}

void DesktopWindow::Install() {
    // The icon and the key make sense only with a real window; other render modes get no hook.
    if (RenderSystem::mode() != RenderMode::Window) return;
    if (auto icon = Resources::Load<Texture>(kIcon)) RenderSystem::SetWindowIcon(*icon);
    Engine::AddHook(Engine::Phase::Input, 100, [] {
        if (Input::GetButtonDown("Fullscreen")) RenderSystem::ToggleFullscreen();
    });
}

void DesktopWindow::Remember() {
    auto placement = RenderSystem::windowPlacement();
    // Without a placement to store, the file of an earlier run stays as it is.
    if (!placement) return;
    if (auto dir = DataDir::Ensure()) placement->Save(*dir / kPlacementFile);
}

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Button;
class Camera;
class Dropdown;
class EventSystem;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Slider;
class Sprite;
class Text;
class Transform;

// Builders for UI objects (every UI object needs a RectTransform beside its Transform, which
// GameObject::Create does not add) and the conversions between screen points and rectangles.
class UI {
public:
    // A root canvas (640×960 reference, matched by width) with its RectTransform.
    static Canvas* CreateCanvas(std::string name, CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay,
                                Transform* parent = nullptr);
    static EventSystem* CreateEventSystem(std::string name = "EventSystem");
    // A UI object under `parent` (centred anchors and pivot, 100×100, at the anchors).
    static RectTransform* CreateElement(std::string name, Transform* parent);
    static RectTransform* CreateElement(std::string name, RectTransform* parent);

    // Ready-made widgets in the usual shape: plain white panels and dark text, which callers restyle.
    static Image* CreateImage(std::string name, Transform* parent, std::shared_ptr<Sprite> sprite = nullptr,
                              Color color = Color::White());
    static Text* CreateText(std::string name, Transform* parent, std::string text, int fontSize = 24,
                            Color color = Color::Black());
    // An image with a Button and a centred label child "Text".
    static Button* CreateButton(std::string name, Transform* parent, std::string label,
                                std::shared_ptr<Sprite> sprite = nullptr);
    // 160×20: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
    static Slider* CreateSlider(std::string name, Transform* parent);
    // 160×30 single line: "Placeholder" and "Text" children.
    static InputField* CreateInputField(std::string name, Transform* parent, std::string placeholder = "");
    // 160×30 with a caption "Label" and an "Arrow"; the list is made when it opens.
    static Dropdown* CreateDropdown(std::string name, Transform* parent, const std::vector<std::string>& options = {});

    // Conversions. `cam` is the canvas's event camera (Canvas::eventCamera), null for an overlay
    // canvas, whose world units are screen pixels.
    static std::optional<Vec3> ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                                  const Camera* cam);
    static std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                                  const Camera* cam);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint, const Camera* cam);
    static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 world);
    // The event camera of the canvas above a rect (null for overlays and rects outside any canvas).
    static Camera* EventCameraOf(const RectTransform* rect);
};

}  // namespace engine

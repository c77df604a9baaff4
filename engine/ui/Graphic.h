#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IColored.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;
class Texture;

// Geometry of a graphic in its own local units (the rect's space), before it is placed on screen.
struct UIVertex {
    Vec2 position;
    Color color;
    Vec2 uv;  // 0..1, origin top-left of the texture
};

struct UIMesh {
    std::shared_ptr<Texture> texture;  // null: flat colour
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    // Corners bottom-left, top-left, top-right, bottom-right, with their texture coordinates.
    void AddQuad(const Vec2 pos[4], const Vec2 uv[4], Color color);
    void AddRect(Rect r, Color color, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
};

// The meshes of one graphic. Clearing keeps every mesh's storage, so a list kept from draw to draw
// fills without allocating.
class UIMeshList {
public:
    // An empty mesh at the end of the list.
    UIMesh& Add(std::shared_ptr<Texture> texture);
    // Drops the last mesh (one that turned out empty).
    void RemoveLast();
    void Clear();

    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    UIMesh& operator[](size_t i) { return mMeshes[i]; }
    const UIMesh& operator[](size_t i) const { return mMeshes[i]; }
    const UIMesh* begin() const { return mMeshes.data(); }
    const UIMesh* end() const { return mMeshes.data() + mCount; }

private:
    std::vector<UIMesh> mMeshes;  // the first mCount are in use
    size_t mCount = 0;
};

// Where a canvas is being drawn: the device, how world points land on it and the inherited
// CanvasGroup alpha.
struct UIDrawContext {
    RenderDevice* device = nullptr;
    const Camera* camera = nullptr;  // null: overlay (world = screen pixels)
    float alpha = 1;
    Vec2 ToDevice(Vec3 world) const;
};

// Base of what a canvas draws (images, texts). The graphic is drawn while it is enabled and its
// object is active under an enabled canvas; it catches the pointer while `raycastTarget` is on.
// A Selectable's colour transition multiplies `transitionColor` with the graphic's own colour, so
// game code may tint the colour freely.
class Graphic : public Behaviour, public IColored {
public:
    Color color() const override { return mColor; }
    void SetColor(Color c) override { mColor = c; }
    bool raycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool on);

    Color transitionColor() const { return mTransitionColor; }
    void SetTransitionColor(Color c) { mTransitionColor = c; }

    RectTransform* rectTransform() const;
    // The root canvas above this graphic, or null.
    Canvas* canvas() const;

    // True when the screen point falls in the rect (and passes the graphic's own test, e.g. an
    // image's alpha threshold). `eventCamera` null means overlay coordinates.
    virtual bool Raycast(Vec2 screenPoint, const Camera* eventCamera) const;
    // Appends the geometry in local units. Vertex colours include the graphic's colour.
    virtual void Populate(UIMeshList& out) const = 0;

    // Draws with the transition colour and context alpha applied.
    void DrawWith(const UIDrawContext& ctx) const;

    // The point in local units of this graphic's rect, or nullopt when the ray misses its plane.
    std::optional<Vec2> ScreenToLocal(Vec2 screenPoint, const Camera* eventCamera) const;

protected:
    // Device pixels per local unit in the draw under way (texts lay out at that resolution).
    float pixelScale() const { return mPixelScale; }

private:
    mutable float mPixelScale = 1;
    Color mColor = Color::White();
    Color mTransitionColor = Color::White();
    bool mRaycastTarget = true;
};

}  // namespace engine

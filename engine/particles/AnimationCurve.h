#pragma once
#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes on either side (used by smooth curves).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    constexpr bool operator==(const Keyframe&) const = default;
};

// A value over time through keys. Linear curves join the keys with straight lines; smooth ones use
// cubic Hermite segments with the keys' tangents. Before the first key and after the last the end
// value holds. An empty curve is 0 everywhere.
class AnimationCurve {
public:
    enum class Interpolation { Linear, Smooth };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys, Interpolation mode = Interpolation::Linear);
    static AnimationCurve Constant(float value) { return AnimationCurve({{0, value, 0, 0}, {1, value, 0, 0}}); }
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Smooth keys whose tangents follow their neighbours (Catmull-Rom style).
    static AnimationCurve Smooth(std::vector<Keyframe> keys);

    float Evaluate(float time) const;

    // Keys stay sorted by time; a key at the time of an existing one replaces it.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return mKeys; }
    int length() const { return static_cast<int>(mKeys.size()); }
    Interpolation interpolation() const { return mMode; }
    void SetInterpolation(Interpolation mode) { mMode = mode; }
    // Sets every key's tangents from its neighbours.
    void AutoTangents();

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> mKeys;
    Interpolation mMode = Interpolation::Linear;
};

}  // namespace engine

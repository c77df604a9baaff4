/*
 * Builds tween states and hands them to TweenSystem, which owns and advances them. A factory
 * method takes a state from the system, fills in the end values and two closures, one that reads
 * the start value and one that writes the current value, and wraps the id returned by Add in a
 * handle. Setters and Kill look that id up on every call, so they do nothing once the tween has
 * ended. Settings that shape the start are ignored after it, because the start and end values are
 * resolved at that moment.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

using Values = TweenState::Values;

// Negative, infinite and NaN times become 0. A zero duration lands on the end value in the tween's
// first step, without ever being divided by.
float Seconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }

// Sets all three fields together, so that no owner or flag of an earlier target remains. The flag
// is shared, which lets the system see that the target has gone without touching the object. A
// null target leaves the flag null, and the tween then simply runs to its end.
void Bind(TweenState& s, Object* target) {
    s.target = target;
    s.targetAlive = target ? target->AliveFlag() : nullptr;
    auto* component = dynamic_cast<Component*>(target);
    s.targetOwner = component ? component->gameObject() : nullptr;
}

// The state may be a recycled one, but it arrives cleared, so callers only set what differs from
// the defaults.
std::unique_ptr<TweenState> NewState(Object* target, int size, float duration) {
    auto s = TweenSystem::NewState();
    Bind(*s, target);
    s->size = size;
    s->duration = Seconds(duration);
    return s;
}

Values Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec3 Unpack3(const Values& v) { return {v[0], v[1], v[2]}; }

// Returns true when the caller has to stop. The empty handle it then returns has id 0, which no
// tween gets since ids start at 1, so chained setters fall through harmlessly.
bool Refuse(const void* target, const char* what) {
    if (target) return false;
    Log::Warning(std::string("Tween.") + what + ": no target");
    return true;
}

// A game object matches tweens on its components, but a component does not match those on its
// siblings. Callers reject null first, since it would equal the target of every untied tween.
bool Matches(const TweenState& s, const Object* target) {
    return s.target == target || (s.targetOwner && s.targetOwner == target);
}

}  // namespace

Tween Tween::Move(Transform* target, Vec3 to, float duration) {
    if (Refuse(target, "Move")) return {};
    auto s = NewState(target, 3, duration);
    s->to = Pack(to);
    // The closures hold a bare pointer. The system tests the alive flag of the bound target before
    // it calls them, so the object bound in NewState has to be the one they use.
    s->read = [target] { return Pack(target->position()); };
    s->write = [target](const Values& v) { target->SetPosition(Unpack3(v)); };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::MoveLocal(Transform* target, Vec3 to, float duration) {
    if (Refuse(target, "MoveLocal")) return {};
    auto s = NewState(target, 3, duration);
    s->to = Pack(to);
    s->read = [target] { return Pack(target->localPosition()); };
    s->write = [target](const Values& v) { target->SetLocalPosition(Unpack3(v)); };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::MoveX(Transform* target, float to, float duration) {
    if (Refuse(target, "MoveX")) return {};
    auto s = NewState(target, 1, duration);
    s->to = {to};
    s->read = [target] { return Values{target->position().x}; };
    s->write = [target](const Values& v) {
        // Read afresh on every write: a position kept from the start would undo a MoveY running on
        // the same object.
        Vec3 p = target->position();
        p.x = v[0];
        target->SetPosition(p);
    };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::MoveY(Transform* target, float to, float duration) {
    if (Refuse(target, "MoveY")) return {};
    auto s = NewState(target, 1, duration);
    s->to = {to};
    s->read = [target] { return Values{target->position().y}; };
    s->write = [target](const Values& v) {
        Vec3 p = target->position();
        p.y = v[0];
        target->SetPosition(p);
    };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::Scale(Transform* target, Vec3 to, float duration) {
    if (Refuse(target, "Scale")) return {};
    auto s = NewState(target, 3, duration);
    s->to = Pack(to);
    s->read = [target] { return Pack(target->localScale()); };
    s->write = [target](const Values& v) { target->SetLocalScale(Unpack3(v)); };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::Rotate(Transform* target, Vec3 eulerTo, float duration, RotateMode mode) {
    if (Refuse(target, "Rotate")) return {};
    auto s = NewState(target, 3, duration);
    s->to = Pack(eulerTo);
    // Start applies this once, to the angles it reads. From 10° to 350° the difference of 340°
    // wraps to -20°, so the end is -10° and the values written can leave 0..360. A relative tween
    // skips the wrapping.
    s->shortestAngles = mode == RotateMode::Shortest;
    s->read = [target] { return Pack(target->eulerAngles()); };
    s->write = [target](const Values& v) { target->SetEulerAngles(Unpack3(v)); };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::Fade(IColored* target, float alphaTo, float duration) {
    if (Refuse(target, "Fade")) return {};
    // IColored is not itself an Object, and the alive flag and kills by target need one, hence the
    // cast across to it.
    auto* object = dynamic_cast<Object*>(target);
    if (!object) {
        Log::Error("Tween.Fade: the target is not a scene object");
        return {};
    }
    auto s = NewState(object, 1, duration);
    s->to = {alphaTo};
    s->read = [target] { return Values{target->color().a}; };
    s->write = [target](const Values& v) {
        // Qualified because Tween::Color, the method, hides the type's name here. The tint is read
        // again on each write, so changes others make to red, green and blue survive.
        engine::Color c = target->color();
        c.a = v[0];
        target->SetColor(c);
    };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::Color(IColored* target, engine::Color to, float duration) {
    if (Refuse(target, "Color")) return {};
    auto* object = dynamic_cast<Object*>(target);
    if (!object) {
        Log::Error("Tween.Color: the target is not a scene object");
        return {};
    }
    auto s = NewState(object, 4, duration);
    s->to = {to.r, to.g, to.b, to.a};
    s->read = [target] {
        engine::Color c = target->color();
        return Values{c.r, c.g, c.b, c.a};
    };
    s->write = [target](const Values& v) { target->SetColor({v[0], v[1], v[2], v[3]}); };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto s = NewState(nullptr, 1, duration);
    s->to = {to};
    // The start is a fixed number, so with Relative() a tween from 10 with `to` = 5 ends at 15.
    s->read = [from] { return Values{from}; };
    s->write = [fn = std::move(onValue)](const Values& v) {
        // Without a listener the tween still runs its time and calls OnComplete, so it can serve
        // as a timer.
        if (fn) fn(v[0]);
    };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::To(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                float duration) {
    // Refused here because calling an empty std::function throws, and that would only show later,
    // in the frame loop. A null target is accepted.
    if (!get || !set) {
        Log::Warning("Tween.To: no getter or setter");
        return {};
    }
    auto s = NewState(target, 1, duration);
    s->to = {to};
    // Called once, when the tween starts; the setter runs on every step after that.
    s->read = [get = std::move(get)] { return Values{get()}; };
    s->write = [set = std::move(set)](const Values& v) { set(v[0]); };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween Tween::To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                float duration) {
    if (!get || !set) {
        Log::Warning("Tween.To: no getter or setter");
        return {};
    }
    auto s = NewState(target, 3, duration);
    s->to = Pack(to);
    s->read = [get = std::move(get)] { return Pack(get()); };
    s->write = [set = std::move(set)](const Values& v) { set(Unpack3(v)); };
    return Tween(TweenSystem::Add(std::move(s)));
}

Tween& Tween::Delay(float seconds) {
    if (auto* s = TweenSystem::Find(mId); s && !s->started) s->delay = Seconds(seconds);
    return *this;
}

// The curve is looked up on each write, so a change midway makes the value jump: at half time,
// going from Linear to OutQuad moves it from 0.5 to 0.75 of the way.
Tween& Tween::SetEase(Ease ease) {
    if (auto* s = TweenSystem::Find(mId)) s->ease = ease;
    return *this;
}

Tween& Tween::Relative(bool relative) {
    if (auto* s = TweenSystem::Find(mId); s && !s->started) s->relative = relative;
    return *this;
}

Tween& Tween::IgnoreTimeScale(bool ignore) {
    if (auto* s = TweenSystem::Find(mId); s && !s->started) s->unscaled = ignore;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto* s = TweenSystem::Find(mId)) s->name = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto* s = TweenSystem::Find(mId); s && !s->started) Bind(*s, target);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* s = TweenSystem::Find(mId)) s->onUpdate = std::move(fn);
    return *this;
}

// Replaces the earlier callback. The tween is marked done before the callback runs, so setting a
// new one from inside it has no effect.
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* s = TweenSystem::Find(mId)) s->onComplete = std::move(fn);
    return *this;
}

bool Tween::IsPlaying() const {
    auto* s = TweenSystem::Find(mId);
    // A tween whose target has died stays in the list until the next pass marks it done, hence the
    // second test.
    return s && !s->TargetGone();
}

void Tween::Kill(bool complete) {
    if (auto* s = TweenSystem::Find(mId)) TweenSystem::Kill(*s, complete);
}

int Tween::KillTarget(Object* target, bool complete) {
    if (!target) return 0;
    return TweenSystem::KillWhere(complete, [target](const TweenState& s) { return Matches(s, target); });
}

bool Tween::IsTweeningTarget(Object* target) {
    if (!target) return false;
    return TweenSystem::AnyWhere([target](const TweenState& s) { return Matches(s, target); });
}

int Tween::KillById(std::string_view id, bool complete) {
    // The name is compared again after completion callbacks have run, so the text behind `id` has
    // to outlive the whole call. Names need not be unique; all matching tweens are stopped.
    return TweenSystem::KillWhere(complete, [id](const TweenState& s) { return s.name == id; });
}

int Tween::KillAll(bool complete) {
    // Tweens that completion callbacks create during the call are left running and not counted.
    return TweenSystem::KillWhere(complete, [](const TweenState&) { return true; });
}

int Tween::ActiveCount() { return TweenSystem::ActiveCount(); }

}  // namespace engine

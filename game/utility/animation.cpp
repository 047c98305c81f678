#include "utility/animation.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"

namespace game::animation {

namespace {

double numberOr(const nlohmann::json& spec, const char* key, double fallback) {
    auto it = spec.find(key);
    return it != spec.end() && it->is_number() ? it->get<double>() : fallback;
}

engine::ImageRef loadFrame(Animation& a, const std::string& prefix, int file) {
    auto img =
        rt().display().newImageRect(a.group, prefix + std::to_string(file) + ".png", a.width, a.height);
    img->isVisible = false;
    a.frames.push_back(img);
    return img;
}

void showNext(const AnimationRef& a);

// The end of one frame's time: hide it, then either finish or show the next one.
void stepDone(const AnimationRef& a) {
    a->handle = 0;
    if (!a->group || a->group->isRemoved()) {
        // Taken off the screen: nothing is left to show, so the steps end here.
        a->active = false;
        return;
    }
    a->frames[static_cast<size_t>(a->currentFrame - 1)]->isVisible = false;
    if (a->currentFrame == a->numFrames && a->currentLoop == a->loopCount) {
        engine::console::print("endt");
        // Rewound before the end event goes out, so that a listener may play it again.
        a->currentFrame = 0;
        a->currentLoop = 1;
        a->active = false;
        dispatch("end_" + a->name, {{"target", engine::Value::opaque(a)}});
        return;
    }
    if (a->currentFrame == a->numFrames) {
        a->currentLoop += 1;
        a->currentFrame = 0;
    }
    showNext(a);
}

void showNext(const AnimationRef& a) {
    a->active = true;
    const double stepMs = a->totalDelay / a->numFrames;
    a->currentFrame += 1;
    a->frames[static_cast<size_t>(a->currentFrame - 1)]->isVisible = true;
    // The pending step holds the animation alive; it is the only thing that must.
    a->handle = rt().timers().performWithDelay(
        stepMs, [a] { stepDone(a); }, 1, a->tag);
}

} // namespace

AnimationRef newAnimation() {
    return std::make_shared<Animation>();
}

void initialize(Animation& a, const nlohmann::json& spec) {
    const int n = static_cast<int>(numberOr(spec, "frames", 0));
    a.loopCount = static_cast<int>(numberOr(spec, "loop_count", 0));
    a.width = numberOr(spec, "width", 0);
    a.height = numberOr(spec, "height", 0);
    a.numFrames = n;
    auto name = spec.find("name");
    a.name = name != spec.end() && name->is_string() ? name->get<std::string>() : "animation";
    a.totalDelay = numberOr(spec, "delay", 0);
    a.currentLoop = 1;
    a.frames.clear();
    a.group = rt().display().newGroup();

    auto file = spec.find("filename");
    const std::string prefix = file != spec.end() && file->is_string() ? file->get<std::string>() : "";
    for (int i = 1; i <= n; ++i)
        loadFrame(a, prefix, i);

    auto style = spec.find("style");
    if (style != spec.end() && style->is_string() && *style == "bounce" && n >= 2) {
        // The way back uses images of its own: files N-1 down to 2, so that neither end
        // frame shows twice in a row.
        a.numFrames = n + (n - 2);
        for (int i = n - 1; i >= 2; --i)
            loadFrame(a, prefix, i);
    }

    a.group->anchorChildren = true;
    a.group->setPosition(numberOr(spec, "xPos", 0), numberOr(spec, "yPos", 0));
    a.currentFrame = 0;
    a.active = false;
}

void play(const AnimationRef& a, const std::string& tag) {
    if (!a || a->active || a->numFrames <= 0 || a->frames.size() < static_cast<size_t>(a->numFrames)) return;
    if (!a->group || a->group->isRemoved()) return;
    a->tag = tag;
    showNext(a);
}

void stop(Animation& a) {
    if (a.handle) rt().timers().cancel(a.handle);
    a.handle = 0;
    for (const auto& f : a.frames)
        f->isVisible = false;
    a.currentFrame = 0;
    a.currentLoop = 1;
    a.active = false;
}

AnimationRef fromValue(const engine::Value& v) {
    const std::any* any = v.asOpaque();
    if (!any) return nullptr;
    const AnimationRef* a = std::any_cast<AnimationRef>(any);
    return a ? *a : nullptr;
}

} // namespace game::animation

#pragma once
// Something that can draw the display tree (a window, or an offscreen target).

namespace engine {

class Group;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const Group& stage) = 0;
};

} // namespace engine

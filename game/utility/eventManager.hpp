#pragma once
// The event registry: keeps the listeners that scenes attach to the global bus or to display
// objects, so that a scene can take all of its own away at once by its tag. It is driven by
// three bus events: "addEvent" (field data: a listener record), "removeEvent" (field
// eventName) and "removeAllEvents" (field eventTag).

#include "engine/DisplayObject.hpp"
#include "engine/EventBus.hpp"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace game {

// Stands for the global event bus as a listener's target.
struct BusMarker {
    bool operator==(const BusMarker&) const = default;
};

// One registration. Every field is optional: a record is equal to a held one when every
// field it has matches (strings by content, handlers and objects by identity).
struct ListenerRecord {
    std::optional<std::string> name;
    engine::Handler func; // null: absent
    std::optional<std::variant<BusMarker, std::weak_ptr<engine::DisplayObject>>> target;
    std::optional<std::string> tag;
};

namespace eventManager {

// Starts listening for the three registry events (and "sceneLeaving", which removes the
// listeners of the tag left); forgets any earlier records. A second start replaces the
// first one's bus listeners.
void initialize();

// Builds a record and dispatches it with "addEvent", as every scene does.
void addListener(const std::string& name, const engine::Handler& func, const std::string& tag);
void addObjectListener(const engine::ObjectRef& target, const std::string& name, const engine::Handler& func,
                       const std::string& tag);
// Dispatches "addEvent" with a record built by the caller.
void addRecord(const ListenerRecord& record);
void removeAllEvents(const std::string& tag);
void removeEvent(const std::string& eventName);

// The records held, first accepted first.
const std::vector<ListenerRecord>& records();

} // namespace eventManager
} // namespace game

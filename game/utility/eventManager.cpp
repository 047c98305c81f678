/*
 * Keeps a table of listener records in step with the handlers attached to the bus and to display
 * objects. The public add and remove functions only dispatch events; the handlers that initialize
 * puts on the bus do the work, so it must run before the first registration. An accepted record
 * passes through attach and then joins the table, and removal walks the table and detaches each
 * match through the same attach. Tagged frame listeners take a detour through busHandler, which
 * swaps in a wrapper.
 */
#include "utility/eventManager.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"

#include <map>
#include <sstream>
#include <utility>

namespace game::eventManager {

namespace {

std::vector<ListenerRecord> table;

// Compares by ownership, not by address, so it also works for objects already destroyed: their
// weak pointers still differ from that of a new object placed in the same memory.
bool sameTarget(const std::variant<BusMarker, std::weak_ptr<engine::DisplayObject>>& a,
                const std::variant<BusMarker, std::weak_ptr<engine::DisplayObject>>& b) {
    if (a.index() != b.index()) return false;
    if (std::holds_alternative<BusMarker>(a)) return true;
    const auto& wa = std::get<1>(a);
    const auto& wb = std::get<1>(b);
    return !wa.owner_before(wb) && !wb.owner_before(wa);
}

// Only the fields the new record has are compared.
bool matches(const ListenerRecord& incoming, const ListenerRecord& held) {
    // An empty optional never equals a filled one, so a field the held record lacks counts as a
    // difference. A new record with just a name and a tag is refused by any held record with both,
    // whatever its handler.
    if (incoming.name && incoming.name != held.name) return false;
    if (incoming.func && incoming.func != held.func) return false;
    if (incoming.target && (!held.target || !sameTarget(*incoming.target, *held.target))) return false;
    if (incoming.tag && incoming.tag != held.tag) return false;
    return true;
}

std::string describeTarget(const std::variant<BusMarker, std::weak_ptr<engine::DisplayObject>>& t) {
    if (std::holds_alternative<BusMarker>(t)) return "Runtime";
    const auto obj = std::get<1>(t).lock();
    if (!obj) return "removed object";
    std::ostringstream s;
    s << obj->kindName() << ": " << static_cast<const void*>(obj.get());
    return s.str();
}

void printRefusal(const ListenerRecord& r) {
    engine::console::print("LISTENER ALREADY IN TABLE");
    if (r.name) engine::console::print("name: " + *r.name);
    if (r.func) {
        std::ostringstream s;
        s << "func: function: " << static_cast<const void*>(r.func.get());
        engine::console::print(s.str());
    }
    if (r.target) engine::console::print("target: " + describeTarget(*r.target));
    if (r.tag) engine::console::print("tag: " + *r.tag);
    engine::console::print("END ALREADY IN TABLE");
}

// A scene's per-frame work stands still with the scene: a tagged "enterFrame" listener goes on
// the bus behind a handler that skips the frames of a suspended tag. The registry keeps the
// caller's handler (records compare by it); these are the ones on the bus.
std::map<std::pair<const engine::HandlerFn*, std::string>, engine::Handler> frameHandlers;

// Gives attach the handler that is really on the bus. The wrapper is stored under the handler's
// address and the tag when it is added, so that removal can find that same wrapper again; a fresh
// one would not be recognised as the one attached. The name is dereferenced unchecked because
// attach has already tested it.
engine::Handler busHandler(const ListenerRecord& r, bool on) {
    if (*r.name != "enterFrame" || !r.tag || r.tag->empty()) return r.func;
    const auto key = std::make_pair(r.func.get(), *r.tag);
    auto it = frameHandlers.find(key);
    if (it == frameHandlers.end()) {
        if (!on) return r.func;
        it = frameHandlers
                 .emplace(key, engine::makeHandler([func = r.func, tag = *r.tag](const engine::Event& e) {
                              // The tag is looked up on each call, so a resumed scene's frame work
                              // continues without being registered again.
                              return rt().isTagSuspended(tag) ? false : (*func)(e);
                          }))
                 .first;
    }
    // Copied out before the erase, which destroys the map's own entry.
    engine::Handler h = it->second;
    if (!on) frameHandlers.erase(it);
    return h;
}

void attach(const ListenerRecord& r, bool on) {
    // A record without a name, handler or target attaches nothing, yet onAddEvent still keeps it
    // in the table.
    if (!r.name || !r.func || !r.target) return;
    if (std::holds_alternative<BusMarker>(*r.target)) {
        const engine::Handler h = busHandler(r, on);
        if (on) {
            rt().bus().addEventListener(*r.name, h);
        } else {
            rt().bus().removeEventListener(*r.name, h);
        }
        return;
    }
    // An object that is already gone needs no detaching, so a failed lock is simply passed over.
    if (const auto obj = std::get<1>(*r.target).lock()) {
        if (on) {
            obj->addEventListener(*r.name, r.func);
        } else {
            obj->removeEventListener(*r.name, r.func);
        }
    }
}

void onAddEvent(const engine::Event& e) {
    const std::any* data = e.get("data").asOpaque();
    // The pointer form of any_cast answers null for a wrong type instead of throwing, so a stray
    // payload ends in the console line below.
    const auto* record = data ? std::any_cast<ListenerRecord>(data) : nullptr;
    if (!record) {
        engine::console::print("addEvent WITHOUT A LISTENER RECORD");
        return;
    }
    for (const auto& held : table) {
        if (matches(*record, held)) {
            printRefusal(*record);
            return;
        }
    }
    attach(*record, true);
    table.push_back(*record);
}

// Walks from the end so the list can shrink as it goes.
template <class Pred> void removeWhere(Pred pred) {
    // The test comes before the decrement: three records are visited as 2, 1, 0, and an empty
    // table never enters the loop, so the unsigned index is not used after wrapping.
    for (size_t i = table.size(); i-- > 0;) {
        if (pred(table[i])) {
            // Detach first: attach reads the record that the next line destroys.
            attach(table[i], false);
            table.erase(table.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The registry's own bus listeners, kept so that a second start replaces the first.
std::vector<std::pair<std::string, engine::Handler>> own;

void removeTagged(const std::string& tag) {
    // A record without a tag never matches here, not even an empty tag.
    removeWhere([&](const ListenerRecord& r) { return r.tag == tag; });
}

} // namespace

void initialize() {
    auto& bus = rt().bus();
    for (const auto& [name, handler] : own)
        bus.removeEventListener(name, handler);
    own.clear();
    table.clear();
    frameHandlers.clear();
    auto listen = [&](const char* name, engine::Handler h) {
        bus.addEventListener(name, h);
        // The bus gets its copy first, because the move leaves h empty.
        own.emplace_back(name, std::move(h));
    };
    listen("addEvent", engine::makeListener(onAddEvent));
    listen("removeEvent", engine::makeListener([](const engine::Event& e) {
               const std::string name = e.string("eventName");
               // Goes by name alone, so it takes away the listeners of all tags and targets under
               // that name.
               removeWhere([&](const ListenerRecord& r) { return r.name == name; });
           }));
    listen("removeAllEvents",
           engine::makeListener([](const engine::Event& e) { removeTagged(e.string("eventTag")); }));
    // A scene being left loses its listeners at once, not only when it is hidden.
    listen("sceneLeaving",
           engine::makeListener([](const engine::Event& e) { removeTagged(e.string("tag")); }));
}

// Returns nothing about the outcome: a refused duplicate shows only in the console and in
// records().
void addRecord(const ListenerRecord& record) {
    dispatch("addEvent", {{"data", engine::Value::opaque(record)}});
}

void addListener(const std::string& name, const engine::Handler& func, const std::string& tag) {
    addRecord(ListenerRecord{name, func, BusMarker{}, tag});
}

void addObjectListener(const engine::ObjectRef& target, const std::string& name, const engine::Handler& func,
                       const std::string& tag) {
    // Held weakly, so a registration does not keep its target alive.
    addRecord(ListenerRecord{name, func, std::weak_ptr<engine::DisplayObject>(target), tag});
}

void removeAllEvents(const std::string& tag) {
    dispatch("removeAllEvents", {{"eventTag", tag}});
}
void removeEvent(const std::string& eventName) {
    dispatch("removeEvent", {{"eventName", eventName}});
}

// This is the live table, so a later add or remove can invalidate iterators and element references
// taken from it.
const std::vector<ListenerRecord>& records() {
    return table;
}

} // namespace game::eventManager

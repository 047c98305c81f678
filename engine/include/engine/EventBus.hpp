#pragma once
// Observer pattern: named events delivered synchronously to handlers with identity.

#include "engine/Value.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A handler returns true when it has handled (consumed) the event. Handlers are held by
// shared pointer so that their identity can be compared and they can be removed again.
using HandlerFn = std::function<bool(const Event&)>;
using Handler = std::shared_ptr<const HandlerFn>;

inline Handler makeHandler(HandlerFn fn) {
    return std::make_shared<const HandlerFn>(std::move(fn));
}
// Convenience for handlers that never consume.
inline Handler makeListener(std::function<void(const Event&)> fn) {
    return makeHandler([fn = std::move(fn)](const Event& e) {
        fn(e);
        return false;
    });
}

// Listeners of one object or of the global bus, per event name. The same handler may be
// attached more than once; each attachment is called. Removal takes away one attachment.
// Adding or removing during a dispatch is safe: a handler removed mid-dispatch is not called.
class ListenerTable {
public:
    void add(const std::string& name, const Handler& h);
    bool remove(const std::string& name, const Handler& h);
    void clear();
    bool has(const std::string& name) const;
    size_t count(const std::string& name, const Handler& h) const;
    size_t count(const std::string& name) const;

    // Calls every handler of e.name in order. With stopWhenHandled the first handler that
    // returns true ends the delivery. Returns whether any handler returned true.
    bool dispatch(const Event& e, bool stopWhenHandled) const;

private:
    struct Entry {
        Handler handler;
        bool attached = true;
    };
    std::vector<std::pair<std::string, std::shared_ptr<Entry>>> entries_;
};

// The application-wide bus. Every listener has run when dispatch returns.
class EventBus {
public:
    void addEventListener(const std::string& name, const Handler& h) { table_.add(name, h); }
    bool removeEventListener(const std::string& name, const Handler& h) { return table_.remove(name, h); }
    bool hasEventListener(const std::string& name) const { return table_.has(name); }
    size_t listenerCount(const std::string& name, const Handler& h) const { return table_.count(name, h); }
    size_t listenerCount(const std::string& name) const { return table_.count(name); }
    bool dispatchEvent(const Event& e) const { return table_.dispatch(e, false); }
    bool dispatchEvent(const std::string& name, Fields fields = {}) const {
        return dispatchEvent(Event{name, std::move(fields)});
    }
    void clear() { table_.clear(); }

private:
    ListenerTable table_;
};

} // namespace engine

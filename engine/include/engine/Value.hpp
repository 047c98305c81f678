#pragma once
// Values carried by events and by data-driven object fields.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class DisplayObject;
using ObjectRef = std::shared_ptr<DisplayObject>;

// A small variant: none, bool, number, string, display object, or an opaque value
// (listener records and other structures the engine does not need to understand).
class Value {
public:
    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int n) : v_(static_cast<double>(n)) {}
    Value(double n) : v_(n) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(ObjectRef o) : v_(std::move(o)) {}
    static Value opaque(std::any a) {
        Value v;
        v.v_ = std::move(a);
        return v;
    }

    bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(v_); }
    bool isOpaque() const { return std::holds_alternative<std::any>(v_); }

    bool asBool(bool fallback = false) const { return isBool() ? std::get<bool>(v_) : fallback; }
    double asNumber(double fallback = 0) const { return isNumber() ? std::get<double>(v_) : fallback; }
    const std::string& asString() const;
    ObjectRef asObject() const { return isObject() ? std::get<ObjectRef>(v_) : nullptr; }
    const std::any* asOpaque() const { return isOpaque() ? &std::get<std::any>(v_) : nullptr; }

    // Readable form for console lines.
    std::string toString() const;

    // Equality as the event registry needs it: strings by content, objects by identity,
    // opaque values never equal.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, double, std::string, ObjectRef, std::any> v_;
};

using Fields = std::map<std::string, Value, std::less<>>;

// An event: a name and named fields. Touch and tap events carry "phase", "x", "y",
// "xStart", "yStart" and "target".
struct Event {
    std::string name;
    Fields fields;

    const Value& get(std::string_view key) const;
    bool has(std::string_view key) const { return fields.find(key) != fields.end(); }
    double number(std::string_view key, double fallback = 0) const { return get(key).asNumber(fallback); }
    const std::string& string(std::string_view key) const { return get(key).asString(); }
    ObjectRef object(std::string_view key) const { return get(key).asObject(); }
};

} // namespace engine

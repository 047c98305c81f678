/*
 * Reads, prints and compares a value that holds one of several types, and looks up an event's
 * fields. A missing string or field yields a reference to a static empty one instead of an error.
 */
#include "engine/Value.hpp"

#include "engine/DisplayObject.hpp"

#include <sstream>

namespace engine {

const std::string& Value::asString() const {
    static const std::string empty;
    return isString() ? std::get<std::string>(v_) : empty;
}

std::string Value::toString() const {
    if (isNone()) return "nil";
    if (isBool()) return asBool() ? "true" : "false";
    if (isNumber()) {
        std::ostringstream s;
        // Default stream formatting keeps six significant digits: 1234567 prints as 1.23457e+06.
        s << asNumber();
        return s.str();
    }
    if (isString()) return asString();
    if (isObject()) {
        const ObjectRef o = asObject();
        // A null object prints like no value, though operator== tells the two apart by type.
        if (!o) return "nil";
        std::ostringstream s;
        s << o->kindName() << ": " << static_cast<const void*>(o.get());
        return s.str();
    }
    std::ostringstream s;
    s << "opaque: " << static_cast<const void*>(asOpaque());
    return s.str();
}

bool Value::operator==(const Value& other) const {
    // Nothing is converted: the number 1 does not equal the string "1".
    if (v_.index() != other.v_.index()) return false;
    if (isNone()) return true;
    if (isBool()) return asBool() == other.asBool();
    if (isNumber()) return asNumber() == other.asNumber();
    if (isString()) return asString() == other.asString();
    if (isObject()) return asObject() == other.asObject();
    return false;
}

const Value& Event::get(std::string_view key) const {
    static const Value none;
    auto it = fields.find(key);
    return it == fields.end() ? none : it->second;
}

} // namespace engine

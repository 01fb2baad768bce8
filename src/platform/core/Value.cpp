/*
 * A tagged value whose variant index doubles as its kind, so the order of the variant's
 * alternatives has to match the Kind enumerators. The accessors check that kind before they read
 * the variant: the strict ones throw through one shared helper, the lenient ones give an empty
 * result. Equality and hashing look at the same stored data, which lets a value serve as a hash
 * key. WeakValue builds on this: it records the kind once, holds references through weak pointers
 * and rebuilds an ordinary Value on demand.
 */
#include "platform/core/Value.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// A null pointer leaves the default alternative in place, so the result is nil and not a table
// holding null. WeakValue::lock relies on this for references that have died.
Value::Value(TablePtr t) {
    if (t) data_ = std::move(t);
}

Value::Value(FunctionPtr f) {
    if (f) data_ = std::move(f);
}

// The public template constructor converts a pointer to an Object subclass and delegates here; the
// tag keeps the two overloads apart. Null becomes nil here too.
Value::Value(ObjectPtr o, ObjectTag) {
    if (o) data_ = std::move(o);
}

// Zero and the empty string count as true.
bool Value::truthy() const {
    if (isNil()) return false;
    if (isBoolean()) return std::get<bool>(data_);
    return true;
}

namespace {
// Since this does not return, the accessors can read the variant straight after their check.
// asNumber on a string reports "number expected, got string".
[[noreturn]] void wrongKind(const char* expected, const Value& v) {
    throw AssertionError(std::string(expected) + " expected, got " + v.kindName());
}
}  // namespace

bool Value::asBoolean() const {
    if (!isBoolean()) wrongKind("boolean", *this);
    return std::get<bool>(data_);
}

double Value::asNumber() const {
    if (!isNumber()) wrongKind("number", *this);
    return std::get<double>(data_);
}

// The reference points into this value's own storage, so it goes stale once the value is
// reassigned or destroyed; toString hands out a copy instead.
const std::string& Value::asString() const {
    if (!isString()) wrongKind("string", *this);
    return std::get<std::string>(data_);
}

const TablePtr& Value::asTable() const {
    if (!isTable()) wrongKind("table", *this);
    return std::get<TablePtr>(data_);
}

const FunctionPtr& Value::asFunction() const {
    if (!isFunction()) wrongKind("function", *this);
    return std::get<FunctionPtr>(data_);
}

const ObjectPtr& Value::asObject() const {
    if (!isObject()) wrongKind("object", *this);
    return std::get<ObjectPtr>(data_);
}

std::optional<bool> Value::toBoolean() const {
    if (!isBoolean()) return std::nullopt;
    return std::get<bool>(data_);
}

std::optional<double> Value::toNumber() const {
    if (!isNumber()) return std::nullopt;
    return std::get<double>(data_);
}

std::optional<std::string> Value::toString() const {
    if (!isString()) return std::nullopt;
    return std::get<std::string>(data_);
}

TablePtr Value::toTable() const {
    return isTable() ? std::get<TablePtr>(data_) : nullptr;
}

FunctionPtr Value::toFunction() const {
    return isFunction() ? std::get<FunctionPtr>(data_) : nullptr;
}

Value Value::call(const Args& args) const {
    if (!isFunction()) wrongKind("function", *this);
    return (*std::get<FunctionPtr>(data_))(args);
}

const char* Value::kindName() const {
    switch (kind()) {
        case Kind::Nil:
            return "nil";
        case Kind::Boolean:
            return "boolean";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Table:
            return "table";
        case Kind::Function:
            return "function";
        case Kind::Object:
            return "userdata";
    }
    // Reached only when the index matches no enumerator, as when a throwing assignment has left
    // the variant valueless.
    return "?";
}

std::string formatNumber(double n) {
    if (std::isnan(n)) return n != n && std::signbit(n) ? "-nan" : "nan";
    if (std::isinf(n)) return n > 0 ? "inf" : "-inf";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14g", n);
    return buffer;
}

std::string Value::describe() const {
    char buffer[64];
    switch (kind()) {
        case Kind::Nil:
            return "nil";
        case Kind::Boolean:
            return std::get<bool>(data_) ? "true" : "false";
        case Kind::Number:
            return formatNumber(std::get<double>(data_));
        case Kind::String:
            return std::get<std::string>(data_);
        case Kind::Table:
            std::snprintf(buffer, sizeof buffer, "table: %p",
                          static_cast<const void*>(std::get<TablePtr>(data_).get()));
            return buffer;
        case Kind::Function:
            std::snprintf(buffer, sizeof buffer, "function: %p",
                          static_cast<const void*>(std::get<FunctionPtr>(data_).get()));
            return buffer;
        case Kind::Object:
            std::snprintf(buffer, sizeof buffer, "userdata: %p",
                          static_cast<const void*>(std::get<ObjectPtr>(data_).get()));
            return buffer;
    }
    return "?";
}

// The variant compares its index before its content, so the number 1 and the string "1" differ.
// NaN is unequal even to itself.
bool operator==(const Value& a, const Value& b) {
    return a.data_ == b.data_;
}

// Equal values must hash alike, so this hashes what == compares: the content of plain values, the
// address of references. The seed comes from the index, so true and 1 start from different seeds.
std::size_t Value::hash() const {
    const std::size_t seed = data_.index() * 0x9e3779b97f4a7c15ULL;
    switch (kind()) {
        case Kind::Nil:
            return seed;
        case Kind::Boolean:
            return seed ^ std::hash<bool>{}(std::get<bool>(data_));
        case Kind::Number: {
            double n = std::get<double>(data_);
            if (n == 0) n = 0;  // -0 and 0 are one key
            return seed ^ std::hash<double>{}(n);
        }
        case Kind::String:
            return seed ^ std::hash<std::string>{}(std::get<std::string>(data_));
        case Kind::Table:
            return seed ^ std::hash<const void*>{}(std::get<TablePtr>(data_).get());
        case Kind::Function:
            return seed ^ std::hash<const void*>{}(std::get<FunctionPtr>(data_).get());
        case Kind::Object:
            return seed ^ std::hash<const void*>{}(std::get<ObjectPtr>(data_).get());
    }
    return seed;
}

// The kind is fixed here and decides which single member lock and expired consult later.
WeakValue::WeakValue(const Value& v) : kind_(v.kind()) {
    switch (kind_) {
        case Value::Kind::Table:
            table_ = v.asTable();
            break;
        case Value::Kind::Function:
            function_ = v.asFunction();
            break;
        case Value::Kind::Object:
            object_ = v.asObject();
            break;
        default:
            strong_ = v;
            break;
    }
}

Value WeakValue::lock() const {
    switch (kind_) {
        case Value::Kind::Table:
            return Value(table_.lock());
        case Value::Kind::Function:
            return Value(function_.lock());
        case Value::Kind::Object:
            return Value(object_.lock());
        default:
            return strong_;
    }
}

// Plain values cannot expire. A stored nil therefore reports false although lock gives nil, which
// tells it apart from a table that has died.
bool WeakValue::expired() const {
    switch (kind_) {
        case Value::Kind::Table:
            return table_.expired();
        case Value::Kind::Function:
            return function_.expired();
        case Value::Kind::Object:
            return object_.expired();
        default:
            return false;
    }
}

}  // namespace gv

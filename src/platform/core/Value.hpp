#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Object.hpp"

namespace gv {

class Table;
class Function;
using TablePtr = std::shared_ptr<Table>;
using FunctionPtr = std::shared_ptr<Function>;

// A dynamic value: absent (nil), boolean, number, string, table, function or object.
// Tables, functions and objects are references compared by identity; the rest compare by value.
class Value {
public:
    enum class Kind { Nil, Boolean, Number, String, Table, Function, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(double n) : data_(n) {}
    Value(int n) : data_(static_cast<double>(n)) {}
    Value(long n) : data_(static_cast<double>(n)) {}
    Value(long long n) : data_(static_cast<double>(n)) {}
    Value(unsigned n) : data_(static_cast<double>(n)) {}
    Value(unsigned long n) : data_(static_cast<double>(n)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(TablePtr t);
    Value(FunctionPtr f);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) : Value(static_cast<ObjectPtr>(std::move(o)), ObjectTag{}) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isTable() const { return kind() == Kind::Table; }
    bool isFunction() const { return kind() == Kind::Function; }
    bool isObject() const { return kind() == Kind::Object; }

    // Truthiness: only nil and false are false.
    bool truthy() const;
    explicit operator bool() const { return truthy(); }

    // Accessors that assert the kind (throw gv::AssertionError on a mismatch).
    bool asBoolean() const;
    double asNumber() const;
    const std::string& asString() const;
    const TablePtr& asTable() const;
    const FunctionPtr& asFunction() const;
    const ObjectPtr& asObject() const;

    // Lenient accessors: absent when the value is of another kind.
    std::optional<bool> toBoolean() const;
    std::optional<double> toNumber() const;
    std::optional<std::string> toString() const;
    TablePtr toTable() const;
    FunctionPtr toFunction() const;
    template <class T>
    std::shared_ptr<T> toObject() const {
        if (!isObject()) return nullptr;
        return std::dynamic_pointer_cast<T>(std::get<ObjectPtr>(data_));
    }

    // Calls a function value; calling anything else is an assertion.
    Value call(const std::vector<Value>& args = {}) const;

    // The text a print of this value shows ("3", "3.5", "true", "nil", "table: 0x...").
    std::string describe() const;
    const char* kindName() const;

    friend bool operator==(const Value& a, const Value& b);
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

    std::size_t hash() const;

private:
    struct ObjectTag {};
    Value(ObjectPtr o, ObjectTag);

    std::variant<std::monostate, bool, double, std::string, TablePtr, FunctionPtr, ObjectPtr> data_;
};

using Args = std::vector<Value>;

// Formats a number the way the library prints numbers ("%.14g").
std::string formatNumber(double n);

struct ValueHash {
    std::size_t operator()(const Value& v) const { return v.hash(); }
};

// A reference that does not keep tables, functions or objects alive; other values are kept.
class WeakValue {
public:
    WeakValue() = default;
    explicit WeakValue(const Value& v);
    Value lock() const;
    bool expired() const;

private:
    Value strong_;
    std::weak_ptr<Table> table_;
    std::weak_ptr<Function> function_;
    std::weak_ptr<Object> object_;
    Value::Kind kind_ = Value::Kind::Nil;
};

}  // namespace gv

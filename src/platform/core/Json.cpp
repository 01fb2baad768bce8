#include "platform/core/Json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.hpp"

namespace gv::json {

namespace {

using Json = nlohmann::ordered_json;

// Guards against cyclic tables, which have no JSON form.
constexpr int kMaxDepth = 200;

Json toJson(const Value& v, int depth) {
    if (depth > kMaxDepth) throw AssertionError("json encode: table nested too deeply (cycle?)");
    switch (v.kind()) {
        case Value::Kind::Nil:
            return nullptr;
        case Value::Kind::Boolean:
            return v.asBoolean();
        case Value::Kind::Number: {
            const double n = v.asNumber();
            if (!std::isfinite(n)) throw AssertionError("json encode: number is not finite");
            if (n == std::floor(n) && std::fabs(n) < 9.0e15) return static_cast<long long>(n);
            return n;
        }
        case Value::Kind::String:
            return v.asString();
        case Value::Kind::Table: {
            const auto& t = *v.asTable();
            if (t.length() > 0 && t.length() == t.size()) {
                auto array = Json::array();
                for (std::size_t i = 1; i <= t.length(); ++i)
                    array.push_back(toJson(t.at(i), depth + 1));
                return array;
            }
            auto object = Json::object();
            // Text keys of a table are all different, so they are appended without the map's
            // search for an existing member, which would make large objects quadratic. A number
            // key may share its text with a text key: those tables take the searching road.
            bool textKeysOnly = true;
            t.forEach([&](const Value& key, const Value&) { textKeysOnly &= key.isString(); });
            auto& members =
                static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
            if (textKeysOnly) members.reserve(t.size());
            t.forEach([&](const Value& key, const Value& value) {
                if (textKeysOnly) {
                    members.emplace_back(key.asString(), toJson(value, depth + 1));
                    return;
                }
                std::string name;
                if (key.isString()) {
                    name = key.asString();
                } else if (key.isNumber()) {
                    name = formatNumber(key.asNumber());
                } else {
                    throw AssertionError(std::string("json encode: cannot use a ") +
                                         key.kindName() + " as a key");
                }
                object[name] = toJson(value, depth + 1);
            });
            return object;
        }
        case Value::Kind::Function:
        case Value::Kind::Object:
            throw AssertionError(std::string("json encode: cannot encode a ") + v.kindName());
    }
    return nullptr;
}

Value fromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return {};
        case Json::value_t::boolean:
            return j.get<bool>();
        case Json::value_t::number_integer:
            return static_cast<double>(j.get<long long>());
        case Json::value_t::number_unsigned:
            return static_cast<double>(j.get<unsigned long long>());
        case Json::value_t::number_float:
            return j.get<double>();
        case Json::value_t::string:
            return j.get<std::string>();
        case Json::value_t::array: {
            auto t = Table::make();
            double index = 1;
            for (const auto& element : j) {
                Value v = fromJson(element);
                if (!v.isNil()) t->set(index, std::move(v));
                index += 1;
            }
            return t;
        }
        case Json::value_t::object: {
            auto t = Table::make();
            for (auto it = j.begin(); it != j.end(); ++it) {
                Value v = fromJson(it.value());
                if (!v.isNil()) t->set(it.key(), std::move(v));
            }
            return t;
        }
        case Json::value_t::binary:
            return {};
    }
    return {};
}

}  // namespace

std::string encode(const Value& value) {
    return toJson(value, 0).dump();
}

std::optional<Value> decode(const std::string& text, std::string* error) {
    try {
        // Object keys keep their document order.
        return fromJson(Json::parse(text));
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace gv::json

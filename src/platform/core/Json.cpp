/*
 * Turns values into JSON text and back by two separate roads. Encoding walks the value recursively
 * into a JSON tree and then writes that tree out. Decoding feeds the parser's events to a builder,
 * which keeps a stack of unfinished tables and attaches each one to its parent when it closes.
 * Both directions apply the same depth limit, but encoding reports failure by throwing and
 * decoding by returning nothing with a reason.
 */
#include "platform/core/Json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.hpp"

namespace gv::json {

namespace {

using Json = nlohmann::ordered_json;

const std::string kTooDeep = "nested deeper than " + std::to_string(kMaxDepth) + " levels";

// `depth` counts the tables around the value; the limit also stops cycles, which have no JSON
// form.
Json toJson(const Value& v, int depth) {
    switch (v.kind()) {
        case Value::Kind::Nil:
            return nullptr;
        case Value::Kind::Boolean:
            return v.asBoolean();
        case Value::Kind::Number: {
            const double n = v.asNumber();
            if (!std::isfinite(n)) throw AssertionError("json encode: number is not finite");
            // Whole numbers are written without a fraction, so 3.0 gives 3. The bound lies below
            // 2^53 and keeps the cast in range; 1e16 goes on as a double.
            if (n == std::floor(n) && std::fabs(n) < 9.0e15) return static_cast<long long>(n);
            return n;
        }
        case Value::Kind::String:
            return v.asString();
        case Value::Kind::Table: {
            // The outermost table arrives with depth 0, so 200 nested tables pass and the 201st,
            // at depth 200, throws.
            if (depth >= kMaxDepth) {
                throw AssertionError("json encode: table " + kTooDeep + " (or a cycle)");
            }
            const auto& t = *v.asTable();
            // Equal counts mean that no key lies outside the list. Keys 1, 2 and 4 give length 2
            // but size 3, so they become an object.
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
            // The ordered object is a vector of pairs underneath, and the cast reaches that
            // vector's plain append.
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
                // When a number key and a text key give the same text, the one visited later
                // overwrites the value; list keys are visited first.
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

// Builds values straight from the parser's events, with its own stack of open tables: the
// parser is iterative too, so no nesting can exhaust the call stack.
class ValueBuilder : public nlohmann::json_sax<Json> {
public:
    bool null() override { return add(Value()); }
    bool boolean(bool b) override { return add(b); }
    // All numbers become doubles, so integers beyond 2^53 may be rounded.
    bool number_integer(number_integer_t n) override { return add(static_cast<double>(n)); }
    bool number_unsigned(number_unsigned_t n) override { return add(static_cast<double>(n)); }
    bool number_float(number_float_t n, const string_t&) override { return add(n); }
    bool string(string_t& s) override { return add(std::move(s)); }
    bool binary(binary_t&) override { return add(Value()); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& k) override {
        // The name waits here for its value. A nested table gets its own stack entry, so the
        // parent's name survives until the child closes.
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        error_ = e.what();
        return false;
    }

    // A decoded null is a present optional holding nil, unlike the empty optional that marks a
    // failure.
    std::optional<Value> result() { return error_.empty() ? std::optional(result_) : std::nullopt; }
    const std::string& error() const { return error_; }

private:
    struct Open {
        TablePtr table;
        bool isArray = false;
        double nextIndex = 1;
        std::string key;
    };

    // Null members and elements are absent; an array's later elements keep their indexes.
    bool add(Value v) {
        if (open_.empty()) {
            result_ = std::move(v);
            return true;
        }
        auto& top = open_.back();
        if (top.isArray) {
            // [7, null, 9] stores keys 1 and 3: the nil at 2 stores nothing but the index still
            // advances, which leaves length 1 and size 2.
            top.table->set(top.nextIndex, std::move(v));
            top.nextIndex += 1;
        } else {
            // A repeated name keeps its last value, and a final null removes the earlier one.
            top.table->set(top.key, std::move(v));
        }
        return true;
    }
    bool open(bool isArray) {
        // Tested before the push, so 200 tables may be open at once. Returning false makes the
        // parser stop, and error_ then holds the reason.
        if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) {
            error_ = "the text is " + kTooDeep;
            return false;
        }
        open_.push_back(Open{Table::make(), isArray, 1, {}});
        return true;
    }
    bool close() {
        // The table is popped before add runs, so add sees the parent on top, or an empty stack
        // when the root itself has closed.
        Value done = std::move(open_.back().table);
        open_.pop_back();
        return add(std::move(done));
    }

    std::vector<Open> open_;
    Value result_;
    std::string error_;
};

}  // namespace

std::string encode(const Value& value) {
    // Writes compact text with non-ASCII characters left as they are. Without the replace handler,
    // dump would throw on invalid UTF-8.
    return toJson(value, 0).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Value> decode(const std::string& text, std::string* error) {
    ValueBuilder builder;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text, &builder);
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    auto result = parsed ? builder.result() : std::nullopt;
    // The caller's error string is written only on failure; after a success it keeps its old
    // content.
    if (!result && error) *error = builder.error().empty() ? "not JSON" : builder.error();
    return result;
}

}  // namespace gv::json

#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

// JSON that comes from outside (a host's request, a command-line argument, a file another
// process could have written) is read with the nesting of its values limited: the
// converters that walk the values recurse, and no data the component takes nests deep,
// so a deep nesting is an attack on the stack, not data.
namespace vm::automation {

inline constexpr int MaxJsonNesting = 64;

/// Thrown when JSON nests deeper than MaxJsonNesting.
class JsonTooDeep : public std::runtime_error {
public:
    JsonTooDeep()
        : std::runtime_error("values nest deeper than " + std::to_string(MaxJsonNesting) + " levels")
    { }
};

/// The JSON value of `text`; raises nlohmann::json::parse_error when it is not JSON and
/// JsonTooDeep when it nests too deep.
inline nlohmann::json parseJsonInput(std::string_view text)
{
    return nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start
            || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= MaxJsonNesting)
            throw JsonTooDeep();
        return true;
    });
}

/// parseJsonInput, with a discarded value (is_discarded()) for text that is not JSON.
inline nlohmann::json parseJsonInputOrDiscard(std::string_view text)
{
    try {
        return parseJsonInput(text);
    } catch (const nlohmann::json::parse_error&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace vm::automation

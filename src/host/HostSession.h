#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "automation/Object.h"

namespace vm::host {

/// One `vm003 host` session: the objects a host created or received, by id, and the
/// handling of one request line at a time.
class HostSession {
public:
    /// Answers one request line with one response line (no line end). Never throws:
    /// every failure becomes {"ok": false, "error": {...}}.
    std::string handleLine(const std::string& line);
    /// The response to a request line longer than the host reads (RequestLines).
    static std::string tooLongResponse();

private:
    using Response = nlohmann::ordered_json;
    Response handle(const nlohmann::json& request);
    Response create(const nlohmann::json& request);
    Response call(const nlohmann::json& request);
    Response get(const nlohmann::json& request);
    Response put(const nlohmann::json& request);
    Response release(const nlohmann::json& request);

    int64_t idOf(const std::shared_ptr<automation::Object>& object);
    std::shared_ptr<automation::Object> objectById(int64_t id) const;
    std::shared_ptr<automation::Object> requestObject(const nlohmann::json& request) const;
    Response typed(const automation::Variant& value);

    std::map<int64_t, std::shared_ptr<automation::Object>> m_objects;
    std::unordered_map<const automation::Object*, int64_t> m_ids;
    int64_t m_nextId = 1;
};

}  // namespace vm::host

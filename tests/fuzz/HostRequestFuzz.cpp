// Request lines of `vm003 host`, as a host program sends them: JSON parsed, checked and
// turned into variants, objects created, called and released. Every line must be
// answered by one JSON object with "ok".
//
// Input: request lines separated by LF. Calls reach only members that compute from
// their arguments (text, numbers, colours); a line calling any other member is skipped,
// so that the search cannot wander into printing, files or windows.

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "automation/Text.h"
#include "fuzz/FuzzSupport.h"
#include "host/HostSession.h"

namespace {

using namespace vm;
using nlohmann::json;

constexpr std::array<std::u16string_view, 18> computingMembers { u"txtl", u"txtr", u"strcenter", u"reversename",
    u"print_line", u"monname", u"parsefilename", u"encrypttext", u"decrypttext", u"rgbr", u"rgbg", u"rgbb",
    u"numtotext", u"round_curr", u"minimamvalue", u"maximumvalue", u"verson", u"pagelenth" };

bool reachesOnlyComputingMembers(const std::string& line)
{
    const json request = json::parse(line, nullptr, false);
    if (!request.is_object() || !request.contains("member"))
        return true;
    const json& member = request["member"];
    if (!member.is_string())
        return true;
    const std::u16string name = automation::lowerCase(automation::fromUtf8(member.get<std::string>()));
    for (const auto known : computingMembers) {
        if (name == known)
            return true;
    }
    return false;
}

void checkResponse(const std::string& response)
{
    if (response.find('\n') != std::string::npos)
        fuzz::fail("a response spans more than one line", response);
    const json parsed = json::parse(response, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean())
        fuzz::fail("a response is not an object with \"ok\"", response);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::HostSession session;
    for (const auto line : fuzz::linesOf(fuzz::bytesOf(data, size))) {
        const std::string request(line);
        if (reachesOnlyComputingMembers(request))
            checkResponse(session.handleLine(request));
    }
    return 0;
}

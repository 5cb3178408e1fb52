#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "automation/AutomationError.h"
#include "host/HostSession.h"
#include "host/JsonValues.h"
#include "support/TempRoot.h"

using nlohmann::json;

namespace {

struct Exchange {
    const char* request;
    const char* response;
};

// Runs the exchanges in order through one session and compares each response exactly,
// key order included.
void expectSession(std::initializer_list<Exchange> exchanges)
{
    vm::host::HostSession session;
    for (const auto& exchange : exchanges)
        EXPECT_EQ(session.handleLine(exchange.request), exchange.response) << exchange.request;
}

std::string errorNumberOf(const std::string& response)
{
    const json parsed = json::parse(response);
    return parsed["ok"].get<bool>() ? "ok" : std::to_string(parsed["error"]["number"].get<int>());
}

}  // namespace

TEST(HostSession, ObjectRequests)
{
    vm::test::TempRoot root;
    expectSession({
        { R"({"op": "create", "progid": "VM003.Class1"})", R"({"ok":true,"object":1})" },
        { R"({"op": "call", "object": 1, "member": "NumToText", "args": [1234.56]})",
            R"({"ok":true,"result":{"t":"String","v":"One Thousand Two Hundred Thirty-Four and Fifty-Six Paisa Only"},"args":[{"t":"Double","v":1234.56}]})" },
        { R"({"op": "get", "object": 1, "member": "Verson"})", R"({"ok":true,"result":{"t":"Integer","v":36}})" },
        { R"({"op": "put", "object": 1, "member": "Pagelenth", "value": 8})", R"({"ok":true})" },
        { R"({"op": "get", "object": 1, "member": "pagelenth"})", R"({"ok":true,"result":{"t":"Byte","v":8}})" },
        { R"({"op": "call", "object": 1, "member": "TxtR", "args": ["7", {"t": "Double", "v": 2.5}]})",
            R"({"ok":true,"result":{"t":"String","v":" 7"},"args":[{"t":"String","v":"7"},{"t":"Integer","v":2}]})" },
        { R"({"op": "release", "object": 1})", R"({"ok":true})" },
        { R"({"op": "get", "object": 1, "member": "Verson"})",
            R"({"ok":false,"error":{"number":5,"source":"vm003 host","description":"Invalid request: no object with id 1"}})" },
    });
}

TEST(HostSession, TypedValuesRoundTrip)
{
    vm::test::TempRoot root;
    expectSession({
        { R"({"op": "create", "progid": "vm.Class1"})", R"({"ok":true,"object":1})" },
        // round_curr takes any variant by reference and hands back the rounded value.
        { R"({"op": "call", "object": 1, "member": "round_curr", "args": [{"t": "Currency", "v": 2.345}]})",
            R"({"ok":true,"result":{"t":"Double","v":2.35},"args":[{"t":"Currency","v":2.345}]})" },
        { R"({"op": "call", "object": 1, "member": "round_curr", "args": ["abc"]})",
            R"({"ok":true,"result":{"t":"Empty"},"args":[{"t":"String","v":"abc"}]})" },
        { R"({"op": "call", "object": 1, "member": "MinimamValue", "args": [{"t": "Array", "v": [3, {"t": "Byte", "v": 9}, 4], "lbound": 0}]})",
            R"({"ok":true,"result":{"t":"Double","v":3.0},"args":[{"t":"Array","v":[{"t":"Long","v":3},{"t":"Byte","v":9},{"t":"Long","v":4}],"lbound":0}]})" },
        { R"({"op": "call", "object": 1, "member": "ReverseName", "args": ["a\u0001b"]})",
            R"({"ok":true,"result":{"t":"String","v":"b\u0001a"},"args":[{"t":"String","v":"a\u0001b"}]})" },
        { R"({"op": "call", "object": 1, "member": "ReverseName", "args": [{"t": "Date", "v": "2026-12-12 10:30:00"}]})",
            R"({"ok":true,"result":{"t":"String","v":"00:03:01 6202-21-21"},"args":[{"t":"Date","v":"2026-12-12 10:30:00"}]})" },
    });
}

TEST(HostSession, FailuresAnswerAndTheSessionGoesOn)
{
    vm::test::TempRoot root;
    vm::host::HostSession session;
    struct Case {
        const char* request;
        const char* outcome;
    };
    const Case cases[] = {
        { "not json", "5" },
        { "[1, 2]", "5" },
        { R"({"progid": "VM003.Class1"})", "5" },
        { R"({"op": "launch"})", "5" },
        { R"({"op": "create", "progid": "Word.Application"})", "429" },
        { R"({"op": "create", "progid": "VM003.Class1"})", "ok" },
        { R"({"op": "call", "object": 1, "member": "NoSuch", "args": []})", "438" },
        { R"({"op": "call", "object": 1, "member": "MonName", "args": [1, 2]})", "450" },
        { R"({"op": "call", "object": 1, "member": "MonName", "args": ["May"]})", "13" },
        { R"({"op": "call", "object": 1, "member": "MonName", "args": [{"t": "Missing"}]})", "449" },
        { R"({"op": "call", "object": 1, "member": "MonName", "args": [{"t": "Byte", "v": 300}]})", "6" },
        { R"({"op": "call", "object": 1, "member": "MonName", "args": [{"t": "Shape", "v": 1}]})", "5" },
        { R"({"op": "call", "object": 1, "member": "MonName", "args": [{"t": "Object", "v": 99}]})", "5" },
        { R"({"op": "call", "object": 1, "member": "MaximumValue", "args": [{"t": "Array", "v": [1], "lbound": 1}]})",
            "9" },
        { R"({"op": "call", "object": 1, "member": "MonName", "args": 2})", "5" },
        { R"({"op": "call", "object": 1, "member": "MonName", "args": [12]})", "ok" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorNumberOf(session.handleLine(c.request)), c.outcome) << c.request;
}

// Deep nesting crashed the process (recursion in the conversion), integers past 2^63
// wrapped to -1, impossible dates were taken, and infinity came back as null.
TEST(HostSession, ValuesThatCannotBeTakenAreRefusedNeverChanged)
{
    vm::test::TempRoot root;
    vm::host::HostSession session;
    ASSERT_EQ(errorNumberOf(session.handleLine(R"({"op": "create", "progid": "vm.Class1"})")), "ok");
    const std::string call = R"({"op": "call", "object": 1, "member": "round_curr", "args": [)";
    std::string deep;
    for (int i = 0; i < 21000; ++i)
        deep += '[';
    for (int i = 0; i < 21000; ++i)
        deep += ']';
    struct Case {
        std::string argument;
        const char* outcome;
    };
    const Case cases[] = {
        { deep, "5" },
        { R"({"t": "Long", "v": 18446744073709551615})", "6" },
        { R"({"t": "Integer", "v": 9223372036854775808})", "6" },
        { R"({"t": "Long", "v": -1e300})", "6" },
        { R"({"t": "Date", "v": "2024-13-45 25:61:61"})", "5" },
        { R"({"t": "Date", "v": "2023-02-29"})", "5" },
        { R"({"t": "Date", "v": "2024-02-29 10:00:00 tomorrow"})", "5" },
        { R"({"t": "Date", "v": "2024-02-29"})", "ok" },
        { R"({"t": "Double", "v": 1e400})", "5" },
        { "-1e400", "5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorNumberOf(session.handleLine(call + c.argument + "]}")), c.outcome) << c.argument.substr(0, 60);

    // Shorthand integers beyond a Long are still the number, as a Double.
    const json big = json::parse(session.handleLine(call + "18446744073709551615]}"));
    ASSERT_TRUE(big["ok"].get<bool>()) << big.dump();
    EXPECT_EQ(big["args"][0]["t"], "Double");
    EXPECT_EQ(big["args"][0]["v"].get<double>(), 18446744073709551615.0);

    // A result that is not a finite number has no JSON form: Overflow, not null.
    for (const vm::automation::Variant& value :
        { vm::automation::Variant(HUGE_VAL), vm::automation::Variant(std::nan("")) }) {
        try {
            vm::host::toJson(value, [](const auto&) { return int64_t { 0 }; });
            ADD_FAILURE() << "written as JSON";
        } catch (const vm::automation::AutomationError& error) {
            EXPECT_EQ(error.number(), 6);
        }
    }
}

TEST(HostSession, DateFieldsOutsideTheCalendarAreRefusedInsteadOfOverflowingIt)
{
    vm::test::TempRoot root;
    vm::host::HostSession session;
    ASSERT_EQ(errorNumberOf(session.handleLine(R"({"op": "create", "progid": "VM003.Class1"})")), "ok");
    struct Case {
        const char* date;
        const char* outcome;
    };
    const Case cases[] = {
        { "-2147483648-01-01", "5" },
        { "2147483647-12-31", "5" },
        { "2024-2147483647-01", "5" },
        { "2024-01--2147483648", "5" },
        { "2024-01-01 2147483647:00:00", "5" },
        { "0099-12-31", "5" },
        { "10000-01-01", "5" },
        { "2024-13-01", "5" },
        { "2024-01-01 24:00:00", "5" },
        { "0100-01-01 00:00:00", "ok" },
        { "9999-12-31 23:59:59", "ok" },
    };
    for (const auto& c : cases) {
        const std::string request
            = std::string(R"({"op": "call", "object": 1, "member": "ReverseName", "args": [{"t": "Date", "v": ")")
            + c.date + R"("}]})";
        EXPECT_EQ(errorNumberOf(session.handleLine(request)), c.outcome) << c.date;
    }
}

TEST(HostSession, ReturnedObjectsGetIdsAndAnswerRequests)
{
    vm::test::TempRoot root;
    vm::host::HostSession session;
    ASSERT_EQ(session.handleLine(R"({"op": "create", "progid": "VM003.Class1"})"), R"({"ok":true,"object":1})");
    const json folder = json::parse(session.handleLine(R"({"op": "call", "object": 1, "member": "TempFolder"})"));
    ASSERT_EQ(folder["result"]["t"], "Object");
    const int id = folder["result"]["v"];
    EXPECT_NE(id, 1);
    const json path = json::parse(
        session.handleLine(R"({"op": "get", "object": )" + std::to_string(id) + R"(, "member": "Path"})"));
    EXPECT_EQ(path["result"]["t"], "String");
    // The same object keeps its id.
    const json scr1 = json::parse(session.handleLine(R"({"op": "get", "object": 1, "member": "scr1"})"));
    const json again = json::parse(session.handleLine(R"({"op": "get", "object": 1, "member": "scr1"})"));
    EXPECT_EQ(scr1["result"], again["result"]);
    // And can be handed back as an argument.
    const std::string put = R"({"op": "put", "object": 1, "member": "scr1", "value": {"t": "Object", "v": )"
        + std::to_string(scr1["result"]["v"].get<int>()) + "}}";
    EXPECT_EQ(session.handleLine(put), R"({"ok":true})");
}

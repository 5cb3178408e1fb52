#pragma once

#include <map>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Object.h"
#include "automation/Text.h"

namespace vm::test {

/// A late-bound object of the test's own: properties are stored by name, method calls
/// are recorded and answered from `answers`; an unknown member raises 438.
class RecordingObject : public automation::Object {
public:
    std::u16string className() const override { return u"RecordingObject"; }

    automation::Variant invoke(
        std::u16string_view member, automation::InvokeKind kind, std::vector<automation::Variant>& args) override
    {
        const std::u16string name = automation::lowerCase(member);
        calls.push_back(name);
        switch (kind) {
        case automation::InvokeKind::PropertyPut:
        case automation::InvokeKind::PropertyPutRef: properties[name] = args.back(); return {};
        default:
            if (auto found = properties.find(name); found != properties.end())
                return found->second;
            if (auto found = answers.find(name); found != answers.end())
                return found->second;
            throw automation::AutomationError(automation::err::UnknownMember);
        }
    }

    std::map<std::u16string, automation::Variant> properties;  // keys lower-case
    std::map<std::u16string, automation::Variant> answers;  // keys lower-case
    std::vector<std::u16string> calls;
};

}  // namespace vm::test

#include "forms/ControlObject.h"

#include "automation/AutomationError.h"
#include "automation/Text.h"

namespace vm::forms {

using namespace automation;

std::u16string ControlObject::className() const
{
    return ascii(kindName(m_control.kind()));
}

Variant ControlObject::invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args)
{
    switch (kind) {
    case InvokeKind::PropertyGet:
    case InvokeKind::Method:
        if (!args.empty())
            throw AutomationError(err::WrongArgumentCount);
        return m_control.get(member.empty() ? std::u16string_view(u"Caption") : member);
    case InvokeKind::PropertyPut:
    case InvokeKind::PropertyPutRef:
        if (args.size() != 1)
            throw AutomationError(err::WrongArgumentCount);
        m_control.set(member, args[0]);
        return {};
    }
    return {};
}

}  // namespace vm::forms

#include "server/Class1.h"

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "server/Class1Members.h"
#include "util/FileHelpers.h"

namespace vm::server {

using namespace automation;

Class1::Class1(settings::Edition edition)
    : m_edition(edition)
{
    if (edition != settings::Edition::First && !CBool(util::DirExists(*fileSystem(), u"C:\\temp1")))
        platform::fs::ensureFolder(platform::fs::mapPath(u"C:\\Temp1"));
    Verson = settings::revision(edition);
}

Variant Class1::invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args)
{
    try {
        return class1Members(m_edition).invoke(*this, member, kind, args);
    } catch (AutomationError& error) {
        if (error.source().empty())
            error.setSource(std::u16string(settings::projectName(m_edition)));
        throw;
    }
}

const std::shared_ptr<Object>& Class1::scr1()
{
    if (!m_scr1)
        m_scr1 = platform::fs::createFileSystemObject();
    return m_scr1;
}

std::shared_ptr<Object> Class1::fileSystem()
{
    if (m_edition == settings::Edition::Current)
        return scr1();
    return platform::fs::createFileSystemObject();
}

}  // namespace vm::server

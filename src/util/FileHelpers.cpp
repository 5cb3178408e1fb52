#include "util/FileHelpers.h"

#include "automation/AutomationError.h"
#include "automation/Conversions.h"

namespace vm::util {

using namespace automation;

namespace {

// The object a member returned; the caller keeps the reference alive.
std::shared_ptr<Object> asObject(const Variant& value)
{
    if (!value.isObject() || !value.object())
        raise(err::ObjectRequired);
    return value.object();
}

}  // namespace

std::u16string ShowShortPath(Object& fso, const Variant& filespec)
{
    const auto file = asObject(fso.call(u"GetFile", { CStr(filespec) }));
    return CStr(file->get(u"ShortPath"));
}

Variant TempFile(Object& fso)
{
    // "/" rather than the original "\": the name must be a usable path on this system.
    const std::u16string folder = CStr(fso.call(u"GetSpecialFolder", { int32_t { 2 } }));
    return folder + u"/TempDir/" + CStr(fso.call(u"GetTempName"));
}

Variant TempFolder(Object& fso)
{
    return fso.call(u"GetSpecialFolder", { int32_t { 2 } });
}

Variant DirExists(Object& fso, std::u16string_view folder)
{
    return fso.call(u"FolderExists", { std::u16string(folder) });
}

void Appendtxt(Object& fso, std::u16string_view fileName, std::u16string_view text)
{
    constexpr int32_t ForAppending = 8;
    const auto stream = asObject(fso.call(u"OpenTextFile", { std::u16string(fileName), ForAppending }));
    stream->call(u"Write", { std::u16string(text) });
    stream->call(u"Close");
}

uint8_t FileCompare_DateLastModified(Object& fso, std::u16string_view f1, std::u16string_view f2)
{
    const Variant first = asObject(fso.call(u"GetFile", { std::u16string(f1) }))->get(u"DateLastModified");
    const Variant second = asObject(fso.call(u"GetFile", { std::u16string(f2) }))->get(u"DateLastModified");
    return compareVariants(first, second) == 0 ? 255 : 0;
}

}  // namespace vm::util

#include "viewer/RichTextControl.h"

#include "automation/Conversions.h"
#include "automation/Text.h"

namespace vm::viewer {

using namespace automation;

namespace {

const std::u16string_view Names[] = { u"Text", u"SelStart", u"SelLength", u"SelText", u"SelColor", u"SelBold",
    u"SelUnderline", u"SelFontSize", u"Locked", u"Enabled", u"Visible", u"BackColor", u"FontSize", u"MousePointer" };

// A mixed selection reads as Null, as on the platform.
template <typename T> Variant orNull(const std::optional<T>& value)
{
    return value ? Variant(*value) : Variant::null();
}

}  // namespace

std::vector<std::u16string> RichTextControl::names() const
{
    return { std::begin(Names), std::end(Names) };
}

std::optional<Variant> RichTextControl::get(std::u16string_view name) const
{
    const std::u16string k = lowerCase(name);
    if (k == u"text")
        return Variant(m_model.text());
    if (k == u"selstart")
        return Variant(m_model.selStart());
    if (k == u"sellength")
        return Variant(m_model.selLength());
    if (k == u"seltext")
        return Variant(m_model.selText());
    if (k == u"selcolor")
        return orNull(m_model.selColor());
    if (k == u"selbold")
        return orNull(m_model.selBold());
    if (k == u"selunderline")
        return orNull(m_model.selUnderline());
    if (k == u"selfontsize")
        return orNull(m_model.selFontSize());
    if (k == u"locked")
        return Variant(m_model.locked());
    if (k == u"enabled")
        return Variant(m_model.enabled());
    if (k == u"visible")
        return Variant(m_model.visible());
    if (k == u"backcolor")
        return Variant(m_model.backColor());
    if (k == u"fontsize")
        return Variant(m_model.fontSize());
    if (k == u"mousepointer")
        return Variant(static_cast<int16_t>(m_model.mousePointer()));
    return std::nullopt;
}

bool RichTextControl::set(std::u16string_view name, const Variant& value)
{
    const std::u16string k = lowerCase(name);
    if (k == u"text")
        m_model.setText(CStr(value));
    else if (k == u"selstart")
        m_model.setSelStart(CLng(value));
    else if (k == u"sellength")
        m_model.setSelLength(CLng(value));
    else if (k == u"seltext")
        m_model.setSelText(CStr(value));
    else if (k == u"selcolor")
        m_model.setSelColor(CLng(value));
    else if (k == u"selbold")
        m_model.setSelBold(CBool(value));
    else if (k == u"selunderline")
        m_model.setSelUnderline(CBool(value));
    else if (k == u"selfontsize")
        m_model.setSelFontSize(CDbl(value));
    else if (k == u"locked")
        m_model.setLocked(CBool(value));
    else if (k == u"enabled")
        m_model.setEnabled(CBool(value));
    else if (k == u"visible")
        m_model.setVisible(CBool(value));
    else if (k == u"backcolor")
        m_model.setBackColor(CLng(value));
    else if (k == u"fontsize")
        m_model.setFontSize(CDbl(value));
    else if (k == u"mousepointer")
        m_model.setMousePointer(CInt(value));
    else
        return false;
    return true;
}

}  // namespace vm::viewer

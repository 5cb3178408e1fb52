#pragma once

#include <string_view>

#include "forms/Control.h"
#include "richtext/RichText.h"

namespace vm::viewer {

/// Gives a rich-text box control the properties of its rich-text model: Text,
/// SelStart, SelLength, SelText, SelColor, SelBold, SelUnderline, SelFontSize, Locked,
/// Enabled, Visible, BackColor, FontSize and MousePointer.
class RichTextControl : public forms::PropertyDelegate {
public:
    explicit RichTextControl(richtext::RichText& model)
        : m_model(model)
    { }

    std::optional<automation::Variant> get(std::u16string_view name) const override;
    bool set(std::u16string_view name, const automation::Variant& value) override;
    std::vector<std::u16string> names() const override;

private:
    richtext::RichText& m_model;
};

/// A window that holds rich-text models, by the name of their control.
class RichTextHost {
public:
    virtual ~RichTextHost() = default;
    virtual richtext::RichText* richText(std::u16string_view controlName) = 0;
};

}  // namespace vm::viewer

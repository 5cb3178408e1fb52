#pragma once

#include <cstdint>

namespace vm::richtext {

/// What a view of a RichText (the Qt widget, a test double) is told after a change.
/// Positions are 0-based UTF-16 units.
class RichTextClient {
public:
    virtual ~RichTextClient() = default;
    /// The text was replaced or edited; formats and selection may have moved with it.
    virtual void textChanged() = 0;
    virtual void selectionChanged() = 0;
    /// Characters start .. start + length − 1 got new attributes.
    virtual void formatChanged(int32_t start, int32_t length) = 0;
    /// Locked, Enabled, Visible, BackColor, the default font size or MousePointer changed.
    virtual void viewStateChanged() { }
    /// The text is to be scrolled so that the line given comes first.
    virtual void scrolledToLine(int32_t) { }
};

}  // namespace vm::richtext

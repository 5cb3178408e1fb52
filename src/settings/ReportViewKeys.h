#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/store/SettingsStore.h"

// The keys the report viewer keeps in section "ReportView" of its settings, with the
// values it assumes when a key is absent. Colours are decimal red + 256 × green +
// 65536 × blue; check boxes "0" or "1". The caller converts the text it reads.
namespace vm::settings {

inline constexpr std::u16string_view ReportViewSection = u"ReportView";

struct ReportViewKey {
    std::u16string_view readName;
    std::u16string_view writeName;  // differs from readName only in letter case
    std::u16string_view defaultValue;
};

namespace reportview {
inline constexpr ReportViewKey BBold { u"BBold", u"BBold", u"8388608" };  // double-width text colour
inline constexpr ReportViewKey Bold { u"Bold", u"Bold", u"128" };  // bold text colour
inline constexpr ReportViewKey cond { u"cond", u"Cond", u"8388736" };  // condensed text colour
inline constexpr ReportViewKey RepotBackColor { u"RepotBackColor", u"RepotBackColor", u"16777215" };  // background
inline constexpr ReportViewKey SearchString { u"SearchString", u"SearchString", u"33023" };  // search result colour
inline constexpr ReportViewKey chSearch { u"chSearch", u"chSearch", u"1" };  // search results also bold
inline constexpr ReportViewKey Highlight { u"Highlight", u"Highlight", u"255" };  // highlight colour
inline constexpr ReportViewKey ChHighlighte { u"ChHighlighte", u"ChHighlighte", u"0" };  // highlight also bold
inline constexpr ReportViewKey chl { u"chl", u"chl", u"0" };  // the "-1  Line" option
inline constexpr ReportViewKey Localdos { u"Localdos", u"Localdos", u"F" };  // local DOS printing offered: "T" or "F"
inline constexpr ReportViewKey PrnDefult { u"PrnDefult", u"PrnDefult", u"D" };  // last print mode: "D", "W" or "L"
inline constexpr ReportViewKey Ttt { u"Ttt", u"Ttt", u"0" };  // tear-in and tear-out lines
// The view a person's own window opens in: "1" the paper view, "0" the page view.
inline constexpr ReportViewKey PaperView { u"PaperView", u"PaperView", u"1" };

inline constexpr std::array allKeys { BBold, Bold, cond, RepotBackColor, SearchString, chSearch, Highlight,
    ChHighlighte, chl, Localdos, PrnDefult, Ttt, PaperView };
}  // namespace reportview

/// The stored value of `key` in section "ReportView", or its default.
std::u16string readReportView(platform::store::SettingsStore& store, const ReportViewKey& key);
/// Stores `value` for `key` in section "ReportView" under the key's written name.
void writeReportView(platform::store::SettingsStore& store, const ReportViewKey& key, std::u16string_view value);

}  // namespace vm::settings

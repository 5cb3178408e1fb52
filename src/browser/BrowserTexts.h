#pragma once

#include <string_view>

// The HTML preview window's own texts, exactly as the window shows them.
namespace vm::browser::texts {

inline constexpr std::u16string_view FormCaption = u"Velmora Computer - Print Utility -Window Base";
inline constexpr std::u16string_view PreViewButton = u"Pre-&View";
inline constexpr std::u16string_view PrintDialogTip = u"Open Print Dilog Box";
inline constexpr std::u16string_view Zoom = u"Zoom";
inline constexpr std::u16string_view ZoomOutButton = u"<";
inline constexpr std::u16string_view ZoomInButton = u">";
inline constexpr std::u16string_view PreViewLabel = u" Pre-View ";
inline constexpr std::u16string_view PreViewFont = u"Times New Roman";
inline constexpr std::u16string_view Revision = u"0";
inline constexpr std::u16string_view Calculator = u"Calculator";
inline constexpr std::u16string_view Copies = u"No of Copies :";
inline constexpr std::u16string_view OneCopy = u"1";
inline constexpr std::u16string_view Print = u"&Print";
inline constexpr std::u16string_view Exit = u"E&xit";

/// What a page whose printing is forbidden gets appended: no context menu on the page.
inline constexpr std::u16string_view NoContextMenu = u" <body onContextMenu='return false'> ";
/// The keys that choose landscape in the browser's page-setup dialog and confirm it.
inline constexpr std::u16string_view LandscapeKeys = u"{TAB}{TAB}{TAB}{TAB}{DOWN}{ENTER}";

}  // namespace vm::browser::texts

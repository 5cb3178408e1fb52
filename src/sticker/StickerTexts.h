#pragma once

#include <string>
#include <string_view>

// The sticker window's own texts, exactly as the window shows and stores them.
namespace vm::sticker::texts {

inline constexpr std::u16string_view FormCaption = u" ";
inline constexpr std::u16string_view Title = u"Sticker Printing";
inline constexpr std::u16string_view TitleFont = u"Times New Roman";
inline constexpr std::u16string_view LabelFont = u"Courier New";
inline constexpr std::u16string_view NoOfSticker = u"No of Sticker";
inline constexpr std::u16string_view StickerCount = u"0";
inline constexpr std::u16string_view SettingFrame = u"Setting";
inline constexpr std::u16string_view SettingButton = u"Setting ";
inline constexpr std::u16string_view SpaceLabel = u"SPace Between Col";
inline constexpr std::u16string_view ColLabel = u"Col";
inline constexpr std::u16string_view RowLabel = u"Row";
inline constexpr std::u16string_view BlankLineLabel = u"Blank Line";
inline constexpr std::u16string_view MaxFieldLengthLabel = u"Max Feild Lenth";
inline constexpr std::u16string_view MaxFieldFrame = u"Max Feild";
inline constexpr std::u16string_view Normal = u"Normal    ( 80 Col )";
inline constexpr std::u16string_view Condensed = u"Cond.     (136 Col )";
inline constexpr std::u16string_view Save = u"Save Defult";
inline constexpr std::u16string_view Show = u"S H O &W";
inline constexpr std::u16string_view ShowTip = u"Display Page Wise  Print View ";
inline constexpr std::u16string_view Exit = u"    E &X I T";
inline constexpr std::u16string_view ExitTip = u"Return to Main Menu";

// What the window tells the user when it cannot go on (titled with the project name, as
// the platform titles message boxes). The profile store and the print file are left as
// they were.
inline constexpr std::u16string_view BadSpace = u"SPace Between Col must be a whole number from 0 to 32767.";
inline constexpr std::u16string_view BadCol = u"Col must be a whole number from 0 to 255.";
inline constexpr std::u16string_view BadRow = u"Row must be a whole number from -32768 to 32767.";
inline constexpr std::u16string_view BadBlankLine = u"Blank Line must be a number no greater than 32767.";
inline constexpr std::u16string_view BadFieldLength = u"Max Feild Lenth must be a number from 0 to 255.";
inline constexpr std::u16string_view TooLarge
    = u"These stickers would make a print file larger than 64 MB. Use fewer "
      u"rows or columns, a smaller space between columns or fewer blank lines.";
inline constexpr std::u16string_view ColZero
    = u"Col must not be 0: the number of rows for the stickers wanted cannot be worked out.";
/// Profile `n` holds a print style other than 0 or 1, or a field count outside 1 to 5.
inline std::u16string unusableProfile(std::u16string_view n)
{
    return u"Profile " + std::u16string(n)
        + u" holds a print style or field count that cannot be used; its settings were not loaded.";
}
/// The profile store or the print file failed; `reason` is the platform's description.
inline std::u16string fileFailure(std::u16string_view reason)
{
    return u"The sticker settings or print file could not be used: " + std::u16string(reason);
}

}  // namespace vm::sticker::texts

// Where a profile lives in the per-user settings store: keys are the profile number
// followed by one of these suffixes.
namespace vm::sticker::keys {

inline constexpr std::u16string_view Section = u"Sticker";
inline constexpr std::u16string_view Space = u" Space";
inline constexpr std::u16string_view Col = u" Col";
inline constexpr std::u16string_view Row = u" Row";
inline constexpr std::u16string_view BlankLine = u" Blankline";
inline constexpr std::u16string_view MaxFieldLength = u" MaxFL";
inline constexpr std::u16string_view FieldCountWritten = u" MaxF";
inline constexpr std::u16string_view FieldCountRead = u" maxf";
inline constexpr std::u16string_view PrintStyle = u" PrintStyle";
/// The text lines: " 1" to " 5".
inline std::u16string line(int number)
{
    return std::u16string(u" ") + static_cast<char16_t>(u'0' + number);
}

inline constexpr std::u16string_view DefaultSpace = u"3";
inline constexpr std::u16string_view DefaultCol = u"6";
inline constexpr std::u16string_view DefaultRow = u"12";
inline constexpr std::u16string_view DefaultBlankLine = u"3";
inline constexpr std::u16string_view DefaultMaxFieldLength = u"4";
inline constexpr std::u16string_view DefaultFieldCount = u"1";
inline constexpr std::u16string_view DefaultPrintStyle = u"0";
inline constexpr std::u16string_view DefaultLine = u" ";

}  // namespace vm::sticker::keys

/*
 * Turns an extended error code of the file dialogs into the error number and description that
 * cOpenSaveDialog raises. knownText holds the fixed texts. openSaveDialogError chooses the number,
 * replacing only code 0 with the cancel number, and builds a decimal fallback text when the table
 * has no entry.
 */
#include "controls/OpenSaveDialogErrors.h"

#include "automation/Text.h"

namespace vm::controls {

namespace {

// The number a cancel is raised with when the caller asked for an error.
constexpr int32_t CancelNumber = static_cast<int32_t>(0x80040000u);

// Returns an empty view for a code without an entry, which openSaveDialogError reads as unknown;
// codes 6 and 7 fall through to the same text.
std::u16string_view knownText(int32_t code)
{
    switch (code) {
    case 0: return u"Cancel was seleted";
    case 1:
        return u"The lStructSize member of the initialization structure for the corresponding common dialog box is "
               u"invalid.";
    case 2: return u"The common dialog box function failed during initialization.";
    case 3:
        return u"The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
               u"corresponding common dialog box, but you failed to provide a corresponding template.";
    case 4:
        return u"The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the "
               u"corresponding common dialog box, but you failed to provide a corresponding instance handle.";
    case 5: return u"The common dialog box function failed to load a specified string.";
    case 6:
    case 7: return u"The common dialog box function failed to find a specified resource.";
    case 8: return u"The common dialog box function failed to lock a specified resource.";
    case 9: return u"The common dialog box function was unable to allocate memory for internal structures.";
    case 10: return u"The common dialog box function was unable to lock the memory associated with a handle.";
    case 11:
        return u"The ENABLEHOOK flag was set in the Flags member of the initialization structure for the "
               u"corresponding common dialog box, but you failed to provide a pointer to a corresponding hook "
               u"procedure.";
    case 12:
        return u"The RegisterWindowMessage function returned an error code when it was called by the common "
               u"dialog box function.";
    case 0x3001: return u"An attempt to subclass a list box failed because sufficient memory was not available.";
    case 0x3002: return u"A file name is invalid.";
    case 0x3003: return u"The PathFileBufferSize is too small for the file name(s) specified by the user.";
    case 0xFFFF: return u"The dialog box could not be created";
    default: return {};
    }
}

}  // namespace

OpenSaveDialogError openSaveDialogError(int32_t extendedError)
{
    // Only code 0 changes its number: a code such as 0x3003 is raised as 12291, its own value.
    const int32_t number = extendedError == 0 ? CancelNumber : extendedError;
    // The lookup uses the raw code, not the chosen number, so code 0 still finds its cancel text.
    const std::u16string_view text = knownText(extendedError);
    if (!text.empty())
        return { number, std::u16string(text) };
    // For example, code 13 has no entry and gives "Unknown error code of 13"; a negative code
    // keeps the minus sign that std::to_string writes.
    return { number, u"Unknown error code of " + automation::ascii(std::to_string(extendedError)) };
}

}  // namespace vm::controls

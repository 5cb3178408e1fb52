// The sticker window's profile, count and print-file handlers.
#include <optional>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "state/ModuleState.h"
#include "sticker/Frm0010Sticker.h"
#include "sticker/StickerFile.h"
#include "sticker/StickerTexts.h"
#include "util/FileHelpers.h"

namespace vm::sticker {

using namespace automation;

namespace {

// The number writeStickerFile raises when the file name is already taken.
constexpr int FileAlreadyExists = 58;

// In the same order as the values array in profileChosen: space, Col, Row, blank lines, field
// length.
constexpr const char16_t* SettingBoxes[] = { u"TxSp", u"TxCol", u"TxRow", u"TxBlank", u"TxMaxFLenth" };

// A stored number as an option index is taken, within [low, high]; nothing otherwise.
std::optional<int> storedIndex(const std::u16string& text, int low, int high)
{
    // CInt raises on text that is not a number; that case and a value out of range both give
    // nothing. Example: "2" within [1, 5] gives 2.
    try {
        const int value = CInt(text);
        if (value >= low && value <= high)
            return value;
    } catch (const AutomationError&) { }
    return std::nullopt;
}

}  // namespace

void Frm0010Sticker::profileChosen(int n)
{
    ProfileNo = ascii(std::to_string(n));
    const StickerProfile profile = m_profiles.read(ProfileNo);
    const auto style = storedIndex(profile.printStyle, 0, 1);
    const auto fields = storedIndex(profile.fieldCount, 1, 5);
    // Both indexes are checked before any box changes, so an unusable profile leaves the window
    // unchanged apart from ProfileNo.
    if (!style || !fields) {
        tell(texts::unusableProfile(ProfileNo));
        return;
    }
    const std::u16string* values[]
        = { &profile.space, &profile.col, &profile.row, &profile.blankLine, &profile.maxFieldLength };
    for (size_t i = 0; i < std::size(SettingBoxes); ++i)
        control(SettingBoxes[i]).setText(*values[i]);
    control(u"Op", *style).setValue(1);
    control(u"OPF", *fields).setValue(1);
    // Keeps FieldCount in step with the stored count, so a save right after this writes it back
    // unchanged.
    FieldCount = static_cast<uint8_t>(*fields);
    for (int k = 0; k < 5; ++k)
        control(u"Atxt", k).setText(profile.lines[k]);
}

void Frm0010Sticker::stickersWanted()
{
    const double across = Val(control(u"TxCol").text());
    // Checked first because the rows are the wanted count divided by Col.
    if (across == 0) {
        tell(texts::ColZero);
        return;
    }
    auto& rows = control(u"TxRow");
    // Int rounds down: 50 stickers at 6 across give Int(8.33) = 8 rows.
    rows.setText(CStr(Str(Int(Val(control(u"TxNos").text()) / across))));
    // The count label shows what the rows really hold: 8 rows times 6 gives 48, not the 50 asked
    // for.
    control(u"lb", 2).setCaption(CStr(Str(Val(rows.text()) * Val(control(u"TxCol").text()))));
}

void Frm0010Sticker::saveProfile()
{
    StickerProfile profile;
    profile.space = control(u"TxSp").text();
    profile.col = control(u"TxCol").text();
    profile.row = control(u"TxRow").text();
    profile.blankLine = control(u"TxBlank").text();
    profile.maxFieldLength = control(u"TxMaxFLenth").text();
    // Every field is stored as text; FieldCount becomes its decimal digits, and PrintStyleValue is
    // already "0" or "1".
    profile.fieldCount = CStr(FieldCount);
    profile.printStyle = PrintStyleValue;
    for (int k = 0; k < 5; ++k)
        profile.lines[k] = control(u"Atxt", k).text();
    // Writes to the last chosen profile without checking the values; profileChosen checks the
    // style and field count when they are read back.
    m_profiles.write(ProfileNo, profile);
}

StickerInput Frm0010Sticker::input() const
{
    StickerInput in;
    for (int k = 0; k < 5; ++k)
        in.texts[k] = control(u"Atxt", k).text();
    in.space = control(u"TxSp").text();
    in.col = control(u"TxCol").text();
    in.row = control(u"TxRow").text();
    in.blankLine = control(u"TxBlank").text();
    in.maxFieldLength = control(u"TxMaxFLenth").text();
    in.fieldCount = FieldCount;
    // Only Op(0) is read: set means normal, anything else means condensed.
    in.style = control(u"Op", 0).value() != 0 ? PrintStyle::Normal : PrintStyle::Condensed;
    return in;
}

void Frm0010Sticker::showStickers()
{
    // Every setting, and the size of the file it would make, is checked before any file is
    // created.
    const LayoutReading reading = readLayout(input());
    if (!reading.layout) {
        tell(reading.problem);
        return;
    }
    const auto fileSystem = platform::fs::createFileSystemObject();
    // A name taken meanwhile (or planted) is never reused: the next fresh name is tried.
    constexpr int Attempts = 16;
    // Up to 16 fresh names are tried; a collision on the 16th attempt, or any other error, reaches
    // the guarded handler's message box.
    for (int attempt = 1;; ++attempt) {
        const std::u16string path = CStr(util::TempFile(*fileSystem));
        const auto file = platform::fs::toPath(path);
        // A fresh temporary folder has no "TempDir" yet; without it no sheet could be shown.
        platform::fs::ensurePrivateFolder(file.parent_path());
        try {
            writeStickerFile(file, *reading.layout);
        } catch (const AutomationError& error) {
            if (error.number() == FileAlreadyExists && attempt < Attempts)
                continue;
            throw;
        }
        // ReportPath is set only after the file has been written in full.
        state::moduleState().ReportPath = path;
        showReportWindow(path);
        return;
    }
}

}  // namespace vm::sticker

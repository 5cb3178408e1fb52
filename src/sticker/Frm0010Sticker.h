#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "forms/Form.h"
#include "settings/Edition.h"
#include "sticker/StickerLayout.h"
#include "sticker/StickerProfiles.h"
#include "viewer/FrmReport.h"

namespace vm::sticker {

/// `Frm0010Sticker`, the sticker window: up to five lines of text laid out as identical
/// stickers, several across and many rows down, written as a print file that the
/// report window then shows. Five numbered profiles of layout settings live in the
/// per-user settings store. There is one such window per thread; every load starts
/// from profile 1.
///
/// Input the layout cannot use (a setting that is not a number or is out of range, Col
/// 0 when working out rows, a profile holding an unknown print style or field count)
/// and failures of the store or the file system are told in a message box; the handler
/// then writes nothing and no error leaves it.
class Frm0010Sticker : public forms::Form {
public:
    /// A new window of the edition, not yet loaded.
    static std::shared_ptr<Frm0010Sticker> create(settings::Edition edition);
    /// The thread's loaded sticker window, if any.
    static std::shared_ptr<Frm0010Sticker> loaded();
    /// `StickerPrint`'s step: shows the loaded window again, or loads and shows a new one.
    static std::shared_ptr<Frm0010Sticker> present(settings::Edition edition);
    /// The report window that the thread's sticker windows show their files in, while
    /// it is loaded; null before the first show and after it was closed.
    static std::shared_ptr<viewer::FrmReport> reportWindow();

    settings::Edition edition() const { return m_edition; }

    // Window values.
    std::u16string ProfileNo;  // "1" to "5"
    std::u16string PrintStyleValue;  // "0" normal, "1" condensed: what "Save Defult" stores
    uint8_t FieldCount = 1;  // 1 to 5

    explicit Frm0010Sticker(settings::Edition edition);  // use create()

private:
    void design();
    void designTextLines();
    void designSettingsPanel();
    void wireHandlers();

    void loadWindow();
    void fitWidth();
    void toggleSettings();
    void profileChosen(int n);
    void fieldCountChosen(int i);
    void stickersWanted();
    void saveProfile();
    void showStickers();
    std::shared_ptr<viewer::FrmReport> showReportWindow(const std::u16string& printFile);
    StickerInput input() const;
    void tell(std::u16string_view message) const;

    settings::Edition m_edition;
    StickerProfiles m_profiles;
};

}  // namespace vm::sticker

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "export/ColumnMarks.h"
#include "export/HtmlColours.h"
#include "forms/Form.h"
#include "platform/fs/Files.h"
#include "platform/store/SettingsStore.h"
#include "richtext/RichText.h"
#include "settings/Edition.h"
#include "util/ControlCodes.h"
#include "viewer/PageModel.h"
#include "viewer/PaperForms.h"
#include "viewer/Rendering.h"
#include "viewer/ReportRequest.h"
#include "viewer/ReportSearch.h"
#include "viewer/RichTextControl.h"

namespace vm::viewer {

/// The report window: shows a print file page by page with its control codes
/// rendered, pages, zooms, searches, highlights and edits it, and keeps its colours and
/// print choices in the settings store. Its opener hands it the file and the options;
/// it tells the module state whether a report window is open (WindowOpen).
class FrmReport : public forms::Form, public RichTextHost {
public:
    /// A new window of the edition on `request`, not yet loaded.
    static std::shared_ptr<FrmReport> create(settings::Edition edition, ReportRequest request);

    richtext::RichText* richText(std::u16string_view controlName) override;

    // Window fields.
    const std::u16string& filePath() const { return m_filePath; }
    const PageModel& pages() const { return m_pages; }
    /// The first form the printer engine prints of page `index`, for the paper view.
    escp::Page paperForm(int32_t index) { return m_paperForms.firstForm(index); }
    /// The printer engine as the window reads the file: with the code page the screen
    /// shows it in, so that the page view, the paper view and the paper agree.
    static escp::InterpreterOptions printerOptions();
    int32_t CurrentPage = 0;
    bool ZoomOn = false;
    int32_t pageCount() const { return m_pages.pageCount(); }
    const util::DOSEFONTcHR& controlCodes() const { return m_codes; }
    richtext::RichText& view() { return m_rt1; }

    /// Shows page `index`: its text and one form feed, rendered; in the continuous view,
    /// scrolls to it.
    void showPage(int32_t index);
    /// The largest report the continuous view renders: the passes read the whole text,
    /// which a larger one shows with its codes rather than wait on.
    static constexpr size_t MostBytesRenderedWhole = 16 << 20;
    /// The six rendering passes on the view.
    void RenderPage();
    /// The rendering options as the window's controls set them now.
    RenderOptions renderOptions() const;
    /// For the window a person opens (not a host): shows the view chosen last, the paper
    /// view at first, and remembers the view chosen from now on.
    void useRememberedView();
    /// Builds the page range chosen in the print panel in RT3 and renders it for export.
    void PrintExport();
    richtext::RichText& rangeBox() { return m_rt3; }
    /// The find bar (Ctrl+F): shows it with its text selected and the focus in it.
    void openFindBar();
    /// F3 and Shift+F3: the next or previous match in the whole report, turning the page
    /// to it and selecting it; the bar says which match it is of how many.
    void findAgain(bool forward);

    FrmReport(settings::Edition edition, ReportRequest request);  // use create()

private:
    void design();
    void designTopBar();
    void designBottomBar();
    void designColourPanel();
    void designPrintPanel();
    void wireHandlers();

    // Load.
    void loadSequence();
    void applyFeatureFlags();
    void readTearAmounts();
    void readStoredSettings();
    void FillPrinterList();

    // Navigation and status line.
    void goFirst();
    void goBack();
    void goNext();
    void goLast();
    void setPageLabels();
    void gotoTypedPage();
    void zoom();
    void continuousView();
    bool continuous() const;
    /// In the continuous view: the caret to the start of page `index`, which comes first.
    void showInContinuousView(int32_t index);
    void UpdateStatus();
    void layout();
    /// The page's height in the window: what the bars above and below leave.
    double pageHeight() const;
    void placeOwnControls();
    void placeRecentInBottomBar();
    static constexpr double BottomBarHeight = 600;
    static constexpr double BottomBarRow = 480;  // a second row of the bottom bar
    static constexpr double OwnControlGap = 100;
    void startCalculator();
    void close();

    // Search, highlight and edit.
    void search();
    void highlight();
    void showViewMenu(float x, float y);
    void switchEditing();
    // The find bar.
    void designFindBar();
    void wireFindBar();
    void closeFindBar();
    /// The open bar takes its height from the page's, under it; closed, it gives it back.
    void placeFindBar();
    /// Handles the find bar's keys (Ctrl+F, F3, Shift+F3); true when `keyCode` was one.
    bool findKey(int16_t keyCode, int16_t shift);
    /// The search of the bar's text, counted to the end with its progress shown.
    /// None when the text changed meanwhile.
    ReportSearch* countedSearch();

    // Colour panel.
    void chooseColour(int index);
    void recolourSamples();
    void storeColours();
    void switchLocalDos();

    // Print panel (the parts the viewer itself drives).
    void modeChosen();
    void pageOptionChosen();
    void storeTearAmounts();
    void openPrintPanel();
    /// The "Window" links: the print file as an HTML page in the HTML preview window.
    void showAsHtml();
    exporters::HtmlColours htmlColours() const;

    // Export and import.
    /// Page indexes first .. last (none when first > last).
    struct PageSpan {
        int64_t first;
        int64_t last;
    };
    /// The pages the print panel's page options choose, cut to the report.
    PageSpan chosenPages() const;
    /// Those pages' text, each followed by a form feed.
    std::u16string chosenPagesText() const;
    void exportDialog();
    void savePdfDialog();
    void printPaperDialog();
    void columnExport();
    /// Cuts the print file at the marks into the workbook chosen in the export dialog,
    /// under the hourglass; the reason when it could not be written, else empty.
    std::u16string writeColumnWorkbook();
    void takeColumnMark(int32_t column);
    void importFile();
    /// Replaces the report with the print file `path` (a DOS or POSIX path), as Import
    /// does; when it cannot be loaded, the report on show stays and a message says why.
    void replaceReport(const std::u16string& path);

    // Files loaded lately and files dropped on the window.
    void designRecentFiles();
    void wireRecentFiles();
    void rememberLoadedFile();
    void showRecentFiles();
    /// The window's OLEDragDrop: the first file dropped replaces the report.
    void filesDropped(const automation::Variant& files);

    /// The print file as the window loaded it: its own path while the file on disk is
    /// unchanged, else a copy of the loaded bytes in the component's folder (under the
    /// same file name, so jobs keep their document name).
    std::u16string loadedFile() const;
    /// The pages as the window loaded them; raises 75 when the file was written over in
    /// place since, which leaves no copy of them to print or export.
    const PageModel& loadedPages() const;
    /// Shows or hides the notice that the file changed on disk since it was loaded.
    void noticeFileChange();

    // Print job.
    bool validateRange();
    void printJob();
    bool confirmPrinting();
    /// Prints in a character mode: `prepared` is the work file of the chosen pages, or
    /// empty for the whole loaded file.
    void DosPrint(const std::u16string& prepared);
    void printThroughDriver();
    void printPagesThroughDriver(const std::u16string& printer, PageSpan pages);

    settings::Edition m_edition;
    ReportRequest m_request;
    std::unique_ptr<platform::store::SettingsStore> m_settings;
    std::u16string m_filePath;
    std::optional<platform::fs::FileStamp> m_loadedStamp;
    PageModel m_pages;
    PaperForms m_paperForms { m_pages };
    std::optional<ReportSearch> m_search;  // of the find bar's text; dropped when it changes
    std::optional<ReportSearch::Match> m_lastMatch;
    util::DOSEFONTcHR m_codes;
    exporters::ColumnMarks m_columnMarks;
    bool m_returningFromContinuous = false;
    bool m_remembersView = false;
    bool m_recentInBottomBar = false;  // the window is too narrow for it beside the page number

    richtext::RichText m_rt1;
    richtext::RichText m_rt3;
    richtext::RichText m_rtBox;
    RichTextControl m_rt1Control { m_rt1 };
    RichTextControl m_rt3Control { m_rt3 };
    RichTextControl m_rtBoxControl { m_rtBox };
};

}  // namespace vm::viewer

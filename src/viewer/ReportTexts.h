#pragma once

#include <string_view>

// The report window's own texts, exactly as the window shows them.
namespace vm::viewer::texts {

inline constexpr std::u16string_view FormCaption = u"Report View ";
inline constexpr std::u16string_view First = u"&First";
inline constexpr std::u16string_view Back = u"&Back";
inline constexpr std::u16string_view Next = u"&Next";
inline constexpr std::u16string_view Last = u"&Last";
inline constexpr std::u16string_view Edit = u"Edit";
inline constexpr std::u16string_view Continuous = u"Cont.. ";
inline constexpr std::u16string_view Calculator = u"Calculator";
inline constexpr std::u16string_view PreView = u" Pre-View ";
inline constexpr std::u16string_view Print = u"&Print";
inline constexpr std::u16string_view PrintToolTip = u"Open Print Dilog Box";
inline constexpr std::u16string_view Exit = u"E&xit";
inline constexpr std::u16string_view Zoom = u"Zoom";
inline constexpr std::u16string_view ZoomOut = u"Zoom Out";
inline constexpr std::u16string_view Export = u"Export";
inline constexpr std::u16string_view Import = u"Import";
inline constexpr std::u16string_view Visual = u"Vsual";
inline constexpr std::u16string_view Goto = u"GOTO";
inline constexpr std::u16string_view SearchString = u"Search String";
inline constexpr std::u16string_view Window = u"Window";
inline constexpr std::u16string_view ColorSetting = u"Color Setting";
inline constexpr std::u16string_view ExelExport = u"Exel Export";
inline constexpr std::u16string_view Copy = u"Copy";
inline constexpr std::u16string_view Paste = u"Paste";
inline constexpr std::u16string_view HighlightText = u"Highlight Text";
inline constexpr std::u16string_view PageLabel = u"Page ";

// Status line.
inline constexpr std::u16string_view StatusStart = u" Report View   [ Col : ";
inline constexpr std::u16string_view StatusLine = u" Line : ";
inline constexpr std::u16string_view StatusEnd = u" ]  ";
inline constexpr std::u16string_view StatusCompany = u"   Velmora Computer  [V.";
inline constexpr std::u16string_view StatusClose = u"]";

// Colour panel.
inline constexpr std::u16string_view SampleCaptions[]
    = { u"Dubble", u"Bold", u"Normal", u"Condence", u"Report Backcolor", u"Search String", u"HighLight Text" };
inline constexpr std::u16string_view BoldOption = u"Bold";
inline constexpr std::u16string_view MinusOneLine = u"-1  Line";
inline constexpr std::u16string_view VisibleLocalDos = u"Visible Local Dos Print";
inline constexpr std::u16string_view Tear = u"Tear ";
inline constexpr std::u16string_view TearHeading = u"Line          In           Out";
inline constexpr std::u16string_view ClosePanel = u"X";

// Print panel.
inline constexpr std::u16string_view PrinterGroup = u" Printer";
inline constexpr std::u16string_view DefaultPrinter = u"Defult Printer :  ";
inline constexpr std::u16string_view DefaultPrinterIs = u"Defult Printer :";
inline constexpr std::u16string_view SelectPrinter = u"Select &Printer";
inline constexpr std::u16string_view Mode = u" Mode";
inline constexpr std::u16string_view LocalDos = u"Local Dos";
inline constexpr std::u16string_view Dos = u"Dos";
inline constexpr std::u16string_view Windows = u"Windows";
inline constexpr std::u16string_view Draft = u"Draft";
inline constexpr std::u16string_view Cpi10 = u"10 Cpi";
inline constexpr std::u16string_view Cpi17 = u"Cond.  ( 17 Cpi )";
inline constexpr std::u16string_view Cpi12 = u"Semi Cond. ( 12 Cpi )";
inline constexpr std::u16string_view Portrait = u"Portrait";
inline constexpr std::u16string_view Landscape = u"Landscape";
inline constexpr std::u16string_view AllPages = u"All Pages";
inline constexpr std::u16string_view CurrentPage = u"Current Page";
inline constexpr std::u16string_view PageRange = u"Page Range";
inline constexpr std::u16string_view To = u"To";
inline constexpr std::u16string_view Copies = u"No of Copies :";
inline constexpr std::u16string_view PaperHeight = u"Paper Height :";
inline constexpr std::u16string_view PrintOk = u"&Print";
inline constexpr std::u16string_view ClosePrint = u" C&lose";
inline constexpr std::u16string_view Setting = u"Setting";
inline constexpr std::u16string_view MaximumSuffix = u"  : Maximum ";

// Messages.
inline constexpr std::u16string_view InvalidPage = u" Select Valid PageNo...!";
inline constexpr std::u16string_view NoPrinters = u"No Printers Installed to do the Print job";
inline constexpr std::u16string_view SelectAPrinter = u"Select any of the Printer from  Printers Collection";
inline constexpr std::u16string_view InformationTitle = u"Information Window";
inline constexpr std::u16string_view CheckValue = u"plese Check Velue...";
inline constexpr std::u16string_view ConfirmPrint = u"Are You Sure You Want To Print & Printer is Ready and Online ...";
inline constexpr std::u16string_view PrintingTitle = u"Printing.... ";
inline constexpr std::u16string_view CurrentPageFile = u"Currnt.prn";
inline constexpr std::u16string_view RangeFile = u"RANGE.prn";

// Export and import.
inline constexpr std::u16string_view ExportFilter
    = u" Rich Text Format (*.rtf)|*.rtf| Text  (*.txt) |*.txt| Excel WorkBook (*.xls)|*.xls| Web Page (*.HTML)|*.html";
inline constexpr std::u16string_view ExcelExportHint
    = u" Click Excel Export Button Then click for Column Width on Text and then Click 'Finsh Record Click'";
inline constexpr std::u16string_view FinishRecord = u"Finsh Record Click";
inline constexpr std::u16string_view ExcelExport = u"Excel Export";
inline constexpr std::u16string_view ImportFilter = u" Txt File(*.txt)|*.txt";
inline constexpr std::u16string_view ImportTitle = u"[ TXT File Only ]Select A File From Which To Retrive Data";
// Our own messages where the window had none.
inline constexpr std::u16string_view TooManyMarks
    = u"No more column marks fit a sheet row. Click 'Finsh Record Click' to export the columns marked so far.";
inline constexpr std::u16string_view WorkbookNotWritten = u"The workbook was not written: ";
inline constexpr std::u16string_view ImportNotLoaded = u"The file could not be loaded: ";
inline constexpr std::u16string_view PrinterGoneBefore = u"The Printer (";
inline constexpr std::u16string_view PrinterGoneAfter = u") is no longer installed. Nothing was printed.";

// The printed page as a PDF, beside the original controls.
inline constexpr std::u16string_view SaveAsPdf = u"Save as P&DF...";
inline constexpr std::u16string_view PdfFilter = u" PDF (*.pdf)|*.pdf";
inline constexpr std::u16string_view PaperView = u"Paper vie&w";
inline constexpr std::u16string_view PrintAsOnPaper = u"Print as on p&aper...";
inline constexpr std::u16string_view PrintAsOnPaperTitle = u"Print as on paper";
inline constexpr std::u16string_view PaperNotPrinted = u"The pages were not printed: ";

// A print file that changes on disk while its window is open, beside the original controls.
inline constexpr std::u16string_view FileReplaced
    = u"The print file has changed on disk. This window shows, prints and exports the report as it was opened.";
inline constexpr std::u16string_view FileWrittenOver
    = u"The print file was written over while open: the report as it was opened is gone. Open the file again.";
inline constexpr std::u16string_view LoadedReportGone
    = u"The print file was written over while this window had it open, so the report as it was opened is gone "
      u"and nothing was printed or exported. Open the file again.";

// The find bar, which searches the whole report, beside the original controls.
inline constexpr std::u16string_view FindLabel = u"Find in report:";
inline constexpr std::u16string_view FindNext = u"Next match (F3)";
inline constexpr std::u16string_view FindPrevious = u"Previous (Shift+F3)";
inline constexpr std::u16string_view FindMatchCase = u"Match case";
inline constexpr std::u16string_view FindClose = u"Close (Esc)";
inline constexpr std::u16string_view FindSearching = u"Searching... ";
inline constexpr std::u16string_view FindNoMatch = u"no match";
inline constexpr std::u16string_view FindMatch = u"match ";
inline constexpr std::u16string_view FindOf = u" of ";

// The files loaded lately, beside the original controls.
inline constexpr std::u16string_view Recent = u"&Recent";
inline constexpr std::u16string_view RecentToolTip = u"Open a print file shown lately";

}  // namespace vm::viewer::texts

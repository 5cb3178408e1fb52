#include "escp/PaperPdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "escp/FormLoop.h"
#include "escp/RunGeometry.h"
#include "escp/Typefaces.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfFonts.h"
#include "platform/pdf/PngImage.h"

namespace vm::escp {

namespace {

using platform::pdf::appendNumber;

constexpr double PointsPerUnit = 72.0 / UnitsPerInch;
// For characters Liberation Mono lacks; another monospaced face with a wider repertoire.
constexpr char FallbackFamily[] = "DejaVu Sans Mono";

// UTF-16 with its byte-order mark, as a PDF text string: names in any language.
std::string textString(std::u16string_view text)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (const char16_t unit : text)
        for (int shift = 12; shift >= 0; shift -= 4)
            out += Digits[(unit >> shift) & 0xF];
    return out + ">";
}

/// The printed forms as PDF pages, one after another.
class PaperPdfWriter : public PageDevice {
public:
    PaperPdfWriter(platform::pdf::PdfDocument::Sink sink, const PaperOptions& paper, std::u16string title)
        : m_document(std::move(sink))
        , m_fonts(m_document)
        , m_paper(paper)
        , m_title(std::move(title))
        , m_pagesObject(m_document.reserve())
        , m_fontsObject(m_document.reserve())
    { }

    /// Draws `picture` over the whole of every page, under the forms.
    void setBackground(const platform::pdf::RgbImage& picture)
    {
        m_background = m_document.reserve();
        m_document.stream(m_background,
            "/Type /XObject /Subtype /Image /Width " + std::to_string(picture.width) + " /Height "
                + std::to_string(picture.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
            picture.pixels);
    }

    bool needsAPage() const override { return true; }

    /// Writes a page of the form; the caption of its copy, if any, names the page in the
    /// PDF's page labels.
    void page(const SheetPage& sheetPage) override
    {
        const Page& form = sheetPage.form;
        const PaperSize& sheet = sheetPage.sheet;
        const Placement& place = sheetPage.place;
        m_labels.emplace_back(sheetPage.copy);
        m_content.clear();
        std::string images;
        if (m_background) {
            m_content += "q ";
            appendMatrix(sheet.width * PointsPerUnit, sheet.height * PointsPerUnit, 0, 0);
            m_content += " cm /Bg Do Q\n";
            images += " /Bg " + std::to_string(m_background) + " 0 R";
        }
        // From here on in the form's units, upwards from its bottom edge.
        const double scale = place.scale * PointsPerUnit;
        m_content += "q ";
        appendMatrix(scale, scale, place.x * PointsPerUnit,
            (sheet.height - place.y - form.height * place.scale) * PointsPerUnit);
        m_content += " cm\n";
        for (const BitImage& image : form.images)
            images += paintImage(image, form.height);
        for (const BarCode& code : form.barCodes)
            paintBars(code.bars, form.height);
        paintText(form);
        m_content += "Q\n";

        const int contents = m_document.reserve();
        m_document.stream(contents, "", m_content);
        // One font dictionary for all pages, written at the end with every font in it.
        std::string resources = "<< /Font " + std::to_string(m_fontsObject) + " 0 R";
        if (!images.empty())
            resources += " /XObject <<" + images + " >>";
        resources += " >>";
        const int page = m_document.reserve();
        std::string box;
        appendNumber(box, sheet.width * PointsPerUnit);
        box += ' ';
        appendNumber(box, sheet.height * PointsPerUnit);
        m_document.object(page,
            "<< /Type /Page /Parent " + std::to_string(m_pagesObject) + " 0 R /MediaBox [0 0 " + box + "] /Resources "
                + resources + " /Contents " + std::to_string(contents) + " 0 R >>");
        m_kids.push_back(page);
    }

    void finish() override
    {
        m_fonts.finish();
        m_document.object(m_fontsObject, m_fonts.dictionary());
        m_document.object(
            m_pagesObject, "<< /Type /Pages /Kids [" + kids() + "] /Count " + std::to_string(m_kids.size()) + " >>");
        const int catalog = m_document.reserve();
        m_document.object(
            catalog, "<< /Type /Catalog /Pages " + std::to_string(m_pagesObject) + " 0 R" + pageLabels() + " >>");
        const int info = m_document.reserve();
        m_document.object(info, "<< /Title " + textString(m_title) + " /Creator (vm003) /Producer (vm003) >>");
        m_document.finish(catalog, info);
    }

private:
    // The pages in the order they are to print: as written, or last first.
    std::string kids() const
    {
        std::string list;
        const auto add = [&list](int page) { list += std::to_string(page) + " 0 R "; };
        if (m_paper.reverse)
            std::for_each(m_kids.rbegin(), m_kids.rend(), add);
        else
            std::for_each(m_kids.begin(), m_kids.end(), add);
        return list;
    }

    // The copy each page is, as viewers show the page's name: "ORIGINAL FOR RECIPIENT 1",
    // the form's number after the caption; nothing without a copy set.
    std::string pageLabels() const
    {
        if (m_paper.copySet.empty())
            return {};
        std::vector<std::pair<std::u16string, int>> labels;
        int form = 0;
        for (const std::u16string& caption : m_labels) {
            if (caption == m_paper.copySet.front())
                ++form;
            labels.emplace_back(caption, std::max(1, form));
        }
        if (m_paper.reverse)
            std::reverse(labels.begin(), labels.end());
        std::string nums;
        for (size_t i = 0; i < labels.size(); ++i)
            nums += std::to_string(i) + " << /S /D /St " + std::to_string(labels[i].second) + " /P "
                + textString(labels[i].first + u" ") + " >> ";
        return " /PageLabels << /Nums [" + nums + "] >>";
    }

    void appendMatrix(double a, double d, double e, double f)
    {
        appendNumber(m_content, a);
        m_content += " 0 0 ";
        appendNumber(m_content, d);
        m_content += ' ';
        appendNumber(m_content, e);
        m_content += ' ';
        appendNumber(m_content, f);
    }

    // Starts a line of text at (x, y) with characters `width` wide and `size` high: from
    // the last line's start when the scale is the same (a short "Td"), else a new matrix.
    void moveText(double width, double size, double x, double y)
    {
        if (m_line.width == width && m_line.size == size) {
            // The position as the reader will compute it, so rounding never adds up.
            const double dx = rounded((x - m_line.x) / width);
            const double dy = rounded((y - m_line.y) / size);
            appendNumber(m_content, dx);
            m_content += ' ';
            appendNumber(m_content, dy);
            m_content += " Td";
            m_line.x += dx * width;
            m_line.y += dy * size;
            return;
        }
        appendMatrix(width, size, x, y);
        m_content += " Tm";
        m_line = { width, size, x, y };
    }

    static double rounded(double value) { return std::round(value * 1000) / 1000; }

    int faceFor(const TextStyle& style)
    {
        const int key = (style.bold ? 1 : 0) + (style.italic ? 2 : 0) + 4 * style.typeface;
        const auto known = m_faces.find(key);
        if (known != m_faces.end())
            return known->second;
        // The typeface's family when it is installed as TrueType (fontconfig answers
        // another family for one that is not), else the printer's own.
        const FaceFamily wanted = faceFamily(style.typeface);
        const bool italic = style.italic || wanted.italic;
        std::filesystem::path file = platform::pdf::findFontFile(wanted.family, style.bold, italic);
        if (!isTrueTypeOf(file, wanted.family))
            file = platform::pdf::findFontFile(DefaultFamily, style.bold, style.italic);
        if (file.empty())
            throw platform::pdf::PdfError(std::string("no font of the family ") + DefaultFamily + " is installed");
        const int face = m_fonts.addFace(file);
        if (const auto other = platform::pdf::findFontFile(FallbackFamily, style.bold, style.italic);
            !other.empty() && other != file)
            m_fonts.setFallback(face, other);
        m_faces.emplace(key, face);
        return face;
    }

    // Whether a font file is a TrueType face of the family: its name in the file's name.
    static bool isTrueTypeOf(const std::filesystem::path& file, std::string_view family)
    {
        std::string squeezed;
        for (const char c : family)
            if (c != ' ')
                squeezed += c;
        return file.extension() == ".ttf" && file.filename().string().find(squeezed) != std::string::npos;
    }

    void paintText(const Page& form)
    {
        if (form.runs.empty())
            return;
        std::vector<Bar> bars;
        m_content += "BT\n";
        m_line = {};
        int currentFont = -1;
        for (const TextRun& run : form.runs) {
            const RunGeometry geometry = runGeometry(run);
            bars.insert(bars.end(), geometry.lines.begin(), geometry.lines.end());
            m_pieces.clear();
            m_fonts.encode(faceFor(run.style), run.text, m_pieces);
            const int strikes = run.style.doubleStrike ? 2 : 1;
            for (const auto& piece : m_pieces) {
                if (piece.font != currentFont) {
                    currentFont = piece.font;
                    m_content += '/' + platform::pdf::PdfFonts::resourceName(piece.font) + " 1 Tf\n";
                }
                const double x = run.x + static_cast<double>(piece.first) * run.advance;
                for (int strike = 0; strike < strikes; ++strike) {
                    // Each character exactly its advance wide: the face is stretched to the pitch.
                    moveText(run.advance * 1000.0 / piece.advance, geometry.size, x + strike * geometry.strikeOffset,
                        form.height - geometry.baseline);
                    platform::pdf::appendLiteral(m_content, piece.codes);
                    m_content += "Tj\n";
                }
            }
        }
        m_content += "ET\n";
        paintBars(bars, form.height);
    }

    // Fills the rectangles in black, as one path.
    void paintBars(const std::vector<Bar>& bars, int32_t formHeight)
    {
        for (const Bar& bar : bars) {
            appendNumber(m_content, bar.x);
            m_content += ' ';
            appendNumber(m_content, formHeight - bar.y - bar.height);
            m_content += ' ';
            appendNumber(m_content, bar.width);
            m_content += ' ';
            appendNumber(m_content, bar.height);
            m_content += " re\n";
        }
        if (!bars.empty())
            m_content += "f\n";
    }

    // Draws the image and returns its entry in the page's resources.
    std::string paintImage(const BitImage& image, int32_t formHeight)
    {
        const int object = m_document.reserve();
        // A set bit is a printed dot: painted through the mask in the fill colour, black.
        m_document.stream(object,
            "/Type /XObject /Subtype /Image /Width " + std::to_string(image.columns) + " /Height "
                + std::to_string(image.rows) + " /ImageMask true /BitsPerComponent 1 /Decode [1 0]",
            std::string_view(reinterpret_cast<const char*>(image.bits.data()), image.bits.size()));
        const std::string name = "Im" + std::to_string(object);
        const double width = image.columns * double(UnitsPerInch) / image.dotsPerInchX;
        const double height = image.rows * double(UnitsPerInch) / image.dotsPerInchY;
        m_content += "q ";
        appendMatrix(width, height, image.x, formHeight - image.y - height);
        m_content += " cm /" + name + " Do Q\n";
        return " /" + name + " " + std::to_string(object) + " 0 R";
    }

    platform::pdf::PdfDocument m_document;
    platform::pdf::PdfFonts m_fonts;
    const PaperOptions& m_paper;
    const std::u16string m_title;
    const int m_pagesObject;
    const int m_fontsObject;
    int m_background = 0;  // the overlay picture's object; 0: none
    std::map<int, int> m_faces;  // by typeface, bold and italic
    std::string m_content;
    std::vector<platform::pdf::PdfFonts::Piece> m_pieces;
    struct {
        double width = 0;
        double size = 0;
        double x = 0;
        double y = 0;
    } m_line;  // the start of the last line of text, and its scale
    std::vector<int> m_kids;  // the page objects, as written
    std::vector<std::u16string> m_labels;  // the copy of each page, as written
};

}  // namespace

int streamPaperPdf(const PrinterData& input, const std::function<void(std::string_view)>& output,
    const InterpreterOptions& printer, const PaperOptions& paper, const std::function<void(double)>& progress)
{
    // A PDF overlay is put under the pages once they are all written, so they are kept
    // in memory; without one they go straight out.
    std::string overlayDocument;
    std::optional<platform::pdf::RgbImage> background;
    if (!paper.overlay.empty()) {
        overlayDocument = platform::fs::readBytes(paper.overlay);
        try {
            if (platform::pdf::isPng(overlayDocument)) {
                background = platform::pdf::readPng(paper.overlay);
                overlayDocument.clear();
            } else if (!paper.pdfUnderlay) {
                throw platform::pdf::PdfError("PDF overlays are not taken here");
            }
        } catch (const platform::pdf::PdfError& error) {
            throw automation::AutomationError(automation::err::BadFileNameOrNumber,
                u"The overlay " + platform::fs::fromPath(paper.overlay) + u" is not a PDF or PNG that can be read ("
                    + automation::fromUtf8(error.what()) + u")");
        }
    }
    std::string pages;
    const auto sink = [&](std::string_view bytes) {
        if (overlayDocument.empty())
            output(bytes);
        else
            pages.append(bytes);
    };
    PaperPdfWriter writer(sink, paper, platform::fs::fromPath(input.path.filename()));
    if (background)
        writer.setBackground(*background);
    const FormCount count = printPages(input, printer, paper, writer, progress);
    if (!overlayDocument.empty()) {
        std::string underlaid;
        try {
            underlaid = paper.pdfUnderlay(pages, overlayDocument);
        } catch (const platform::pdf::PdfError& error) {
            throw automation::AutomationError(automation::err::BadFileNameOrNumber,
                u"The overlay " + platform::fs::fromPath(paper.overlay) + u" is not a PDF or PNG that can be read ("
                    + automation::fromUtf8(error.what()) + u")");
        }
        output(underlaid);
    }
    return count.given == 0 ? 0 : count.sheets;
}

int writePaperPdf(const std::filesystem::path& input, const std::filesystem::path& output,
    const InterpreterOptions& printer, const PaperOptions& paper, const std::function<void(double)>& progress)
{
    platform::fs::AtomicFile file(output);
    int pages = 0;
    try {
        pages = streamPaperPdf(
            { input }, [&](std::string_view bytes) { file.write(bytes); }, printer, paper, progress);
    } catch (const platform::pdf::PdfError& error) {
        throw automation::AutomationError(automation::err::AutomationFailure,
            automation::fromUtf8(error.what()) + u" (writing " + platform::fs::fromPath(output) + u")");
    }
    file.commit();
    return pages;
}

int savePaperPdf(
    const std::filesystem::path& input, const std::filesystem::path& pdf, const InterpreterOptions& printer)
{
    PaperOptions paper;
    paper.paper = localePaper();
    return writePaperPdf(input, pdf, printer, paper);
}

}  // namespace vm::escp

/*
 * Writes small PDFs through PdfDocument and PdfFonts and reads them back with the pdftotext and
 * pdffonts programs, which must be installed. writeLines builds one page per line. Each line is
 * encoded into pieces that each name a font, a starting column, an advance and one-byte codes, and
 * each piece is placed at its column. The tests then require that each line's text is extracted
 * intact, so every piece's codes map back to their characters. They also require that characters
 * the main face lacks bring the fallback face into the file.
 */
#include "platform/pdf/PdfFonts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfOverlay.h"

namespace vm::platform::pdf {
namespace {

// Runs a shell command and returns everything it wrote to standard output. If popen fails the
// result is empty, so a test searching it fails instead of crashing.
std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

// A PDF of one page a line, each line set in Liberation Mono (DejaVu Sans Mono for what
// it lacks) through PdfFonts, written to a file.
std::filesystem::path writeLines(const std::vector<std::u16string>& lines)
{
    std::string bytes;
    // The document hands its output over in pieces through this callback, and they collect in
    // bytes.
    PdfDocument document([&bytes](std::string_view piece) { bytes.append(piece); });
    PdfFonts fonts(document);
    const int face = fonts.addFace(findFontFile("Liberation Mono", false, false));
    fonts.setFallback(face, findFontFile("DejaVu Sans Mono", false, false));
    // The page tree and the shared font resources get object numbers first, because every page
    // refers to both before their contents are written.
    const int pages = document.reserve();
    const int resources = document.reserve();
    std::string kids;
    for (const std::u16string& line : lines) {
        std::vector<PdfFonts::Piece> pieces;
        fonts.encode(face, line, pieces);
        std::string content = "BT\n";
        for (const auto& piece : pieces) {
            // Each character 4 points wide, as the face's advance is stretched to.
            content += "/" + PdfFonts::resourceName(piece.font) + " 1 Tf " + std::to_string(4000 / piece.advance)
                + " 0 0 6 " + std::to_string(10 + 4 * piece.first) + " 400 Tm";
            appendLiteral(content, piece.codes);
            content += "Tj\n";
        }
        content += "ET\n";
        const int stream = document.reserve();
        // The content stream takes no extra dictionary entries.
        document.stream(stream, "", content);
        const int page = document.reserve();
        document.object(page,
            "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 3000 842] /Resources << /Font "
                + std::to_string(resources) + " 0 R >> /Contents " + std::to_string(stream) + " 0 R >>");
        kids += std::to_string(page) + " 0 R ";
    }
    // The fonts are finished only after every line is encoded, and only then is their dictionary
    // written into the reserved resources object, so it covers every font the pieces named.
    fonts.finish();
    document.object(resources, fonts.dictionary());
    document.object(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(lines.size()) + " >>");
    const int catalog = document.reserve();
    document.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    const int info = document.reserve();
    document.object(info, "<< /Producer (test) >>");
    // finish writes the trailer naming the catalog as root and info as the information dictionary.
    document.finish(catalog, info);

    // The process id keeps parallel test processes apart. Both tests use the same name, but each
    // removes the file before the next test writes it.
    const auto file = std::filesystem::temp_directory_path() / ("pdf-fonts-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(pageCount(bytes), static_cast<int>(lines.size()));
    return file;
}

// Decodes UTF-8 sequences of one to three bytes into single UTF-16 units, enough for the
// characters these lines use. For example, E2 82 AC gives 0x2 from the lead byte, then 0x82 and
// 0x20AC after the two continuation bytes.
std::u16string fromUtf8(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
        char32_t value = length == 1 ? byte : byte & (length == 2 ? 0x1F : 0x0F);
        for (int k = 1; k < length; ++k)
            value = value << 6 | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        out += static_cast<char16_t>(value);
        i += static_cast<size_t>(length);
    }
    return out;
}

// Codes are one byte a character, so a face's characters are spread over fonts of 256:
// each must still map back to its own character.
TEST(PdfFontsTest, MoreThanTwoHundredFiftySixCharactersKeepTheirText)
{
    std::vector<std::u16string> lines;
    std::string expected;
    // There are ten blocks of 48 characters, one of them missing a character, so about 480 in all.
    // That is more than one 256-code font holds, so the face must be spread over at least two
    // fonts.
    for (char16_t first :
        { u'A', u'\u00C0', u'\u0100', u'\u0180', u'\u0391', u'\u0410', u'\u0450', u'\u2500', u'\u2550', u'\u2580' }) {
        std::u16string line;
        for (char16_t c = first; c < first + 48; ++c)
            if (c != u'\u03A2')  // no Greek final sigma capital: the block has a hole there
                line += c;
        lines.push_back(line);
    }
    const auto file = writeLines(lines);
    // -raw keeps content-stream order, so each line comes back as one contiguous run of text.
    const std::string text = output("pdftotext -raw '" + file.string() + "' - 2>&1");
    std::filesystem::remove(file);
    // Converted to UTF-16 so each expected line can be found by code units.
    std::u16string got = fromUtf8(text);
    for (const auto& line : lines)
        EXPECT_NE(got.find(line), std::u16string::npos) << "a line lost its text";
}

// A character Liberation Mono lacks is drawn from the fallback face, and still reads back.
TEST(PdfFontsTest, CharactersTheFaceLacksComeFromTheFallback)
{
    const auto file = writeLines({ u"tick \u2713 snowman \u2603 plain" });
    const std::string text = output("pdftotext '" + file.string() + "' - 2>&1");
    const std::string faces = output("pdffonts '" + file.string() + "' 2>&1");
    std::filesystem::remove(file);
    EXPECT_NE(text.find("tick \u2713 snowman \u2603 plain"), std::string::npos) << text;
    // pdffonts lists the embedded base font names, and both faces must appear.
    EXPECT_NE(faces.find("LiberationMono"), std::string::npos) << faces;
    EXPECT_NE(faces.find("DejaVuSansMono"), std::string::npos) << faces;
}

}  // namespace
}  // namespace vm::platform::pdf

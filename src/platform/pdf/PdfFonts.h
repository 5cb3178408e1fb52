#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf/FontProgram.h"

namespace vm::platform::pdf {

class PdfDocument;

/// The faces a document's text is set in, each embedded once, at the end, as a subset of
/// the glyphs used. Text is written one byte a character: a face's characters get codes
/// in sets of 256 as they come, each set one font of the page resources. Every code maps
/// back to its character, so the text can be searched and copied.
class PdfFonts {
public:
    explicit PdfFonts(PdfDocument& document);
    ~PdfFonts();

    /// A face to set text in, from its file (TrueType); throws PdfError when it cannot be
    /// read. A proportional face's glyphs are all set as wide as its capital M, so text in
    /// it keeps a fixed pitch.
    int addFace(const std::filesystem::path& file);
    /// Characters `face` lacks are taken from the face in `file`, when it has them; the
    /// file is read when the first such character comes.
    void setFallback(int face, const std::filesystem::path& file);

    /// Characters of a text that go out in one font.
    struct Piece {
        int font = 0;
        size_t first = 0;  // the index of the piece's first character in the text
        std::string codes;
        double advance = 600;  // of the face's characters, in thousandths of an em
    };
    /// `text` set in `face`, cut where the font changes. Appends to `pieces`.
    void encode(int face, std::u16string_view text, std::vector<Piece>& pieces);

    /// The name of a font in a page's resources ("F3").
    static std::string resourceName(int font);
    /// The font resources of every page: "<< /F1 12 0 R /F2 13 0 R >>".
    std::string dictionary() const;

    /// Writes each face's subset and its fonts.
    void finish();

private:
    struct Face;
    struct Font;
    int fontWithRoom(int face);
    uint32_t assign(int face, char16_t character);

    PdfDocument& m_document;
    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<Font> m_fonts;
};

}  // namespace vm::platform::pdf

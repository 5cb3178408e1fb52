#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vm::platform::pdf {

/// A TrueType face read from its file: the glyphs of characters, the metrics a PDF font
/// descriptor states, and subsets to embed.
class FontProgram {
public:
    /// Throws PdfError when the file is not a font that can be read.
    explicit FontProgram(const std::filesystem::path& file);
    ~FontProgram();
    FontProgram(const FontProgram&) = delete;
    FontProgram& operator=(const FontProgram&) = delete;

    /// The glyph of a character; 0 when the face has none.
    uint32_t glyph(char32_t character) const;
    /// A glyph's advance, in thousandths of an em.
    int advance(uint32_t glyph) const;

    const std::string& postScriptName() const { return m_postScriptName; }
    // In thousandths of an em, as a font descriptor states them.
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    int capHeight() const { return m_capHeight; }
    const std::vector<int>& boundingBox() const { return m_box; }  // left, bottom, right, top
    double italicAngle() const { return m_italicAngle; }
    bool fixedPitch() const { return m_fixedPitch; }

    /// The face cut down to `glyphs`, each keeping its number, without hinting.
    std::string subset(const std::vector<uint32_t>& glyphs) const;

private:
    struct HarfBuzz;
    std::unique_ptr<HarfBuzz> m_face;
    std::string m_postScriptName;
    int m_ascent = 0;
    int m_descent = 0;
    int m_capHeight = 0;
    std::vector<int> m_box;
    double m_italicAngle = 0;
    bool m_fixedPitch = false;
};

/// The file of the face for a family in a weight and slant: where the system's packages
/// put the faces this program uses (Liberation Mono, DejaVu Sans Mono) when it is there,
/// else the one fontconfig picks; empty when there is none.
std::filesystem::path findFontFile(const std::string& family, bool bold, bool italic);

}  // namespace vm::platform::pdf

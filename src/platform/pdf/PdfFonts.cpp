#include "platform/pdf/PdfFonts.h"

#include <algorithm>
#include <cstdio>

#include "platform/pdf/PdfDocument.h"

namespace vm::platform::pdf {

namespace {

constexpr char CidSystemInfo[] = "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
constexpr int EntriesPerBlock = 100;  // the most a CMap block may hold

// A font descriptor's flags: fixed pitch, nonsymbolic, italic.
constexpr int FixedPitchFlag = 1;
constexpr int NonsymbolicFlag = 32;
constexpr int ItalicFlag = 64;

std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The six capital letters PDF puts before the name of a subset, unique to a face.
std::string subsetTag(int face)
{
    std::string tag = "VMAAAA";
    for (int i = 5; i >= 2 && face > 0; --i, face /= 26)
        tag[static_cast<size_t>(i)] = static_cast<char>('A' + face % 26);
    return tag;
}

std::string cmapHeader(const std::string& name)
{
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo "
        + std::string(CidSystemInfo) + " def\n/CMapName /" + name
        + " def\n/CMapType 2 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
}

constexpr char CmapTrailer[] = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

}  // namespace

struct PdfFonts::Face {
    std::unique_ptr<FontProgram> program;
    int fallback = -1;
    std::filesystem::path fallbackFile;  // read when a character first needs it
    double advance = 600;
    bool even = false;  // every glyph `advance` wide
    std::vector<int> fonts;
    // Of each character of the Basic Multilingual Plane set in this face: its font (this
    // face's or a fallback's) and code, plus one; 0: none yet. In blocks of 256 made as
    // characters of them come: a bill uses two or three, and a process a bill.
    std::array<std::unique_ptr<std::array<uint32_t, 256>>, 256> blocks;
    uint32_t& code(char16_t character)
    {
        auto& block = blocks[character >> 8];
        if (!block)
            block = std::make_unique<std::array<uint32_t, 256>>();
        return (*block)[character & 0xFF];
    }
    bool has(char16_t character) const { return program->glyph(character) != 0; }
};

struct PdfFonts::Font {
    int face = 0;
    int object = 0;
    std::array<bool, 256> taken {};
    std::vector<std::pair<uint8_t, uint32_t>> glyphs;  // code, glyph
    std::vector<std::pair<uint8_t, char16_t>> characters;  // code, character
    uint8_t next = 0x80;  // where the search for a free code starts, for characters above Latin-1
};

PdfFonts::PdfFonts(PdfDocument& document)
    : m_document(document)
{ }

PdfFonts::~PdfFonts() = default;

int PdfFonts::addFace(const std::filesystem::path& file)
{
    auto face = std::make_unique<Face>();
    face->program = std::make_unique<FontProgram>(file);
    face->even = !face->program->fixedPitch();
    const int advance = face->program->advance(face->program->glyph(face->even ? U'M' : U'0'));
    if (advance > 0)
        face->advance = advance;
    m_faces.push_back(std::move(face));
    return static_cast<int>(m_faces.size()) - 1;
}

void PdfFonts::setFallback(int face, const std::filesystem::path& file)
{
    m_faces.at(static_cast<size_t>(face))->fallbackFile = file;
}

int PdfFonts::fontWithRoom(int face)
{
    Face& owner = *m_faces[static_cast<size_t>(face)];
    if (!owner.fonts.empty() && m_fonts[static_cast<size_t>(owner.fonts.back())].glyphs.size() < 256)
        return owner.fonts.back();
    Font font;
    font.face = face;
    font.object = m_document.reserve();
    m_fonts.push_back(font);
    owner.fonts.push_back(static_cast<int>(m_fonts.size()) - 1);
    return owner.fonts.back();
}

uint32_t PdfFonts::assign(int face, char16_t character)
{
    int chosen = face;
    for (int f = face; f >= 0; f = m_faces[static_cast<size_t>(f)]->fallback) {
        if (Face& candidate = *m_faces[static_cast<size_t>(f)];
            candidate.fallback < 0 && !candidate.fallbackFile.empty() && !candidate.has(character)) {
            const std::filesystem::path file = std::move(candidate.fallbackFile);
            candidate.fallbackFile.clear();
            const int added = addFace(file);
            m_faces[static_cast<size_t>(f)]->fallback = added;
        }
        if (m_faces[static_cast<size_t>(f)]->has(character)) {
            chosen = f;
            break;
        }
    }
    Face& owner = *m_faces[static_cast<size_t>(chosen)];
    uint32_t& slot = owner.code(character);
    if (slot != 0)
        return slot;
    const int index = fontWithRoom(chosen);
    Font& font = m_fonts[static_cast<size_t>(index)];
    // Latin-1 characters keep their own code where it is free: the content reads as text.
    unsigned code = character;
    if (character >= 256 || font.taken[character]) {
        while (font.taken[font.next])
            font.next = static_cast<uint8_t>(font.next + 1);
        code = font.next;
    }
    font.taken[code] = true;
    font.glyphs.emplace_back(static_cast<uint8_t>(code), owner.program->glyph(character));
    font.characters.emplace_back(static_cast<uint8_t>(code), character);
    slot = (static_cast<uint32_t>(index) << 8 | code) + 1;
    return slot;
}

void PdfFonts::encode(int face, std::u16string_view text, std::vector<Piece>& pieces)
{
    Face& wanted = *m_faces.at(static_cast<size_t>(face));
    const size_t start = pieces.size();
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t& slot = wanted.code(text[i]);
        if (slot == 0)
            slot = assign(face, text[i]);
        const int font = static_cast<int>((slot - 1) >> 8);
        if (pieces.size() == start || pieces.back().font != font) {
            const double advance = m_faces[static_cast<size_t>(m_fonts[static_cast<size_t>(font)].face)]->advance;
            pieces.push_back(Piece { font, i, std::string(), advance });
        }
        pieces.back().codes += static_cast<char>((slot - 1) & 0xFF);
    }
}

std::string PdfFonts::resourceName(int font)
{
    return "F" + std::to_string(font + 1);
}

std::string PdfFonts::dictionary() const
{
    std::string entries = "<<";
    for (size_t font = 0; font < m_fonts.size(); ++font)
        entries += " /" + resourceName(static_cast<int>(font)) + " " + std::to_string(m_fonts[font].object) + " 0 R";
    return entries + " >>";
}

void PdfFonts::finish()
{
    for (size_t f = 0; f < m_faces.size(); ++f) {
        const Face& face = *m_faces[f];
        if (face.fonts.empty())
            continue;
        const FontProgram& program = *face.program;
        const std::string baseFont = subsetTag(static_cast<int>(f)) + "+" + program.postScriptName();

        std::vector<uint32_t> used { 0 };
        for (const int index : face.fonts)
            for (const auto& [code, glyph] : m_fonts[static_cast<size_t>(index)].glyphs)
                used.push_back(glyph);
        const int file = m_document.reserve();
        const std::string subset = program.subset(used);
        m_document.stream(file, "/Length1 " + std::to_string(subset.size()), subset);

        const int descriptor = m_document.reserve();
        const auto& box = program.boundingBox();
        const int flags = NonsymbolicFlag | (program.fixedPitch() ? FixedPitchFlag : 0)
            | (program.italicAngle() != 0 ? ItalicFlag : 0);
        m_document.object(descriptor,
            "<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags " + std::to_string(flags) + " /FontBBox ["
                + std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2]) + " "
                + std::to_string(box[3]) + "] /ItalicAngle " + std::to_string(static_cast<int>(program.italicAngle()))
                + " /Ascent " + std::to_string(program.ascent()) + " /Descent " + std::to_string(program.descent())
                + " /CapHeight " + std::to_string(program.capHeight()) + " /StemV 80 /FontFile2 " + std::to_string(file)
                + " 0 R >>");

        for (const int index : face.fonts) {
            const Font& font = m_fonts[static_cast<size_t>(index)];
            const std::string name = "VM003-" + resourceName(index);
            std::string widths;
            std::string encoding = cmapHeader(name);
            std::string unicode = cmapHeader(name + "-UCS");
            for (size_t from = 0; from < font.glyphs.size(); from += EntriesPerBlock) {
                const size_t to = std::min(font.glyphs.size(), from + EntriesPerBlock);
                encoding += std::to_string(to - from) + " begincidchar\n";
                unicode += std::to_string(to - from) + " beginbfchar\n";
                for (size_t i = from; i < to; ++i) {
                    const auto [code, glyph] = font.glyphs[i];
                    encoding += "<" + hex(code, 2) + "> " + std::to_string(glyph) + "\n";
                    unicode += "<" + hex(code, 2) + "> <" + hex(font.characters[i].second, 4) + ">\n";
                    const int advance = program.advance(glyph);
                    if (!face.even && advance != static_cast<int>(face.advance))
                        widths += std::to_string(glyph) + " [" + std::to_string(advance) + "] ";
                }
                encoding += "endcidchar\n";
                unicode += "endbfchar\n";
            }
            encoding += CmapTrailer;
            unicode += CmapTrailer;

            const int encodingObject = m_document.reserve();
            m_document.stream(encodingObject,
                "/Type /CMap /CMapName /" + name + " /CIDSystemInfo " + std::string(CidSystemInfo), encoding);
            const int unicodeObject = m_document.reserve();
            m_document.stream(unicodeObject, "", unicode);
            const int descendant = m_document.reserve();
            m_document.object(descendant,
                "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseFont + " /CIDSystemInfo "
                    + std::string(CidSystemInfo) + " /FontDescriptor " + std::to_string(descriptor) + " 0 R /DW "
                    + std::to_string(static_cast<int>(face.advance)) + " /W [" + widths
                    + "] /CIDToGIDMap /Identity >>");
            m_document.object(font.object,
                "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont + " /Encoding " + std::to_string(encodingObject)
                    + " 0 R /DescendantFonts [" + std::to_string(descendant) + " 0 R] /ToUnicode "
                    + std::to_string(unicodeObject) + " 0 R >>");
        }
    }
}

}  // namespace vm::platform::pdf

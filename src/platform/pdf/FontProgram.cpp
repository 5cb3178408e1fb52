#include "platform/pdf/FontProgram.h"

#include <array>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include "platform/pdf/PdfError.h"

namespace vm::platform::pdf {

struct FontProgram::HarfBuzz {
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    int unitsPerEm = 1000;
    ~HarfBuzz()
    {
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
};

namespace {

// A big-endian field of a font table; 0 past its end.
int32_t field(hb_face_t* face, hb_tag_t table, unsigned offset, unsigned bytes)
{
    hb_blob_t* blob = hb_face_reference_table(face, table);
    unsigned length = 0;
    const auto* data = reinterpret_cast<const uint8_t*>(hb_blob_get_data(blob, &length));
    uint32_t value = 0;
    if (offset + bytes <= length)
        for (unsigned i = 0; i < bytes; ++i)
            value = value << 8 | data[offset + i];
    hb_blob_destroy(blob);
    if (bytes == 2)
        return static_cast<int16_t>(value);
    return static_cast<int32_t>(value);
}

}  // namespace

FontProgram::FontProgram(const std::filesystem::path& file)
    : m_face(std::make_unique<HarfBuzz>())
{
    m_face->blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!m_face->blob)
        throw PdfError("cannot read the font " + file.string());
    m_face->face = hb_face_create(m_face->blob, 0);
    m_face->font = hb_font_create(m_face->face);
    m_face->unitsPerEm = static_cast<int>(hb_face_get_upem(m_face->face));
    if (hb_face_get_glyph_count(m_face->face) == 0)
        throw PdfError("the font " + file.string() + " has no glyphs");

    const auto thousandths = [this](int32_t value) { return static_cast<int>(value * 1000L / m_face->unitsPerEm); };
    const hb_tag_t head = HB_TAG('h', 'e', 'a', 'd');
    m_box = { thousandths(field(m_face->face, head, 36, 2)), thousandths(field(m_face->face, head, 38, 2)),
        thousandths(field(m_face->face, head, 40, 2)), thousandths(field(m_face->face, head, 42, 2)) };
    hb_position_t position = 0;
    hb_ot_metrics_get_position_with_fallback(m_face->font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &position);
    m_ascent = thousandths(position);
    hb_ot_metrics_get_position_with_fallback(m_face->font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &position);
    m_descent = thousandths(position);
    hb_ot_metrics_get_position_with_fallback(m_face->font, HB_OT_METRICS_TAG_CAP_HEIGHT, &position);
    m_capHeight = thousandths(position);
    const hb_tag_t post = HB_TAG('p', 'o', 's', 't');
    m_italicAngle = field(m_face->face, post, 4, 4) / 65536.0;
    m_fixedPitch = field(m_face->face, post, 12, 4) != 0;

    char name[128];
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(m_face->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
    m_postScriptName.assign(name, size);
    if (m_postScriptName.empty())
        m_postScriptName = "Font";
}

FontProgram::~FontProgram() = default;

uint32_t FontProgram::glyph(char32_t character) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_face->font, character, &glyph) ? glyph : 0;
}

int FontProgram::advance(uint32_t glyph) const
{
    return static_cast<int>(hb_font_get_glyph_h_advance(m_face->font, glyph) * 1000L / m_face->unitsPerEm);
}

std::string FontProgram::subset(const std::vector<uint32_t>& glyphs) const
{
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        throw PdfError("out of memory subsetting a font");
    hb_set_t* kept = hb_subset_input_glyph_set(input);
    for (const uint32_t glyph : glyphs)
        hb_set_add(kept, glyph);
    // Glyph numbers kept, so the PDF's character codes map to glyphs one to one.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t* cut = hb_subset_or_fail(m_face->face, input);
    hb_subset_input_destroy(input);
    if (!cut)
        throw PdfError("cannot subset the font " + m_postScriptName);
    hb_blob_t* blob = hb_face_reference_blob(cut);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::string bytes(data, length);
    hb_blob_destroy(blob);
    hb_face_destroy(cut);
    return bytes;
}

std::filesystem::path findFontFile(const std::string& family, bool bold, bool italic)
{
    // Starting fontconfig (its configuration and caches read) takes longer than a whole
    // bill takes to convert; the faces every page uses are looked for where Debian's
    // packages put them first.
    struct Known {
        const char* family;
        const char* folder;
        std::array<const char*, 4> files;  // regular, bold, italic, bold italic
    };
    static constexpr Known Packaged[] = {
        { "Liberation Mono", "/usr/share/fonts/truetype/liberation/",
            { "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
                "LiberationMono-BoldItalic.ttf" } },
        { "Liberation Mono", "/usr/share/fonts/truetype/liberation2/",
            { "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
                "LiberationMono-BoldItalic.ttf" } },
        { "DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/",
            { "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
                "DejaVuSansMono-BoldOblique.ttf" } },
    };
    for (const Known& known : Packaged) {
        if (family != known.family)
            continue;
        const std::filesystem::path file
            = std::filesystem::path(known.folder) / known.files[(bold ? 1 : 0) + (italic ? 2 : 0)];
        std::error_code missing;
        if (std::filesystem::is_regular_file(file, missing))
            return file;
    }

    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern)
        return {};
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::filesystem::path file;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch)
        file = reinterpret_cast<const char*>(name);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace vm::platform::pdf

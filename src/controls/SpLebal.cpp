/*
 * Implements the 3D label model over a form control. The constructor installs SpLebal as the
 * control's property delegate, so the control's reads and writes land in get and set. set stores
 * the field and redraws, which rebuilds the surface list and tells the client; Width and Height go
 * through resize, which places the border lines first. drawing() adds those lines, converted from
 * twips to pixels, on top of the surface.
 */
#include "controls/SpLebal.h"

#include <cmath>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Form.h"
#include "platform/fs/CodePage.h"

namespace vm::controls {

using namespace automation;

namespace {

// Storage keys and their defaults; the caption's and the font's depend on the container.
constexpr std::u16string_view CaptionKey = u"Caption";
constexpr std::u16string_view HotKeyCaptionKey = u"HotKeyCaption";
constexpr std::u16string_view CaptionStyleKey = u"CaptionStyle";
constexpr std::u16string_view Down3DKey = u"Down3D";
constexpr std::u16string_view BackColorKey = u"BackColor";
constexpr std::u16string_view FontKey = u"Font";
constexpr std::u16string_view ForeColorKey = u"ForeColor";
constexpr std::u16string_view View3DKey = u"View3D";
// CaptionStyle's storage default is 2 while a new control gets 1, so a style of 1 is written to
// the bag and a bag without the key reads back 2.
constexpr int32_t StoredCaptionStyle = 2;

// The surface draws through the single-byte code page: characters it lacks show as "?".
std::u16string drawnText(std::u16string_view text)
{
    // Both the measured and the drawn caption pass through this round trip, so the wrapped height
    // in style 2 fits the text that is actually drawn.
    const auto& codePage = platform::fs::systemCodePage();
    return codePage.decode(codePage.encode(text));
}

int toPixels(double twips, double twipsPerPixel)
{
    // Rounds down: 29 twips at 15 twips a pixel give 1 pixel, whereas clientRect rounds the same
    // 29 twips to 2.
    return static_cast<int>(std::floor(twips / twipsPerPixel));
}

}  // namespace

SpLebal::SpLebal(forms::Control& control)
    : m_control(control)
    , m_caption(control.name())
    , m_font(containerFont())
{
    m_width = control.width();
    m_height = control.height();
    // From here the control routes property reads and writes to get and set; the size was read
    // just before, so resize starts from the control's geometry.
    control.setDelegate(this);
    // The form raises Click for a left button itself; the control adds it for the others.
    control.onMouseUp([&control](int16_t button, int16_t, float x, float y) {
        // The left and top edges count as over, the right and bottom do not: a release at x equal
        // to the width raises nothing.
        const bool over = x >= 0 && y >= 0 && x < control.width() && y < control.height();
        if (button != forms::mouse::Left && over)
            control.raise(u"Click");
    });
    resize();
}

SpLebal::~SpLebal()
{
    // Clears the delegate only while it is still this model, so a delegate installed later stays
    // in place.
    if (m_control.delegate() == this)
        m_control.setDelegate(nullptr);
}

FontSpec SpLebal::containerFont() const
{
    const forms::Control& container = m_control.form().self();
    return FontSpec { CStr(container.get(u"FontName")), CDbl(container.get(u"FontSize")), container.fontBold() };
}

std::vector<std::u16string> SpLebal::names() const
{
    return { std::begin(Properties), std::end(Properties) };
}

std::optional<Variant> SpLebal::get(std::u16string_view name) const
{
    const std::u16string k = lowerCase(name);
    if (k == u"captionstyle")
        return Variant(m_captionStyle);
    if (k == u"caption")
        return Variant(m_caption);
    if (k == u"hotkeycaption")
        return Variant(m_hotKeyCaption);
    if (k == u"down3d")
        return Variant(m_down3D);
    if (k == u"backcolor")
        return Variant(m_backColor);
    if (k == u"fontname")
        return Variant(m_font.name);
    if (k == u"fontsize")
        return Variant(m_font.size);
    if (k == u"fontbold")
        return Variant(m_font.bold);
    if (k == u"forecolor")
        return Variant(m_foreColor);
    if (k == u"view3d")
        return Variant(m_view3D);
    return std::nullopt;
}

bool SpLebal::set(std::u16string_view name, const Variant& value)
{
    const std::u16string k = lowerCase(name);
    if (k == u"width" || k == u"height") {
        (k == u"width" ? m_width : m_height) = CDbl(value);
        // resize replaces the border lines and redraws, which also tells the client.
        resize();
        return false;  // the control keeps its geometry itself
    }
    if (k == u"down3d") {
        m_down3D = CBool(value);  // kept and stored only: the drawing does not use it
        return true;
    }
    if (k == u"captionstyle")
        m_captionStyle = CLng(value);
    else if (k == u"caption")
        m_caption = CStr(value);
    else if (k == u"hotkeycaption")
        m_hotKeyCaption = CStr(value);
    else if (k == u"view3d")
        m_view3D = CLng(value);
    else if (k == u"backcolor")
        m_backColor = CLng(value);
    else if (k == u"forecolor")
        m_foreColor = CLng(value);
    else if (k == u"fontname")
        m_font.name = CStr(value);
    else if (k == u"fontsize")
        m_font.size = CDbl(value);
    else if (k == u"fontbold")
        m_font.bold = CBool(value);
    else
        return false;
    redraw();
    return true;
}

void SpLebal::initProperties()
{
    m_control.set(u"Caption", m_control.name());
    m_control.set(u"CaptionStyle", int32_t { 1 });
    m_control.set(u"Down3D", true);
    const FontSpec font = containerFont();
    m_control.set(u"FontName", font.name);
    m_control.set(u"FontSize", font.size);
    m_control.set(u"FontBold", font.bold);
    m_control.set(u"View3D", int32_t { 0 });
}

void SpLebal::readProperties(const PropertyBag& bag)
{
    m_control.set(u"Caption", CStr(bag.readProperty(CaptionKey, m_control.name())));
    m_control.set(u"HotKeyCaption", CStr(bag.readProperty(HotKeyCaptionKey, u"")));
    m_control.set(u"CaptionStyle", CLng(bag.readProperty(CaptionStyleKey, StoredCaptionStyle)));
    // The rest goes straight to the control and the surface: shown at the next paint.
    m_down3D = CBool(bag.readProperty(Down3DKey, true));
    m_backColor = CLng(bag.readProperty(BackColorKey, syscolor::ButtonFace));
    // The font is stored whole under one key, while the control shows it as FontName, FontSize and
    // FontBold.
    m_font = bag.readFont(FontKey, containerFont());
    m_foreColor = CLng(bag.readProperty(ForeColorKey, syscolor::ButtonText));
    m_view3D = CLng(bag.readProperty(View3DKey, int32_t { 0 }));
}

void SpLebal::writeProperties(PropertyBag& bag) const
{
    // Defaults match those of readProperties, so a caption equal to the control's name and a font
    // equal to the container's are not stored and follow them when read back.
    bag.writeProperty(CaptionKey, m_caption, m_control.name());
    bag.writeProperty(HotKeyCaptionKey, m_hotKeyCaption, u"");
    bag.writeProperty(CaptionStyleKey, m_captionStyle, StoredCaptionStyle);
    bag.writeProperty(Down3DKey, m_down3D, true);
    bag.writeProperty(BackColorKey, m_backColor, syscolor::ButtonFace);
    bag.writeFont(FontKey, m_font, containerFont());
    bag.writeProperty(ForeColorKey, m_foreColor, syscolor::ButtonText);
    bag.writeProperty(View3DKey, m_view3D, int32_t { 0 });
}

void SpLebal::setTwipsPerPixel(double twipsPerPixel)
{
    m_twipsPerPixel = twipsPerPixel;
    redraw();
}

void SpLebal::setTextMetrics(const TextMetrics* metrics)
{
    m_metrics = metrics ? metrics : &m_estimatedMetrics;
    redraw();
}

void SpLebal::resize()
{
    // For 1200 by 300 twips: top runs 0,0 to 1199,0; left 0,0 to 0,299; right 1199,0 to 1199,300;
    // bottom keeps x1 at 30 from its initialiser and runs 30,299 to 1200,299.
    const double w = m_width;
    const double h = m_height;
    m_lineTop.x2 = w - 1;
    m_lineTop.y2 = 0;
    m_lineLeft.x2 = 0;
    m_lineLeft.y2 = h - 1;
    m_lineRight = LineShape { w - 1, 0, w - 1, h, m_lineRight.borderColor };
    m_lineBottom.y1 = h - 1;
    m_lineBottom.y2 = h - 1;
    m_lineBottom.x2 = w;
    redraw();
}

void SpLebal::redraw()
{
    drawSurface();
    if (m_client)
        m_client->redrawn();
}

void SpLebal::paint()
{
    drawSurface();
}

PixelRect SpLebal::clientRect() const
{
    // Rounds to the nearest pixel: 1200 by 300 twips at 15 twips a pixel give an 80 by 20
    // rectangle.
    return PixelRect { 0, 0, static_cast<int>(std::lround(m_width / m_twipsPerPixel)),
        static_cast<int>(std::lround(m_height / m_twipsPerPixel)) };
}

void SpLebal::drawSurface()
{
    // View3D 0 shadows top and left, 1 shadows bottom and right, and 2 paints all four in button
    // face; any other value keeps the last colours.
    switch (m_view3D) {
    case 0:
        m_lineTop.borderColor = m_lineLeft.borderColor = syscolor::ButtonShadow;
        m_lineRight.borderColor = m_lineBottom.borderColor = syscolor::Highlight3D;
        break;
    case 1:
        m_lineTop.borderColor = m_lineLeft.borderColor = syscolor::Highlight3D;
        m_lineRight.borderColor = m_lineBottom.borderColor = syscolor::ButtonShadow;
        break;
    case 2:
        m_lineTop.borderColor = m_lineLeft.borderColor = m_lineRight.borderColor = m_lineBottom.borderColor
            = syscolor::ButtonFace;
        break;
    default: break;
    }

    const PixelRect client = clientRect();
    PixelRect rect = client;
    // An 8-pixel margin on each side: a client 80 pixels wide leaves a text rectangle from 8 to
    // 72.
    rect.left = 8;
    rect.right = client.right - 8;
    int offset = 8;
    if (m_captionStyle == 2)
        offset = (client.height() - m_metrics->wrappedHeight(drawnText(m_caption), m_font, rect.width())) / 2;
    rect.top = offset;
    rect.bottom = client.bottom - offset;

    using namespace textflag;
    const int32_t ink = rgbOf(m_foreColor);
    auto text = [&](const std::u16string& shown, uint32_t flags) {
        return TextCall { rect, drawnText(shown), flags, ink, m_font };
    };
    m_surface.clear();
    m_surface.push_back(FillCall { client, rgbOf(m_backColor) });
    // A CaptionStyle other than 0, 1 or 2 leaves only the background.
    switch (m_captionStyle) {
    case 0:
        m_surface.push_back(text(m_caption, Left | VCenter | SingleLine));
        m_surface.push_back(text(m_hotKeyCaption, Right | VCenter | SingleLine));
        break;
    case 1:
        m_surface.push_back(text(m_caption, Center | VCenter | SingleLine));
        m_surface.push_back(text(m_hotKeyCaption, Right | VCenter | SingleLine));
        break;
    case 2:
        m_surface.push_back(text(m_caption, Center | WordBreak));
        m_surface.push_back(text(m_hotKeyCaption, Right | Bottom | SingleLine));
        break;
    default: break;
    }
}

Drawing SpLebal::drawing() const
{
    // Lines are converted at each call from the current twips per pixel and appended in the order
    // top, left, bottom, right.
    Drawing all = m_surface;
    for (const LineShape* line : { &m_lineTop, &m_lineLeft, &m_lineBottom, &m_lineRight }) {
        all.push_back(LineCall { toPixels(line->x1, m_twipsPerPixel), toPixels(line->y1, m_twipsPerPixel),
            toPixels(line->x2, m_twipsPerPixel), toPixels(line->y2, m_twipsPerPixel), rgbOf(line->borderColor) });
    }
    return all;
}

}  // namespace vm::controls

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/Drawing.h"
#include "controls/PropertyBag.h"
#include "controls/SystemColours.h"
#include "forms/Control.h"

namespace vm::controls {

/// One of the control's four border lines, in the control's scale units (twips), with
/// its colour as the control holds it (a system colour as a rule).
struct LineShape {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    int32_t borderColor = syscolor::WindowText;
    bool operator==(const LineShape&) const = default;
};

/// What a presenter of the control hears: the control redrew itself.
class SpLebalClient {
public:
    virtual ~SpLebalClient() = default;
    virtual void redrawn() = 0;
};

/// `SpLebal`, the 3D label: a rectangle with a one-line 3D border, a caption and a
/// right-aligned second caption, that raises Click when any mouse button is released
/// over it. It is the model of a Label3D control of a form: the control's CaptionStyle,
/// Caption, HotKeyCaption, Down3D, BackColor, FontName, FontSize, FontBold, ForeColor and
/// View3D are this model's, and a change of the control's Width or Height resizes it.
/// Writing a property through the control redraws (Down3D excepted) and tells the form.
/// The control must outlive the model.
class SpLebal final : public forms::PropertyDelegate {
public:
    static constexpr std::u16string_view Properties[] = { u"CaptionStyle", u"Caption", u"HotKeyCaption", u"Down3D",
        u"BackColor", u"FontName", u"FontSize", u"FontBold", u"ForeColor", u"View3D" };

    explicit SpLebal(forms::Control& control);
    ~SpLebal() override;
    SpLebal(const SpLebal&) = delete;
    SpLebal& operator=(const SpLebal&) = delete;

    forms::Control& control() const { return m_control; }

    std::optional<automation::Variant> get(std::u16string_view name) const override;
    bool set(std::u16string_view name, const automation::Variant& value) override;
    std::vector<std::u16string> names() const override;

    int32_t captionStyle() const { return m_captionStyle; }
    const std::u16string& caption() const { return m_caption; }
    const std::u16string& hotKeyCaption() const { return m_hotKeyCaption; }
    bool down3D() const { return m_down3D; }
    int32_t backColor() const { return m_backColor; }
    const FontSpec& font() const { return m_font; }
    int32_t foreColor() const { return m_foreColor; }
    int32_t view3D() const { return m_view3D; }

    /// A control placed new: Caption its name, CaptionStyle 1, Down3D true, the
    /// container's font, View3D 0.
    void initProperties();
    /// A control read from its container's storage ("Caption" .. "View3D"; absent keys
    /// take their defaults, so CaptionStyle reads 2 when not stored).
    void readProperties(const PropertyBag& bag);
    /// Stores every property that differs from its default, in the storage order.
    void writeProperties(PropertyBag& bag) const;

    const LineShape& lineTop() const { return m_lineTop; }
    const LineShape& lineLeft() const { return m_lineLeft; }
    const LineShape& lineBottom() const { return m_lineBottom; }
    const LineShape& lineRight() const { return m_lineRight; }

    /// What the surface holds since the last redraw: the cleared background and the
    /// texts, then the four lines on top, in pixels of the client area.
    Drawing drawing() const;
    /// The surface is painted: redraws as the control does on paint, without telling the
    /// client (the client is the painter).
    void paint();

    /// Pixels of the presenting screen; 15 twips a pixel until told otherwise.
    void setTwipsPerPixel(double twipsPerPixel);
    /// How texts are measured; estimated until a presenter gives its own (not owned).
    void setTextMetrics(const TextMetrics* metrics);
    void setClient(SpLebalClient* client) { m_client = client; }

private:
    void resize();
    void redraw();
    void drawSurface();
    FontSpec containerFont() const;
    PixelRect clientRect() const;

    forms::Control& m_control;
    int32_t m_captionStyle = 1;
    std::u16string m_caption;
    std::u16string m_hotKeyCaption;
    bool m_down3D = true;
    int32_t m_backColor = syscolor::ButtonFace;
    FontSpec m_font;
    int32_t m_foreColor = syscolor::ButtonText;
    int32_t m_view3D = 0;

    double m_width = 0;  // twips
    double m_height = 0;  // twips
    LineShape m_lineTop;
    LineShape m_lineLeft;
    LineShape m_lineBottom { 30, 0, 0, 0 };
    LineShape m_lineRight;
    Drawing m_surface;

    double m_twipsPerPixel = 15;
    EstimatedTextMetrics m_estimatedMetrics;
    const TextMetrics* m_metrics = &m_estimatedMetrics;
    SpLebalClient* m_client = nullptr;
};

}  // namespace vm::controls

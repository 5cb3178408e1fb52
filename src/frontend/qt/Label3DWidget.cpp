#include "frontend/qt/Label3DWidget.h"

#include <memory>

#include <QFontMetrics>
#include <QPainter>

#include "forms/Form.h"
#include "frontend/qt/FormWindow.h"

namespace vm::frontend::qt {

namespace {

QColor colour(int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString qtText(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QFont qtFont(const controls::FontSpec& spec)
{
    QFont font(qtText(spec.name));
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    return font;
}

int qtFlags(uint32_t flags)
{
    using namespace controls::textflag;
    int qt = 0;
    qt |= (flags & Center) ? Qt::AlignHCenter : (flags & Right) ? Qt::AlignRight : Qt::AlignLeft;
    if (flags & SingleLine)
        qt |= (flags & VCenter) ? Qt::AlignVCenter : (flags & Bottom) ? Qt::AlignBottom : Qt::AlignTop;
    else
        qt |= Qt::AlignTop;
    if (flags & WordBreak)
        qt |= Qt::TextWordWrap;
    return qt;
}

class QtTextMetrics final : public controls::TextMetrics {
public:
    int wrappedHeight(std::u16string_view text, const controls::FontSpec& font, int widthPx) const override
    {
        const QFontMetrics metrics(qtFont(font));
        const QString shown = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        return metrics
            .boundingRect(QRect(0, 0, std::max(widthPx, 1), 100000), Qt::TextWordWrap | Qt::AlignHCenter, shown)
            .height();
    }
};

class Label3DWidget final : public QWidget, private controls::SpLebalClient {
public:
    Label3DWidget(controls::SpLebal& model, QWidget* parent)
        : QWidget(parent)
        , m_model(model)
        , m_form(model.control().form().weak_from_this())
    {
        m_model.setClient(this);
        m_model.setTwipsPerPixel(FormWindow::twipsPerPixel());
        m_model.setTextMetrics(&m_metrics);
    }
    ~Label3DWidget() override
    {
        // The model lives as long as its form, which may go before the window's widgets.
        if (m_form.expired())
            return;
        m_model.setClient(nullptr);
        m_model.setTextMetrics(nullptr);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        m_model.paint();
        QPainter painter(this);
        paintDrawing(painter, m_model.drawing(), m_shownText);
    }

public:
    void setShownText(const QString& text)
    {
        m_shownText = text;
        update();
    }

private:
    void redrawn() override { update(); }

    controls::SpLebal& m_model;
    std::weak_ptr<forms::Form> m_form;
    QtTextMetrics m_metrics;
    QString m_shownText;
};

}  // namespace

void showCaptionAs(QWidget* label3D, const QString& text)
{
    if (auto* label = dynamic_cast<Label3DWidget*>(label3D)) {
        label->setShownText(text);
        label->setAccessibleName(text);
    }
}

void paintDrawing(QPainter& painter, const controls::Drawing& drawing, const QString& shownText)
{
    for (const auto& call : drawing) {
        if (const auto* fill = std::get_if<controls::FillCall>(&call)) {
            painter.fillRect(
                QRect(fill->rect.left, fill->rect.top, fill->rect.width(), fill->rect.height()), colour(fill->colour));
        } else if (const auto* line = std::get_if<controls::LineCall>(&call)) {
            // The end point is not drawn: stop one pixel short along the line.
            const QPoint from(line->x1, line->y1);
            const QPoint to(line->x2, line->y2);
            const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
            painter.setPen(colour(line->colour));
            if (from != to)
                painter.drawLine(from, to - step);
        } else if (const auto* text = std::get_if<controls::TextCall>(&call)) {
            const QRect rect(text->rect.left, text->rect.top, text->rect.width(), text->rect.height());
            if (rect.isEmpty())
                continue;
            painter.save();
            painter.setClipRect(rect);
            painter.setFont(qtFont(text->font));
            painter.setPen(colour(text->colour));
            painter.drawText(rect, qtFlags(text->flags), shownText.isNull() ? qtText(text->text) : shownText);
            painter.restore();
        }
    }
}

QWidget* createLabel3DWidget(forms::Control& control, QWidget* parent)
{
    auto* model = dynamic_cast<controls::SpLebal*>(control.delegate());
    if (!model)
        return nullptr;
    return new Label3DWidget(*model, parent);
}

}  // namespace vm::frontend::qt

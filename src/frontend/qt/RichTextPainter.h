#pragma once

#include <cstdint>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "frontend/qt/RichTextLayout.h"
#include "richtext/RichText.h"

class QPainter;

namespace vm::frontend::qt {

/// The colour red + 256 × green + 65536 × blue as a QColor.
QColor toColor(int32_t color);

/// Where and what paint() draws. Pixels of the painter's logical coordinates.
struct PaintOptions {
    int firstLine = 0;  ///< 0-based line drawn at the top
    QPointF origin;  ///< where the left edge of the text meets the top of firstLine
    bool drawSelection = true;  ///< invert the model's selection (raster devices only)
};

/// Paints rich text with the layout rules of RichTextLayout: each run in its colour
/// (red + 256 × green + 65536 × blue), size, bold and underline; 1-point white hidden
/// sequences are drawn like any other run. The background is not filled: the caller
/// fills it (the view's BackColor) or leaves it (paper). Lines outside the painter's
/// clip or device are skipped.
///
/// The selection is drawn by inverting the pixels under it, which needs a raster paint
/// engine (widgets, QImage); on other devices (printers, PDF) it is not drawn.
void paint(
    QPainter& painter, const RichTextLayout& layout, int32_t selStart, int32_t selLength, const PaintOptions& options);
/// Lays `text` out for the painter's device and paints it with its selection.
void paint(QPainter& painter, const richtext::RichText& text, const PaintOptions& options);
/// The size of the whole text as laid out: its widest line and all its lines' height.
QSizeF contentSize(const RichTextLayout& layout);
/// Prints `text` inside `pageRect` (logical coordinates of a printer or any device):
/// from its first line at the top left of the box, no selection, scaled down evenly
/// when it is wider or longer than the box, so that nothing is cut.
void paintPage(QPainter& painter, const richtext::RichText& text, const QRectF& pageRect);

}  // namespace vm::frontend::qt

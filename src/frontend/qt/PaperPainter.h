#pragma once

#include <QRectF>

#include "escp/PageDescription.h"

class QPainter;

namespace vm::frontend::qt {

/// Paints a form as the printer prints it, into `target` (device coordinates): the form
/// scaled uniformly to the target's width. Text in Liberation Mono (each character exactly
/// its advance wide, double width and condensed by scaling; bold and italic faces;
/// super- and subscript smaller and raised; lines drawn for underline, strike-through and
/// overscore), bit images as 1-bit images at their own resolution. One painter for the
/// screen, PDF and paper, so they agree.
void paintPaperPage(QPainter& painter, const escp::Page& page, const QRectF& target);

}  // namespace vm::frontend::qt

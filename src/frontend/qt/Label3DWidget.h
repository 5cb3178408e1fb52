#pragma once

#include <QWidget>

#include "controls/SpLebal.h"
#include "forms/Control.h"

namespace vm::frontend::qt {

/// The widget of a 3D label control: paints its SpLebal model's drawing, measuring
/// texts with the widget's fonts, and repaints whenever the model redraws. Mouse input
/// reaches the control through the form window like any other widget's. Null when the
/// control has no SpLebal model.
QWidget* createLabel3DWidget(forms::Control& control, QWidget* parent);

/// Shows `text` in place of the caption the model draws, on a widget made by
/// createLabel3DWidget (the HTML preview window's zoom labels, whose caption is their
/// name, which their small box cuts to a few unreadable letters).
void showCaptionAs(QWidget* label3D, const QString& text);

/// Paints a control drawing at the painter's origin; `shownText`, when not null, stands
/// for the text of its text calls.
void paintDrawing(QPainter& painter, const controls::Drawing& drawing, const QString& shownText = QString());

}  // namespace vm::frontend::qt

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

/// Paints a control drawing at the painter's origin.
void paintDrawing(QPainter& painter, const controls::Drawing& drawing);

}  // namespace vm::frontend::qt

// What a paint reaches, for the painting levers that skip or copy work when
// a paint does not need it (group_box_frame.h, text_box_panel.h).
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

namespace velmorade::app {

// What of the device a paint with `painter` reaches: the paint event's
// region within the painter's clip, in device coordinates.
inline QRegion Reached(const QPainter* painter) {
    QRegion reached = painter->paintEngine()->systemClip();
    if (reached.isEmpty())
        reached = QRect(0, 0, painter->device()->width(), painter->device()->height());
    if (painter->hasClipping()) reached &= painter->deviceTransform().map(painter->clipRegion());
    return reached;
}

}  // namespace velmorade::app

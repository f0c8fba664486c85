#include "frame/ui/vela_scroll_box.h"

#include <QScrollBar>
#include <QWheelEvent>

TVelaScrollBox::TVelaScrollBox(QWidget* parent) : QScrollArea(parent) {}

void TVelaScrollBox::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0) {
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
            event->ignore();
            return;
        }
        // Positive delta = turned away from the user = towards the top of the content.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
        event->accept();
        return;
    }
    if (delta.x() != 0) {
        if (event->modifiers() != Qt::NoModifier || event->buttons() != Qt::NoButton) {
            event->ignore();
            return;
        }
        // Qt reports a tilt to the right as a negative x delta (same sense as the vertical
        // axis), so moving the content right means subtracting it.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        event->accept();
        return;
    }
    event->ignore();
}

#pragma once

#include <QScrollArea>

// A scroll area whose wheel handling follows the rest of the program: a plain vertical wheel
// turn scrolls by its delta in pixels (120 per notch) and is always taken, so it never leaks to
// an outer scroll area; with Shift, Ctrl or Alt held it is left to the parent. A horizontal
// turn (tilt wheel) scrolls sideways only when no key and no mouse button is held.
class TVelaScrollBox : public QScrollArea
{
    Q_OBJECT

public:
    explicit TVelaScrollBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

/*
 * Implements a progress gauge with a range, a position and five ways to draw them. Each setter
 * stores its value and calls changed, which schedules a repaint through update, only when
 * something really changed; SetProgress repaints only when the whole percentage moves. paintEvent
 * derives everything from PercentDone and draws the border, the chosen kind and then the
 * percentage text.
 */
#include "frame/ui/vela_gauge.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

TVelaGauge::TVelaGauge(QWidget* parent) : QWidget(parent)
{
    resize(100, 100);
}

void TVelaGauge::changed()
{
    update();
}

void TVelaGauge::SetKind(TGaugeKind kind)
{
    if (fKind != kind) {
        fKind = kind;
        changed();
    }
}

void TVelaGauge::SetMinValue(int value)
{
    if (value == iMinValue)
        return;
    iMinValue = value;
    // Keeps the range ordered: min 0, max 100 and SetMinValue(150) give min 150, max 150 and
    // progress clamped to 150.
    iMaxValue = std::max(iMaxValue, iMinValue);
    iProgress = std::clamp(iProgress, iMinValue, iMaxValue);
    changed();
}

void TVelaGauge::SetMaxValue(int value)
{
    if (value == iMaxValue)
        return;
    iMaxValue = value;
    iMinValue = std::min(iMinValue, iMaxValue);
    iProgress = std::clamp(iProgress, iMinValue, iMaxValue);
    changed();
}

void TVelaGauge::SetProgress(int value)
{
    // The percentage before the change decides the repaint: with range 0 to 1000, moving from 5 to
    // 9 stays at 0 % and paints nothing.
    const int before = PercentDone();
    value = std::clamp(value, iMinValue, iMaxValue);
    if (value == iProgress)
        return;
    iProgress = value;
    if (before != PercentDone())
        changed();
}

void TVelaGauge::SetShowText(bool show)
{
    if (bShowText != show) {
        bShowText = show;
        changed();
    }
}

void TVelaGauge::SetBorderStyle(TBorderStyle style)
{
    if (fBorderStyle != style) {
        fBorderStyle = style;
        changed();
    }
}

void TVelaGauge::SetForeColor(const QColor& color)
{
    if (fForeColor != color) {
        fForeColor = color;
        changed();
    }
}

void TVelaGauge::SetBackColor(const QColor& color)
{
    if (fBackColor != color) {
        fBackColor = color;
        changed();
    }
}

int TVelaGauge::PercentDone() const
{
    // 64-bit arithmetic, so a range spanning the whole int span and its product by 100 do not
    // overflow; an empty range reads as 0 %.
    const qint64 range = qint64(iMaxValue) - iMinValue;
    if (range == 0)
        return 0;
    return int((qint64(iProgress) - iMinValue) * 100 / range);
}

void TVelaGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    if (fBorderStyle == bsSingle) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // The outline is drawn one pixel in from the right and bottom so it fits the widget, then
        // r shrinks by one pixel on every side to stay inside it.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (r.isEmpty())
        return;

    const int percent = PercentDone();
    const QString text = QStringLiteral("%1%").arg(percent);
    QRect filled; // the part of r shown in the fore colour (bars only)

    switch (fKind) {
    case gkText:
        p.fillRect(r, fBackColor);
        break;
    case gkHorizontalBar:
        p.fillRect(r, fBackColor);
        // Width scales truncated, e.g. 98 pixels at 50 % gives 49.
        filled = QRect(r.left(), r.top(), r.width() * percent / 100, r.height());
        p.fillRect(filled, fForeColor);
        break;
    case gkVerticalBar: {
        p.fillRect(r, fBackColor);
        const int h = r.height() * percent / 100;
        // Grows upward from the bottom edge: height 100 at 30 % gives a 30-pixel rectangle whose
        // last row is r.bottom().
        filled = QRect(r.left(), r.bottom() - h + 1, r.width(), h);
        p.fillRect(filled, fForeColor);
        break;
    }
    case gkPie: {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF e = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fBackColor);
        p.drawEllipse(e);
        if (percent > 0) {
            // From twelve o'clock, clockwise.
            p.setBrush(fForeColor);
            // Angles are in sixteenths of a degree and a negative span runs clockwise, so 25 %
            // spans -1440, a quarter turn.
            p.drawPie(e, 90 * 16, -percent * 360 * 16 / 100);
        }
        break;
    }
    case gkNeedle: {
        // A half dial standing on the bottom edge; the needle turns from left (0 %) to right.
        p.setRenderHint(QPainter::Antialiasing);
        // Twice the widget height, so the upper half of the ellipse fills r and its centre sits on
        // the bottom edge.
        const QRectF dial(r.left() + 0.5, r.top() + 0.5, r.width() - 1.0, 2.0 * r.height() - 1.0);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fBackColor);
        p.drawPie(dial, 0, 180 * 16);
        const QPointF centre(dial.center().x(), r.bottom() + 0.5);
        // 0 % gives pi (pointing left), 50 % gives pi/2 (straight up), 100 % gives zero (right).
        const double angle = std::numbers::pi * (1.0 - percent / 100.0);
        const QPointF tip(centre.x() + std::cos(angle) * dial.width() / 2.0,
                          centre.y() - std::sin(angle) * dial.height() / 2.0);
        p.setPen(QPen(fForeColor, 2));
        p.drawLine(centre, tip);
        break;
    }
    }

    if (!bShowText)
        return;
    p.setRenderHint(QPainter::Antialiasing, false);
    if (fKind == gkText) {
        p.setPen(fForeColor);
        p.drawText(r, Qt::AlignCenter, text);
    } else if (fKind == gkHorizontalBar || fKind == gkVerticalBar) {
        // The text inverts over the bar: fore colour on the empty part, back colour on the
        // filled part, so it stays readable wherever the bar has got to.
        QRegion empty(r);
        empty -= QRegion(filled);
        p.setClipRegion(empty);
        p.setPen(fForeColor);
        p.drawText(r, Qt::AlignCenter, text);
        p.setClipRect(filled);
        p.setPen(fBackColor);
        p.drawText(r, Qt::AlignCenter, text);
    } else {
        // Pie and needle have no single filled area, so the white text is drawn in difference
        // mode, inverting whatever lies beneath it.
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, text);
    }
}

#pragma once

#include <QColor>
#include <QWidget>

enum TGaugeKind
{
    gkText,
    gkHorizontalBar,
    gkVerticalBar,
    gkPie,
    gkNeedle
};

// A progress gauge in the manner of the classic sample gauge: a bar (horizontal or vertical),
// a pie, a needle or just the percentage. It repaints only when the whole percentage changes,
// so a long loop may feed it every step without flooding the screen with paints.
class TVelaGauge : public QWidget
{
    Q_OBJECT

public:
    enum TBorderStyle
    {
        bsNone,
        bsSingle
    };

    explicit TVelaGauge(QWidget* parent = nullptr);

    TGaugeKind Kind() const { return fKind; }
    void SetKind(TGaugeKind kind);
    int MinValue() const { return iMinValue; }
    // Like a slider's range: a minimum above the maximum raises the maximum, and a maximum
    // below the minimum lowers the minimum, so the range is never empty or inverted.
    void SetMinValue(int value);
    int MaxValue() const { return iMaxValue; }
    void SetMaxValue(int value);
    int Progress() const { return iProgress; }
    // Clamped to MinValue ... MaxValue.
    void SetProgress(int value);
    void AddProgress(int value) { SetProgress(iProgress + value); }
    bool ShowText() const { return bShowText; }
    void SetShowText(bool show);
    TBorderStyle BorderStyle() const { return fBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    QColor ForeColor() const { return fForeColor; }
    void SetForeColor(const QColor& color);
    QColor BackColor() const { return fBackColor; }
    void SetBackColor(const QColor& color);

    // Whole percent of the range that Progress has reached (truncated).
    int PercentDone() const;

    QSize sizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    TGaugeKind fKind = gkHorizontalBar;
    int iMinValue = 0;
    int iMaxValue = 100;
    int iProgress = 0;
    bool bShowText = true;
    TBorderStyle fBorderStyle = bsSingle;
    QColor fForeColor = Qt::black;
    QColor fBackColor = Qt::white;
};

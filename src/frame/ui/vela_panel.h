#pragma once

#include <QColor>
#include <QFrame>
#include <QIcon>

class QLabel;
class QToolButton;

// A section panel: a header with a caption and, when pbShowCollapse is set, a small button
// that collapses the panel to its header and expands it again. The panel remembers its
// expanded height (iHeight) while collapsed, so the owner can keep resizing it
// (SetHeight) without expanding it.
//
// Content goes into a layout set on the panel; the panel keeps the header out of the
// layout's area through its top contents margin. Vertically the panel is sized by its own
// height (size policy Fixed), like a section stacked with others.
class TVelaPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TVelaPanel(QWidget* parent = nullptr);

    QString HCaption() const { return fHCaption; }
    void SetHCaption(const QString& caption);
    bool pbShowCollapse() const { return bShowCollapse; }
    void SetShowCollapse(bool show);
    bool pbCollapsed() const { return bCollapsed; }
    // Only takes effect on a panel with a collapse button and a known expanded height.
    void SetCollapsed(bool collapsed);
    // Height when collapsed; 0 or less counts as 24.
    int piHeightCollapsed() const
    {
        return iHeightCollapsed > 0 ? iHeightCollapsed : ciDefaultHeightCollapsed;
    }
    void SetHeightCollapsed(int height);
    QColor pcColColor() const { return fColColor; }
    void SetColColor(const QColor& color);
    bool DitherBackground() const { return bDitherBackground; }
    void SetDitherBackground(bool dither);
    bool OverrideDefaults() const { return bOverrideDefaults; }
    // false: take the shared panel font again; true: keep the panel's own font.
    void SetOverrideDefaults(bool override);

    // Shows the glyph and the height of a state; does not change pbCollapsed.
    void SetState(bool collapsed);
    // Sets the expanded height, also while collapsed (the panel then stays collapsed).
    void SetHeight(int height);
    int iHeight() const { return iExpandedHeight; }

    QToolButton* CollapseButton() const { return btnCollapse; }
    QLabel* CaptionLabel() const { return lblCaption; }

    QSize sizeHint() const override;

    static constexpr int ciDefaultHeightCollapsed = 24;

Q_SIGNALS:
    // After the collapse button was pressed and the new state is shown.
    void OnMinBtnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void minBtnClick();
    void updateHeader();
    void loadGlyphs();

    QString fHCaption;
    bool bShowCollapse = false;
    bool bCollapsed = false;
    bool bShownCollapsed = false; // the state on screen (SetState), which SetHeight may pass through
    int iHeightCollapsed = ciDefaultHeightCollapsed;
    int iExpandedHeight = 0;
    QColor fColColor;
    bool bDitherBackground = false;
    bool bOverrideDefaults = false;
    QWidget* pHeader = nullptr;
    QToolButton* btnCollapse = nullptr;
    QLabel* lblCaption = nullptr;
    QIcon fGlyphExpanded;
    QIcon fGlyphCollapsed;
};

// A colour with its luminance moved by `luma` steps of a 0..240 scale (negative = darker),
// hue and saturation kept.
QColor ShiftLuminance(const QColor& color, int luma);

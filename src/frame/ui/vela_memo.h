#pragma once

#include <QPlainTextEdit>

class QPainter;

// The text box of the import windows: plain text with the caret as line/column properties,
// the number of visible lines, and two typing aids: F4 inserts today's date at the caret and
// Shift+F4 opens a new line below the current one.
//
// Lines are the box's text lines (paragraphs), counted from 0. The box takes the shared memo
// font of the environment unless OverrideDefaults is set. Like the classic memo it does not
// take Tab as text by default (Tab moves the focus); setTabChangesFocus(false) makes it accept
// tabs.
class TVelaMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TVelaMemo(QWidget* parent = nullptr);

    bool OverrideDefaults() const { return bOverrideDefaults; }
    // false: the shared memo font again; true: keep whatever font the box is given.
    void SetOverrideDefaults(bool override);

    int LineCount() const;
    // The caret's line; setting it clamps to the existing lines and puts the caret at the
    // start of the line with nothing selected.
    int CurrentLine() const;
    void SetCurrentLine(int line);
    // The caret's column in its line; setting it clamps to the line's length.
    int CurrentPosition() const;
    void SetCurrentPosition(int position);
    // First visible line.
    int Topline() const;
    // Lines of text on screen: at most MaxLinesVisible, fewer near the end of the text.
    int LinesVisible() const;
    // Lines that fit into the box at its current size and font; 0 while the box is hidden.
    int MaxLinesVisible() const;
    // Scrolls by x characters and y lines.
    void ScrollBy(int x, int y);

Q_SIGNALS:
    void OnVScroll();
    void OnHScroll();
    // After each repaint, with a painter on the text area for drawing over the text.
    void OnMarginRowPaint(QWidget* sender, QPainter* canvas);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySharedFont();

    bool bOverrideDefaults = false;
};

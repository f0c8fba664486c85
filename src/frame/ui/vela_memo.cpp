/*
 * Implements TVelaMemo on top of QPlainTextEdit, where a line is a document block: line and column
 * properties map to block numbers and positions inside a block, and scroll bar changes are passed
 * on as OnVScroll and OnHScroll. The event overrides add the F4 keys and the paint hook and leave
 * every other key and paint step to the base class. The environment's font is applied, when there
 * is an environment, at construction and whenever override defaults is switched off.
 */
#include "frame/ui/vela_memo.h"

#include "frame/conversions.h"
#include "frame/environment.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace {
constexpr int ciMemoFont = 4;
}

TVelaMemo::TVelaMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    applySharedFont();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT OnVScroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT OnHScroll(); });
}

void TVelaMemo::applySharedFont()
{
    if (Env)
        setFont(Env->GetFont(ciMemoFont));
}

void TVelaMemo::SetOverrideDefaults(bool override)
{
    bOverrideDefaults = override;
    if (!override)
        applySharedFont();
}

int TVelaMemo::LineCount() const
{
    return document()->blockCount();
}

int TVelaMemo::CurrentLine() const
{
    return textCursor().blockNumber();
}

void TVelaMemo::SetCurrentLine(int line)
{
    line = std::clamp(line, 0, LineCount() - 1);
    QTextCursor cursor(document()->findBlockByNumber(line));
    setTextCursor(cursor);
}

int TVelaMemo::CurrentPosition() const
{
    return textCursor().positionInBlock();
}

void TVelaMemo::SetCurrentPosition(int position)
{
    const QTextBlock block = textCursor().block();
    // length() counts the block's paragraph separator.
    position = std::clamp(position, 0, block.length() - 1);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + position);
    setTextCursor(cursor);
}

int TVelaMemo::Topline() const
{
    return firstVisibleBlock().blockNumber();
}

int TVelaMemo::MaxLinesVisible() const
{
    if (!isVisible())
        return 0;
    const int lineHeight = fontMetrics().height();
    // A box lower than one text line shows no line at all.
    if (lineHeight <= 0 || height() / lineHeight == 0)
        return 0;
    const int margin = int(document()->documentMargin());
    // With line height 16, viewport height 100 and margin 4, (100 - 8) / 16 gives 5 lines.
    const int fits = std::max(0, (viewport()->height() - 2 * margin) / lineHeight);
    // A count larger than the widget's whole height could hold is reported as 0.
    return fits > height() / lineHeight ? 0 : fits;
}

int TVelaMemo::LinesVisible() const
{
    return std::max(0, std::min(LineCount() - Topline(), MaxLinesVisible()));
}

void TVelaMemo::ScrollBy(int x, int y)
{
    // x counts characters, turned into pixels with the average character width; y goes straight to
    // the vertical bar, whose steps are lines in a plain text edit.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x * fontMetrics().averageCharWidth());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + y);
}

void TVelaMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 && !isReadOnly()) {
        // The keypad flag is masked out, so only Shift decides which F4 variant runs.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier) {
            // Today's date at the caret; insertText leaves the caret after it.
            textCursor().insertText(DateToString(Now()));
            event->accept();
            return;
        }
        if (mods == Qt::ShiftModifier) {
            QTextCursor cursor = textCursor();
            cursor.clearSelection();
            // The new line always goes after the end of the current line, wherever the caret or
            // selection was.
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertBlock();
            if (!tabChangesFocus())
                cursor.insertText(QStringLiteral("\t"));
            setTextCursor(cursor);
            SetCurrentLine(cursor.blockNumber());
            // Column 1 lands after the tab; on a line without a tab the clamp turns it into column
            // 0.
            SetCurrentPosition(1);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TVelaMemo::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TVelaMemo::OnMarginRowPaint);
    // Without a receiver for OnMarginRowPaint, no painter is opened on the viewport.
    if (isSignalConnected(signal)) {
        QPainter painter(viewport());
        Q_EMIT OnMarginRowPaint(this, &painter);
    }
}

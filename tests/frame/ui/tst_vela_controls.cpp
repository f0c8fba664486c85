/*
 * Qt Test cases for the project's own widgets: the collapsible panel, the memo editor, the combo
 * box, the scroll box, the gauge, the information window and the release-notes window. Each test
 * builds a widget, drives it through setters or simulated mouse, key and wheel input, then checks
 * its geometry, rendered pixels, emitted signals, or the log and message records. The
 * anonymous-namespace helpers count gauge paints, render a widget into a magenta-filled image, and
 * deliver wheel events to a scroll box's viewport. Each X_data slot supplies rows that QFETCH
 * reads in slot X, which runs once per row. Tests that need the shared fonts, program path, log or
 * message capture build a TTestEnvironment first.
 */
#include <QtTest>

#include "common/test_env.h"
#include "frame/conversions.h"
#include "frame/ui/info_window.h"
#include "frame/ui/release_notes.h"
#include "frame/ui/vela_combo_box.h"
#include "frame/ui/vela_gauge.h"
#include "frame/ui/vela_memo.h"
#include "frame/ui/vela_panel.h"
#include "frame/ui/vela_scroll_box.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Registers TGaugeKind with QMetaType so it can be a QTest data column in
// gaugeKindsPaintTheShare_data.
Q_DECLARE_METATYPE(TGaugeKind)

namespace {

// A gauge that counts its paints.
class TCountingGauge : public TVelaGauge
{
public:
    // Tests only compare the count before and after a change, so paints caused by show and expose
    // do not matter.
    int iPaints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Counts first, then delegates, so the gauge still paints exactly as the real one does.
        ++iPaints;
        TVelaGauge::paintEvent(event);
    }
};

// The image is prefilled with magenta, so any pixel the widget leaves unpainted cannot match an
// expected colour by chance; render() also works on widgets that were never shown.
QImage render(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// Sends a wheel event to the scroll box's viewport, as the mouse would.
bool wheel(TVelaScrollBox& box, QPoint angle, Qt::KeyboardModifiers modifiers,
           Qt::MouseButtons buttons = Qt::NoButton)
{
    // Aims at the viewport's centre so the event lands inside it whatever its size.
    const QPointF pos(box.viewport()->width() / 2.0, box.viewport()->height() / 2.0);
    // The pixel delta is left empty, so only the angle delta carries the scroll (120 is one wheel
    // notch); the event is not inverted and has no scroll phase.
    QWheelEvent event(pos, box.viewport()->mapToGlobal(pos), QPoint(), angle, buttons, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the accepted flag read next is the one the viewport's
    // handler left, which the test compares with its "handled" column.
    QCoreApplication::sendEvent(box.viewport(), &event);
    return event.isAccepted();
}

} // namespace

// QTEST_MAIN runs each private slot as one test; a slot ending in _data feeds rows to the slot
// with the same name without the suffix.
class TestVelaControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelWithoutCollapseIgnoresCollapsed();
    void panelCollapsedKeepsHeaderHeight();
    void panelCollapseButtonTogglesAndNotifies();
    void panelHeightCollapsedDefaultsTo24();
    void panelPaintsDitherAndHeaderBar();
    void panelTakesSharedFont();

    void memoCurrentLineIsClamped_data();
    void memoCurrentLineIsClamped();
    void memoCurrentPositionIsClamped();
    void memoF4InsertsDateAtCaret();
    void memoShiftF4OpensLineBelow_data();
    void memoShiftF4OpensLineBelow();
    void memoVisibleLines();

    void comboBoxCloseUp();

    void scrollBoxWheel_data();
    void scrollBoxWheel();

    void gaugeClampsAndRepaintsOnPercentChange();
    void gaugeKindsPaintTheShare_data();
    void gaugeKindsPaintTheShare();

    void infoWindowShowsVersionAndLogs();
    void infoWindowReportsRefusedLink();
    void infoWindowClosesOnKey();
    void releaseNotes();
};

// ---- panel -----------------------------------------------------------------------------

void TestVelaControls::panelWithoutCollapseIgnoresCollapsed()
{
    // SetShowCollapse is never called, so the collapse request has no effect and the height set by
    // resize stays.
    TVelaPanel panel;
    panel.resize(300, 120);
    panel.SetCollapsed(true);
    QVERIFY(!panel.pbCollapsed());
    QCOMPARE(panel.height(), 120);
}

void TestVelaControls::panelCollapsedKeepsHeaderHeight()
{
    // Panels stacked in a parent, as the object editor's sections are.
    QWidget parent;
    // The layout with a trailing stretch could hand the panel more height; the checks below show
    // that the collapsed state still pins it to its header.
    auto* layout = new QVBoxLayout(&parent);
    auto* panel = new TVelaPanel(&parent);
    panel->SetShowCollapse(true);
    panel->SetHCaption(QStringLiteral("Schacht"));
    panel->SetHeight(150);
    layout->addWidget(panel);
    layout->addStretch(1);
    parent.resize(400, 600);
    parent.show();
    // Waits until the window is exposed, so the layout has run and the first height check sees
    // real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(panel->height(), 150);

    panel->SetCollapsed(true);
    // 24 is the default collapsed height, the same value panelHeightCollapsedDefaultsTo24 checks.
    QCOMPARE(panel->height(), 24);
    // The parent asks for more: a collapsed panel stays at its header.
    panel->resize(panel->width(), 300);
    // Lets pending resize and layout events run before checking again.
    QCoreApplication::processEvents();
    QCOMPARE(panel->height(), 24);

    // Resizing while collapsed changes the expanded height only.
    panel->SetHeight(300);
    QVERIFY(panel->pbCollapsed());
    QCOMPARE(panel->height(), 24);
    panel->SetCollapsed(false);
    QCoreApplication::processEvents();
    QCOMPARE(panel->height(), 300);

    // Resizing while expanded is remembered.
    panel->resize(panel->width(), 180);
    // iHeight holds the remembered expanded height, so a collapse then expand returns to 180
    // rather than the earlier 300.
    QCOMPARE(panel->iHeight(), 180);
    panel->SetCollapsed(true);
    panel->SetCollapsed(false);
    QCOMPARE(panel->height(), 180);
}

void TestVelaControls::panelCollapseButtonTogglesAndNotifies()
{
    TVelaPanel panel;
    panel.SetShowCollapse(true);
    panel.SetHeight(200);
    bool collapsedWhenNotified = false;
    int notified = 0;
    // The lambda runs during the click, so it records whether the panel was already collapsed and
    // at its collapsed height when the signal fired.
    connect(&panel, &TVelaPanel::OnMinBtnClick, &panel, [&] {
        ++notified;
        collapsedWhenNotified = panel.pbCollapsed() && panel.height() == panel.piHeightCollapsed();
    });
    panel.show();
    QVERIFY(panel.CollapseButton()->isVisible());
    // The glyph is compared by cacheKey; a different key after the click shows that the button was
    // given another icon.
    const QIcon expandedGlyph = panel.CollapseButton()->icon();
    QTest::mouseClick(panel.CollapseButton(), Qt::LeftButton);
    QCOMPARE(notified, 1);
    QVERIFY(collapsedWhenNotified);
    QVERIFY(panel.CollapseButton()->icon().cacheKey() != expandedGlyph.cacheKey());
    QTest::mouseClick(panel.CollapseButton(), Qt::LeftButton);
    QCOMPARE(notified, 2);
    QVERIFY(!panel.pbCollapsed());
    // The second click restores the height from SetHeight(200).
    QCOMPARE(panel.height(), 200);
}

void TestVelaControls::panelHeightCollapsedDefaultsTo24()
{
    TVelaPanel panel;
    panel.SetShowCollapse(true);
    panel.SetHeight(100);
    // Zero is not taken as a collapsed height: the getter reports 24, a negative value likewise
    // gives 24 once collapsed, and setting 30 while collapsed resizes at once.
    panel.SetHeightCollapsed(0);
    QCOMPARE(panel.piHeightCollapsed(), 24);
    panel.SetHeightCollapsed(-3);
    panel.SetCollapsed(true);
    QCOMPARE(panel.height(), 24);
    panel.SetHeightCollapsed(30);
    QCOMPARE(panel.height(), 30);
}

void TestVelaControls::panelPaintsDitherAndHeaderBar()
{
    TVelaPanel panel;
    QPalette pal = panel.palette();
    // The palette's Window colour becomes the second colour of the dither pattern; NoFrame keeps a
    // frame from covering the sampled pixels.
    pal.setColor(QPalette::Window, QColor(200, 100, 50));
    panel.setPalette(pal);
    panel.setFrameStyle(QFrame::NoFrame);
    panel.SetShowCollapse(true);
    panel.SetColColor(QColor(10, 120, 10));
    panel.SetDitherBackground(true);
    panel.SetHeight(80);
    panel.resize(120, 80);
    // Rendered without being shown; the sampled pixels all lie inside the 120x80 size.
    const QImage image = render(panel);
    // Checkered below the header: white where x and y have the same parity.
    QCOMPARE(QColor(image.pixel(40, 50)), QColor(Qt::white));
    // At (41, 50) x and y differ in parity, so this pixel gets the Window colour; at (41, 51) they
    // match again, so it is white.
    QCOMPARE(QColor(image.pixel(41, 50)), QColor(200, 100, 50));
    QCOMPARE(QColor(image.pixel(41, 51)), QColor(Qt::white));
    // Header bar from (1,1) to (width - 2, 22), right of the collapse button.
    QCOMPARE(QColor(image.pixel(100, 10)), QColor(10, 120, 10));
    // (118, 22) is the bar's bottom-right corner (width 120 minus 2); row 23 already lies below
    // the bar.
    QCOMPARE(QColor(image.pixel(118, 22)), QColor(10, 120, 10));
    QVERIFY(QColor(image.pixel(100, 23)) != QColor(10, 120, 10));
}

void TestVelaControls::panelTakesSharedFont()
{
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    // Entry 3 of the shared font table is what a new panel takes, so its size must be set before
    // the panel is built.
    e.fFonts[3].setPointSize(13);
    TVelaPanel panel;
    QCOMPARE(panel.font().pointSize(), 13);
    QVERIFY(panel.CaptionLabel()->font().bold());
    // With overriding on, setFont sticks at 9 points; switching overriding off goes back to the
    // shared 13 points.
    panel.SetOverrideDefaults(true);
    panel.setFont(QFont(QStringLiteral("Arial"), 9));
    QCOMPARE(panel.font().pointSize(), 9);
    panel.SetOverrideDefaults(false);
    QCOMPARE(panel.font().pointSize(), 13);
}

// ---- memo ------------------------------------------------------------------------------

void TestVelaControls::memoCurrentLineIsClamped_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("expected");
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("inside") << 2 << 2;
    // The text has four lines, so the largest valid index is 3 and 99 clamps to it.
    QTest::newRow("beyond the last line") << 99 << 3;
}

void TestVelaControls::memoCurrentLineIsClamped()
{
    QFETCH(int, line);
    QFETCH(int, expected);
    TVelaMemo memo;
    memo.setPlainText(QStringLiteral("Schacht\nHaltung\nLeitung\nBauwerk"));
    memo.SetCurrentLine(1);
    memo.SetCurrentPosition(3);
    memo.SetCurrentLine(line);
    QCOMPARE(memo.CurrentLine(), expected);
    QCOMPARE(memo.CurrentPosition(), 0);
    QVERIFY(!memo.textCursor().hasSelection());
}

void TestVelaControls::memoCurrentPositionIsClamped()
{
    TVelaMemo memo;
    memo.setPlainText(QStringLiteral("abc\nabcdef"));
    memo.SetCurrentLine(1);
    memo.SetCurrentPosition(4);
    QCOMPARE(memo.CurrentPosition(), 4);
    QCOMPARE(memo.textCursor().position(), 4 + 4);
    memo.SetCurrentPosition(50);
    QCOMPARE(memo.CurrentPosition(), 6);
    QCOMPARE(memo.CurrentLine(), 1);
    memo.SetCurrentPosition(-1);
    QCOMPARE(memo.CurrentPosition(), 0);
}

void TestVelaControls::memoF4InsertsDateAtCaret()
{
    TVelaMemo memo;
    memo.setPlainText(QStringLiteral("erste\nABCD\nletzte"));
    memo.SetCurrentLine(1);
    memo.SetCurrentPosition(2);
    // The expected date is built with the same helpers the memo's F4 handling is expected to use;
    // it must be non-empty for the insertion to show.
    const QString today = DateToString(Now());
    QVERIFY(!today.isEmpty());
    QTest::keyClick(&memo, Qt::Key_F4);
    QCOMPARE(memo.toPlainText(), QStringLiteral("erste\nAB%1CD\nletzte").arg(today));
    QCOMPARE(memo.CurrentLine(), 1);
    QCOMPARE(memo.CurrentPosition(), 2 + today.size());

    // A read-only box is left alone.
    memo.setReadOnly(true);
    // When the memo is read-only, F4 leaves the text unchanged.
    QTest::keyClick(&memo, Qt::Key_F4);
    QCOMPARE(memo.toPlainText(), QStringLiteral("erste\nAB%1CD\nletzte").arg(today));
}

void TestVelaControls::memoShiftF4OpensLineBelow_data()
{
    QTest::addColumn<bool>("acceptsTabs");
    QTest::addColumn<QString>("newLine");
    QTest::addColumn<int>("position");
    // A memo that accepts tabs starts the new line with a tab and puts the caret after it, at
    // column 1; otherwise the line is empty and the caret is at column 0.
    QTest::newRow("accepts tabs") << true << QStringLiteral("\t") << 1;
    QTest::newRow("no tabs") << false << QString() << 0;
}

void TestVelaControls::memoShiftF4OpensLineBelow()
{
    QFETCH(bool, acceptsTabs);
    QFETCH(QString, newLine);
    QFETCH(int, position);
    TVelaMemo memo;
    // Tab changes the focus exactly when the memo does not accept tabs, which is how the row's
    // flag reaches the memo.
    memo.setTabChangesFocus(!acceptsTabs);
    memo.setPlainText(QStringLiteral("eins\nzwei\ndrei"));
    memo.SetCurrentLine(1);
    memo.SetCurrentPosition(2);
    QTest::keyClick(&memo, Qt::Key_F4, Qt::ShiftModifier);
    QCOMPARE(memo.toPlainText(), QStringLiteral("eins\nzwei\n%1\ndrei").arg(newLine));
    QCOMPARE(memo.CurrentLine(), 2);
    QCOMPARE(memo.CurrentPosition(), position);
}

void TestVelaControls::memoVisibleLines()
{
    TVelaMemo memo;
    QStringList lines;
    // One hundred lines make the content far taller than the 200-pixel widget.
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    memo.setPlainText(lines.join(QLatin1Char('\n')));
    memo.resize(300, 200);
    QCOMPARE(memo.MaxLinesVisible(), 0); // hidden
    QCOMPARE(memo.LinesVisible(), 0);

    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const int fit = memo.MaxLinesVisible();
    // The upper bound is the widget height divided by the line height, since the viewport is no
    // taller than the widget; QVERIFY2 prints fit on failure.
    QVERIFY2(fit > 3 && fit <= 200 / memo.fontMetrics().height(), qPrintable(QString::number(fit)));
    QCOMPARE(memo.LinesVisible(), fit);
    // The lines on screen really are the first `fit` lines.
    const QTextCursor lastShown(memo.document()->findBlockByNumber(fit - 1));
    const QTextCursor firstHidden(memo.document()->findBlockByNumber(fit));
    QVERIFY(memo.cursorRect(lastShown).bottom() < memo.viewport()->height());
    QVERIFY(memo.cursorRect(firstHidden).bottom() >= memo.viewport()->height());

    QSignalSpy vscroll(&memo, &TVelaMemo::OnVScroll);
    // After scrolling, OnVScroll must have fired and the count is limited by the lines left below
    // the top line; for example, a top line of 98 would leave min(fit, 2) = 2.
    memo.ScrollBy(0, 98);
    QVERIFY(vscroll.count() > 0);
    QVERIFY(memo.Topline() > 0);
    QCOMPARE(memo.LinesVisible(), std::min(fit, 100 - memo.Topline()));
}

// ---- combo box -------------------------------------------------------------------------

void TestVelaControls::comboBoxCloseUp()
{
    TVelaComboBox box;
    box.addItems({QStringLiteral("1"), QStringLiteral("2")});
    // Counts OnCloseUp emissions; a hidePopup call counts only after a real drop-down.
    QSignalSpy closeUp(&box, &TVelaComboBox::OnCloseUp);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.hidePopup(); // never dropped down: nothing closes up
    QCOMPARE(closeUp.count(), 0);
    box.showPopup();
    box.hidePopup();
    // One showPopup/hidePopup pair emits exactly once.
    QCOMPARE(closeUp.count(), 1);
}

// ---- scroll box ------------------------------------------------------------------------

void TestVelaControls::scrollBoxWheel_data()
{
    QTest::addColumn<QPoint>("angle");
    // Modifiers and buttons are stored as plain ints and converted back to their flag types in
    // scrollBoxWheel.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QPoint>("move"); // expected change of (horizontal, vertical) position
    QTest::addColumn<bool>("handled");

    // A notch scrolls 120 pixels against the sign of the angle, so +120 moves the vertical
    // position by -120; rows with a modifier expect no movement and an unaccepted event.
    QTest::newRow("notch away") << QPoint(0, 120) << 0 << 0 << QPoint(0, -120) << true;
    QTest::newRow("notch towards") << QPoint(0, -120) << 0 << 0 << QPoint(0, 120) << true;
    QTest::newRow("Ctrl") << QPoint(0, 120) << int(Qt::ControlModifier) << 0 << QPoint(0, 0) << false;
    QTest::newRow("Shift") << QPoint(0, -120) << int(Qt::ShiftModifier) << 0 << QPoint(0, 0) << false;
    QTest::newRow("Alt") << QPoint(0, -120) << int(Qt::AltModifier) << 0 << QPoint(0, 0) << false;
    // Vertical scrolling still works with a mouse button held; tilting does not, and neither does
    // tilting with Ctrl.
    QTest::newRow("vertical with button held")
        << QPoint(0, 120) << 0 << int(Qt::LeftButton) << QPoint(0, -120) << true;
    QTest::newRow("tilt right") << QPoint(-120, 0) << 0 << 0 << QPoint(120, 0) << true;
    QTest::newRow("tilt with Ctrl") << QPoint(-120, 0) << int(Qt::ControlModifier) << 0 << QPoint(0, 0)
                                    << false;
    QTest::newRow("tilt with button") << QPoint(-120, 0) << 0 << int(Qt::LeftButton) << QPoint(0, 0) << false;
}

void TestVelaControls::scrollBoxWheel()
{
    QFETCH(QPoint, angle);
    QFETCH(int, modifiers);
    QFETCH(int, buttons);
    QFETCH(QPoint, move);
    QFETCH(bool, handled);

    TVelaScrollBox box;
    auto* content = new QWidget;
    // A 2000x3000 content widget in a 300x300 box gives both scroll bars room; starting both at
    // 500 leaves room for ±120 either way.
    content->setFixedSize(2000, 3000);
    box.setWidget(content);
    box.resize(300, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.horizontalScrollBar()->setValue(500);
    box.verticalScrollBar()->setValue(500);

    const bool accepted = wheel(box, angle, Qt::KeyboardModifiers(modifiers), Qt::MouseButtons(buttons));
    QCOMPARE(accepted, handled);
    // The expected position is the start plus move; for example, "notch away" expects (500, 380).
    QCOMPARE(QPoint(box.horizontalScrollBar()->value(), box.verticalScrollBar()->value()),
             QPoint(500, 500) + move);
}

// ---- gauge -----------------------------------------------------------------------------

void TestVelaControls::gaugeClampsAndRepaintsOnPercentChange()
{
    TCountingGauge gauge;
    gauge.SetMaxValue(1000);
    // The default size of 100x100 is checked before show, and the pixel positions in
    // gaugeKindsPaintTheShare_data rely on it.
    QCOMPARE(gauge.size(), QSize(100, 100));
    gauge.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gauge));
    // Flushes the paints caused by show, so the counting below starts from a quiet state.
    QCoreApplication::processEvents();

    // Applies one change, lets the resulting paint events run, and returns how many paints it
    // caused.
    auto paintsAfter = [&gauge](auto change) {
        const int before = gauge.iPaints;
        change();
        QCoreApplication::processEvents();
        return gauge.iPaints - before;
    };
    // With a maximum of 1000, 5 is 0.5 %, which stays 0 %, so nothing repaints; adding 5 gives 10,
    // which is 1 % and one repaint; 19 is still 1 %, so no repaint, yet the progress is stored.
    QCOMPARE(paintsAfter([&] { gauge.SetProgress(5); }), 0); // still 0 %
    QCOMPARE(gauge.PercentDone(), 0);
    QCOMPARE(paintsAfter([&] { gauge.AddProgress(5); }), 1); // 1 %
    QCOMPARE(gauge.PercentDone(), 1);
    QCOMPARE(paintsAfter([&] { gauge.SetProgress(19); }), 0);
    QCOMPARE(gauge.Progress(), 19);

    // Progress is clamped to the range: 5000 becomes the maximum of 1000 and -7 becomes the
    // minimum of 0.
    gauge.SetProgress(5000);
    QCOMPARE(gauge.Progress(), 1000);
    QCOMPARE(gauge.PercentDone(), 100);
    gauge.SetProgress(-7);
    QCOMPARE(gauge.Progress(), 0);

    // A range never turns inside out; progress follows it.
    gauge.SetProgress(500);
    // Raising the minimum above the maximum of 1000 pulls the maximum and the progress up to 2000;
    // with an empty range PercentDone is 0. Lowering the maximum below the minimum likewise pulls
    // the minimum and the progress down.
    gauge.SetMinValue(2000);
    QCOMPARE(gauge.MaxValue(), 2000);
    QCOMPARE(gauge.Progress(), 2000);
    QCOMPARE(gauge.PercentDone(), 0);
    gauge.SetMaxValue(-10);
    QCOMPARE(gauge.MinValue(), -10);
    QCOMPARE(gauge.Progress(), -10);
}

void TestVelaControls::gaugeKindsPaintTheShare_data()
{
    QTest::addColumn<TGaugeKind>("kind");
    QTest::addColumn<QPoint>("fore"); // a pixel inside the done share
    QTest::addColumn<QPoint>("back"); // a pixel in the share still to do

    // With 40 % done on the 100x100 gauge, the horizontal bar fills from the left and the vertical
    // bar from the bottom; each row samples one pixel in the done share and one in the rest.
    QTest::newRow("horizontal bar") << gkHorizontalBar << QPoint(10, 80) << QPoint(90, 80);
    QTest::newRow("vertical bar") << gkVerticalBar << QPoint(10, 90) << QPoint(10, 10);
    QTest::newRow("pie") << gkPie << QPoint(60, 30) << QPoint(30, 60);
}

void TestVelaControls::gaugeKindsPaintTheShare()
{
    QFETCH(TGaugeKind, kind);
    QFETCH(QPoint, fore);
    QFETCH(QPoint, back);

    TVelaGauge gauge;
    gauge.SetKind(kind);
    gauge.SetForeColor(QColor(0, 0, 128));
    gauge.SetBackColor(Qt::white);
    // Text is turned off so no percentage label covers the sampled pixels.
    gauge.SetShowText(false);
    gauge.SetProgress(40);
    const QImage image = render(gauge);
    QCOMPARE(QColor(image.pixel(fore)), QColor(0, 0, 128));
    QCOMPARE(QColor(image.pixel(back)), QColor(Qt::white));
}

// ---- information window ----------------------------------------------------------------

void TestVelaControls::infoWindowShowsVersionAndLogs()
{
    TTestEnvironment env;
    {
        TfrmInfo info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        QCOMPARE(info.lblVersion->text(), QStringLiteral("11.00.71 vom 14.04.2026"));
        // The web label shows a pointing-hand cursor; the version label is compared against a
        // fixed string.
        QCOMPARE(info.lblWeb->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(info.btnSchliessen, Qt::LeftButton);
        QVERIFY(!info.isVisible());
    }
    const QStringList lines = env.LogLines();
    // A log line matches when it starts with "<level>;" and ends with ";<text>".
    auto logged = [&lines](const QString& level, const QString& text) {
        for (const QString& line : lines)
            if (line.startsWith(level + QLatin1Char(';')) && line.endsWith(QLatin1Char(';') + text))
                return true;
        return false;
    };
    QVERIFY(logged(QStringLiteral("4"), QStringLiteral("Create frmInfo")));
    QVERIFY(logged(QStringLiteral("2"), QStringLiteral("Show Info ...")));
    QVERIFY(logged(QStringLiteral("4"), QStringLiteral("Destroy frmInfo")));
}

void TestVelaControls::infoWindowReportsRefusedLink()
{
    TTestEnvironment env;
    TfrmInfo info;
    QUrl opened;
    // The opener is replaced by a lambda that records the URL and reports failure, so no browser
    // starts and the refusal path runs.
    info.SetUrlOpener([&opened](const QUrl& url) {
        opened = url;
        return false;
    });
    info.OpenWebAddress();
    QCOMPARE(opened, QUrl(QString::fromLatin1(csWebAddress)));
    // A refusal produces exactly one message: an error with an OK button whose text names the
    // address.
    QCOMPARE(env.Messages().Messages().size(), 1);
    const auto& message = env.Messages().Messages().first();
    QCOMPARE(message.typ, mtFehler);
    QCOMPARE(message.buttons, mbOK);
    QCOMPARE(message.sText, QStringLiteral("Die Verbindung zu \"%1\" konnte nicht geöffnet werden!\n"
                                           "Wahrscheinlich haben Sie keine Verbindung zum Internet.")
                                .arg(QString::fromLatin1(csWebAddress)));

    env.Messages().ClearMessages();
    // An opener that throws is caught inside OpenWebAddress and reported with a general error
    // message.
    info.SetUrlOpener([](const QUrl&) -> bool { throw std::runtime_error("kein Browser"); });
    info.OpenWebAddress();
    QCOMPARE(env.Messages().Messages().size(), 1);
    QCOMPARE(env.Messages().Messages().first().sText,
             QStringLiteral("Fehler beim Öffnen der Internetverbindung"));

    env.Messages().ClearMessages();
    // A successful open shows no message.
    info.SetUrlOpener([](const QUrl&) { return true; });
    info.OpenWebAddress();
    QVERIFY(env.Messages().Messages().isEmpty());
}

void TestVelaControls::infoWindowClosesOnKey()
{
    TfrmInfo info;
    info.show();
    QVERIFY(QTest::qWaitForWindowActive(&info));
    QTest::keyClick(&info, Qt::Key_Shift); // a lone modifier is the start of a shortcut
    QVERIFY(info.isVisible());
    // Any key other than a lone modifier closes the window.
    QTest::keyClick(&info, Qt::Key_X);
    QVERIFY(!info.isVisible());
}

void TestVelaControls::releaseNotes()
{
    // Built-in notes: newest first, "<version> <date>" then "- <change>" lines.
    const QStringList lines = BuiltInReleaseNotes().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 1);
    QCOMPARE(lines.first(), QStringLiteral("11.0.71 14.04.2026"));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("- ")));

    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    {
        // Explicit notes text is shown unchanged in the window titled "Versionsinformationen".
        TwVersionsinfo window(nullptr, BuiltInReleaseNotes());
        QCOMPARE(window.windowTitle(), QStringLiteral("Versionsinformationen"));
        QCOMPARE(window.reVersion->toPlainText(), BuiltInReleaseNotes());
    }
    {
        // No text and no file: the box says so.
        TwVersionsinfo window(nullptr, QString());
        QCOMPARE(window.reVersion->toPlainText(),
                 QStringLiteral("Die Versionsinformationen konnten nicht gefunden werden..."));
    }
    {
        // Given no text, the window reads doc/Version.Txt under the program path; the check
        // expects the Windows-1252 byte to come out as the matching character, so the file is not
        // read as UTF-8.
        QVERIFY(QDir(e.fProgramPath).mkpath(QStringLiteral("doc")));
        QFile file(QDir(e.fProgramPath).filePath(QStringLiteral("doc/Version.Txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("11.0.70 01.03.2026\r\n- Stra\xdf"
                   "enablauf\r\n"); // Windows-1252
        file.close();
        TwVersionsinfo window(nullptr, QString());
        QVERIFY2(window.reVersion->toPlainText().contains(QStringLiteral("- Straßenablauf")),
                 qPrintable(window.reVersion->toPlainText()));
    }
    {
        // The window takes the owner's stay-on-top flag.
        QWidget owner(nullptr, Qt::WindowStaysOnTopHint);
        TwVersionsinfo window(&owner, QStringLiteral("x"));
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

// Creates the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestVelaControls)
#include "tst_vela_controls.moc"

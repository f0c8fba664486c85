/*
 * Drives the record navigator TVelaSnglBtns through Qt Test. Each test builds a navigator and
 * usually shows it, so that isVisible reports real visibility. It then presses buttons, sets the
 * panel state or options, or calls TimerEvent by hand, and checks the resulting state, hook calls,
 * after-signals, log lines, geometry and the active page kept in the ini file. Every test that
 * reads the log, the ini file or the image path creates a TTestEnvironment first, so the navigator
 * writes into that test's own environment. The timer tick repairs button visibility and records
 * the current tab, which is why several tests call TimerEvent directly instead of waiting.
 */
#include <QtTest>

#include "common/test_env.h"
#include "frame/ui/vela_sngl_btns.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Per-row hook mode: hkNone installs no before-hooks, hkAllow installs hooks that return true, and
// hkRefuse installs hooks that return false.
enum THook { hkNone, hkAllow, hkRefuse };

// Which buttons are visible, in the order edit, duplicate, delete, save, cancel.
QString visibleButtons(const TVelaSnglBtns& nav)
{
    QString s;
    // isVisible is true only once the navigator itself is shown, so callers show it first; a
    // navigator never shown yields all zeros.
    for (const QPushButton* b :
         {nav.btnEdit(), nav.btnDuplicate(), nav.btnDelete(), nav.btnSave(), nav.btnCancel()})
        s += b->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Encodes the rule the navigator must keep. Outside psBrowse only save and cancel show ("00011").
// In browse, edit always shows, duplicate and delete follow their options, and save and cancel are
// hidden. Example: browse without duplicate gives "10100".
QString expectedVisible(int state, bool showDuplicate, bool showDelete)
{
    if (state != psBrowse)
        return QStringLiteral("00011");
    return QStringLiteral("1") + (showDuplicate ? u'1' : u'0') + (showDelete ? u'1' : u'0')
           + QStringLiteral("00");
}

// Waits until the window system exposes the widget, so geometry and isVisible reflect the real
// layout.
void showAndWait(QWidget& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

// QTest runs each private slot as one test; a slot with a _data partner runs once per data row.
class TestVelaSnglBtns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonClick_data();
    void buttonClick();
    void visibility_data();
    void visibility();
    void layout_data();
    void layout();
    void fitsFrameLayout();
    void stateWrittenFromOutsideShowsWithinOneTick();
    void remembersActivePage_data();
    void remembersActivePage();
    void withoutPageControlWritesZero();
    void pageControlDestroyedFirst();
    void bitmapFileReplacesGlyph();
};

// ---- the five commands -----------------------------------------------------------------

void TestVelaSnglBtns::buttonClick_data()
{
    // from and to hold TPnlState values as int; hook holds a THook value.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("hook");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("before"); // the before hook that must be asked
    QTest::addColumn<QString>("after");  // "signal@state seen by its handler", empty = none
    // log is the expected text of the single " Record" log line after its second field is dropped;
    // empty means no such line is written.
    QTest::addColumn<QString>("log");

    // The number in the after column is the state the handler reads while the signal is emitted;
    // the rows pair 0 with psBrowse, 1 with psNew and 2 with psEdit. So edit reaches psEdit before
    // OnAfterEdit fires, and save and cancel reach browse before theirs.
    QTest::newRow("edit allowed") << "btnEdit" << int(psBrowse) << int(hkAllow) << int(psEdit)
                                  << "edit" << "edit@2" << "Edit Record";
    // A refusing hook stops the command entirely: the state stays, no after-signal fires and
    // nothing is logged.
    QTest::newRow("edit refused") << "btnEdit" << int(psBrowse) << int(hkRefuse) << int(psBrowse)
                                  << "edit" << "" << "";
    QTest::newRow("edit without hook") << "btnEdit" << int(psBrowse) << int(hkNone) << int(psEdit)
                                       << "" << "edit@2" << "Edit Record";
    QTest::newRow("save from edit") << "btnSave" << int(psEdit) << int(hkAllow) << int(psBrowse)
                                    << "post" << "post@0" << "Save Record";
    QTest::newRow("save from new") << "btnSave" << int(psNew) << int(hkAllow) << int(psBrowse)
                                   << "post" << "post@0" << "Save Record";
    QTest::newRow("save refused keeps edit")
        << "btnSave" << int(psEdit) << int(hkRefuse) << int(psEdit) << "post" << "" << "";
    QTest::newRow("save refused keeps new")
        << "btnSave" << int(psNew) << int(hkRefuse) << int(psNew) << "post" << "" << "";
    // The imports press "Speichern" whatever is shown.
    QTest::newRow("save pressed in browse") << "btnSave" << int(psBrowse) << int(hkNone)
                                            << int(psBrowse) << "" << "post@0" << "Save Record";
    QTest::newRow("cancel from new") << "btnCancel" << int(psNew) << int(hkAllow) << int(psBrowse)
                                     << "cancel" << "cancel@0" << "Cancel Record";
    QTest::newRow("cancel refused keeps edit")
        << "btnCancel" << int(psEdit) << int(hkRefuse) << int(psEdit) << "cancel" << "" << "";
    // Duplicate and delete leave the state as it was, whatever it was.
    QTest::newRow("duplicate keeps browse")
        << "btnDuplicate" << int(psBrowse) << int(hkAllow) << int(psBrowse) << "duplicate"
        << "duplicate@0" << "Duplicate Record";
    QTest::newRow("duplicate keeps edit")
        << "btnDuplicate" << int(psEdit) << int(hkAllow) << int(psEdit) << "duplicate"
        << "duplicate@2" << "Duplicate Record";
    QTest::newRow("duplicate refused") << "btnDuplicate" << int(psBrowse) << int(hkRefuse)
                                       << int(psBrowse) << "duplicate" << "" << "";
    QTest::newRow("delete keeps browse") << "btnDelete" << int(psBrowse) << int(hkAllow)
                                         << int(psBrowse) << "delete" << "delete@0"
                                         << "Delete Record";
    // This row installs no hook, so the empty before column means that no hook was asked.
    QTest::newRow("delete keeps new") << "btnDelete" << int(psNew) << int(hkNone) << int(psNew)
                                      << "" << "delete@1" << "Delete Record";
    QTest::newRow("delete refused") << "btnDelete" << int(psBrowse) << int(hkRefuse)
                                    << int(psBrowse) << "delete" << "" << "";
}

void TestVelaSnglBtns::buttonClick()
{
    QFETCH(QString, button);
    QFETCH(int, from);
    QFETCH(int, hook);
    QFETCH(int, to);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, log);

    // Created before the navigator, so the log lines the click writes appear in env.LogLines().
    TTestEnvironment env;
    TVelaSnglBtns nav;
    // Widened to 500 px while keeping the navigator's own height.
    nav.resize(500, nav.height());
    showAndWait(nav);
    nav.SetPnlState(TPnlState(from));

    QStringList asked;
    // All five hooks are installed with the same answer, so the asked list proves which single
    // hook the pressed button consults and that it is asked only once.
    if (hook != hkNone) {
        auto hookFor = [&asked, hook](const QString& name) {
            // Each closure records its command name and answers according to the row's hook mode.
            return [&asked, hook, name] {
                asked << name;
                return hook == hkAllow;
            };
        };
        nav.SetOnBeforeEdit(hookFor(QStringLiteral("edit")));
        nav.SetOnBeforePost(hookFor(QStringLiteral("post")));
        nav.SetOnBeforeCancel(hookFor(QStringLiteral("cancel")));
        nav.SetOnBeforeDuplicate(hookFor(QStringLiteral("duplicate")));
        nav.SetOnBeforeDelete(hookFor(QStringLiteral("delete")));
    }
    QStringList afters;
    auto record = [&](const QString& name) {
        // Reads PnlState at emission time, which shows whether the state changed before the
        // signal.
        return [&afters, &nav, name] {
            afters << QStringLiteral("%1@%2").arg(name).arg(int(nav.PnlState()));
        };
    };
    // nav is the context object, so these handlers are disconnected when the navigator goes.
    connect(&nav, &TVelaSnglBtns::OnAfterEdit, &nav, record(QStringLiteral("edit")));
    connect(&nav, &TVelaSnglBtns::OnAfterPost, &nav, record(QStringLiteral("post")));
    connect(&nav, &TVelaSnglBtns::OnAfterCancel, &nav, record(QStringLiteral("cancel")));
    connect(&nav, &TVelaSnglBtns::OnAfterDuplicate, &nav, record(QStringLiteral("duplicate")));
    connect(&nav, &TVelaSnglBtns::OnAfterDelete, &nav, record(QStringLiteral("delete")));

    auto* b = nav.findChild<QPushButton*>(button);
    QVERIFY(b);
    // A real mouse click needs a visible button. The save-in-browse row presses the hidden save
    // button through click(), and the command still runs.
    if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton);
    else
        b->click(); // a hidden button pressed by code, as the imports do

    QCOMPARE(int(nav.PnlState()), to);
    QCOMPARE(asked, before.isEmpty() ? QStringList() : QStringList{before});
    QCOMPARE(afters, after.isEmpty() ? QStringList() : QStringList{after});
    // After any click the buttons must match the resulting state; the defaults show duplicate and
    // delete.
    QCOMPARE(visibleButtons(nav), expectedVisible(to, true, true));

    QStringList recordLines;
    // Keeps only lines ending in " Record" and drops their second ';'-field, so the comparison
    // ignores that field. Example: "a;b;Edit Record" becomes "a;Edit Record". The expected first
    // field is "2".
    for (const QString& line : env.LogLines())
        if (line.endsWith(QLatin1String(" Record")))
            recordLines << line.section(QLatin1Char(';'), 0, 0) + QLatin1Char(';')
                               + line.section(QLatin1Char(';'), 2);
    QCOMPARE(recordLines, log.isEmpty() ? QStringList() : QStringList{QStringLiteral("2;") + log});
}

// ---- buttons of a state ----------------------------------------------------------------

void TestVelaSnglBtns::visibility_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("showDuplicate");
    QTest::addColumn<bool>("showDelete");

    // The edit rows vary the options too, to show that they do not change the save/cancel pair.
    QTest::newRow("browse, all") << int(psBrowse) << true << true;
    QTest::newRow("browse, object editor") << int(psBrowse) << false << true;
    QTest::newRow("browse, header frame") << int(psBrowse) << false << false;
    QTest::newRow("browse, duplicate only") << int(psBrowse) << true << false;
    QTest::newRow("new, all") << int(psNew) << true << true;
    QTest::newRow("edit, all") << int(psEdit) << true << true;
    QTest::newRow("edit, header frame") << int(psEdit) << false << false;
}

void TestVelaSnglBtns::visibility()
{
    QFETCH(int, state);
    QFETCH(bool, showDuplicate);
    QFETCH(bool, showDelete);

    TVelaSnglBtns nav;
    showAndWait(nav);
    // The options first, the state after, and the other way round: both orders end alike.
    nav.SetShowDuplicate(showDuplicate);
    nav.SetShowDelete(showDelete);
    nav.SetPnlState(TPnlState(state));
    // No tick here: options set before the state take effect as soon as SetPnlState runs.
    QCOMPARE(visibleButtons(nav), expectedVisible(state, showDuplicate, showDelete));

    TVelaSnglBtns nav2;
    showAndWait(nav2);
    nav2.SetPnlState(TPnlState(state));
    nav2.SetShowDuplicate(showDuplicate);
    nav2.SetShowDelete(showDelete);
    // One manual tick is allowed, so the test only demands that options set after the state take
    // effect by the next tick.
    nav2.TimerEvent();
    QCOMPARE(visibleButtons(nav2), expectedVisible(state, showDuplicate, showDelete));
}

void TestVelaSnglBtns::layout_data()
{
    QTest::addColumn<int>("btnWidth");
    QTest::addColumn<bool>("showDuplicate");
    QTest::addColumn<int>("deleteLeft");

    // With duplicate shown, delete sits right of it at 2·width+12 (95 → 202, 80 → 172). Otherwise
    // it takes duplicate's slot at width+8 (103, 88).
    QTest::newRow("default, with duplicate") << 95 << true << 202;
    QTest::newRow("default, delete moves up") << 95 << false << 103;
    QTest::newRow("narrow, with duplicate") << 80 << true << 172;
    QTest::newRow("narrow, delete moves up") << 80 << false << 88;
}

void TestVelaSnglBtns::layout()
{
    QFETCH(int, btnWidth);
    QFETCH(bool, showDuplicate);
    QFETCH(int, deleteLeft);

    TVelaSnglBtns nav;
    // Width and options are set before the first show, so the first layout already uses them.
    nav.SetBtnWidth(btnWidth);
    nav.SetShowDuplicate(showDuplicate);
    nav.resize(640, nav.height());
    showAndWait(nav);

    // The 33 px button panel is pinned to the bottom edge across the full width.
    QCOMPARE(nav.pnlBtn()->geometry(), QRect(0, nav.height() - 33, 640, 33));
    QCOMPARE(nav.btnEdit()->geometry(), QRect(4, 4, btnWidth, 25));
    QCOMPARE(nav.btnDuplicate()->geometry(), QRect(btnWidth + 8, 4, btnWidth, 25));
    QCOMPARE(nav.btnDelete()->geometry(), QRect(deleteLeft, 4, btnWidth, 25));
    // Save and cancel keep their width whatever the others have.
    QCOMPARE(nav.btnSave()->geometry(), QRect(4, 4, 95, 25));
    // Cancel is right-aligned with a 4 px margin: x = 640 − 99 = 541, right edge 541 + 95 − 1 =
    // 635. Save takes edit's place because the two never show in the same state.
    QCOMPARE(nav.btnCancel()->geometry(), QRect(640 - 99, 4, 95, 25));

    QCOMPARE(nav.btnEdit()->text(), QStringLiteral("Ändern"));
    QCOMPARE(nav.btnSave()->text(), QStringLiteral("Speichern"));
    QCOMPARE(nav.btnCancel()->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(nav.btnDuplicate()->text(), QStringLiteral("Duplizieren"));
    QCOMPARE(nav.btnDelete()->text(), QStringLiteral("Löschen"));
}

void TestVelaSnglBtns::fitsFrameLayout()
{
    // A frame with the navigator on top and its fields below, as the editing frames are.
    QWidget frame;
    frame.setObjectName(QStringLiteral("fraTest"));
    // With zero margins the navigator's width must equal the frame's.
    auto* box = new QVBoxLayout(&frame);
    box->setContentsMargins(0, 0, 0, 0);
    auto* nav = new TVelaSnglBtns(&frame);
    nav->SetShowDuplicate(false);
    box->addWidget(nav);
    box->addWidget(new QPlainTextEdit(&frame), 1);
    frame.resize(700, 400);
    showAndWait(frame);
    // psEdit makes save and cancel the visible pair for the checks below.
    nav->SetPnlState(psEdit);

    QCOMPARE(nav->height(), 33);
    QCOMPARE(nav->width(), 700);
    // QRect::right is x + width − 1, so 695 means cancel ends 4 px before the edge, matching x =
    // 700 − 99.
    QCOMPARE(nav->btnCancel()->geometry().right(), 700 - 5);

    // The width follows the frame, the height does not.
    frame.resize(900, 600);
    // The new size reaches the layout through events, so the value is polled.
    QTRY_COMPARE(nav->width(), 900);
    QCOMPARE(nav->height(), 33);
    QCOMPARE(nav->btnCancel()->x(), 900 - 99);

    // Too narrow for the buttons: the frame is held at the navigator's minimum, so the
    // buttons of neither state cover each other.
    frame.resize(50, 600);
    // 202 is save at 4 plus its 95, an 8 px gap, cancel's 95 and a 4 px margin. At that width
    // cancel starts at 103, clear of save, which ends at 98.
    QTRY_VERIFY(nav->width() >= 95 + 8 + 95 + 4);
    QVERIFY(!nav->btnCancel()->geometry().intersects(nav->btnSave()->geometry()));
    nav->SetPnlState(psBrowse);
    // In browse with duplicate hidden, delete starts at 103, clear of edit at 4..98.
    QVERIFY(!nav->btnEdit()->geometry().intersects(nav->btnDelete()->geometry()));

    // A caption line grows the bar above the buttons; hiding the button panel shrinks it.
    nav->SetCaption(QStringLiteral("Schacht"));
    // The caption adds at least 40 px above the panel, and the panel stays at the bottom.
    QVERIFY(nav->height() >= 33 + 40);
    QCOMPARE(nav->pnlBtn()->y(), nav->height() - 33);
    QVERIFY(nav->lblCaption()->isVisible());
    QCOMPARE(nav->lblCaption()->pos(), QPoint(40, 8));
    const int withCaption = nav->height();
    nav->SetShowPnl(false);
    QVERIFY(!nav->pnlBtn()->isVisible());
    // Hiding the panel removes exactly its 33 px; with the caption also cleared nothing is left,
    // so the height is 0.
    QCOMPARE(nav->height(), withCaption - 33);
    nav->SetCaption(QString());
    QCOMPARE(nav->height(), 0);
}

// ---- timer -----------------------------------------------------------------------------

void TestVelaSnglBtns::stateWrittenFromOutsideShowsWithinOneTick()
{
    TVelaSnglBtns nav;
    showAndWait(nav);
    // The tick interval is 125 ms.
    QCOMPARE(nav.Timer()->interval(), 125);
    QSignalSpy ticks(&nav, &TVelaSnglBtns::OnTimer);

    // The object editor writes the state when a field changes.
    nav.SetPnlState(psEdit);
    // Polled, because the buttons may follow the new state only on a tick.
    QTRY_COMPARE(visibleButtons(nav), expectedVisible(psEdit, true, true));

    // Whatever else hid or showed a button is put right by the next tick.
    nav.btnSave()->hide();
    nav.btnEdit()->show();
    // Ticks are counted from here so the wait below sees a new one. The repair must be done by the
    // time OnTimer is emitted, since the check follows the wait directly.
    const int before = int(ticks.count());
    QVERIFY(ticks.wait(1000));
    QVERIFY(ticks.count() > before);
    QCOMPARE(visibleButtons(nav), expectedVisible(psEdit, true, true));
}

// ---- remembered page -------------------------------------------------------------------

void TestVelaSnglBtns::remembersActivePage_data()
{
    QTest::addColumn<QString>("stored"); // empty = no key
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("restored");

    const QStringList plain{"tsA", "tsB", "tsC"};
    // Any stored value that is not a valid page index restores page 0: missing, negative, past the
    // last of three pages, or not numeric.
    QTest::newRow("no key") << "" << plain << 0;
    QTest::newRow("last page") << "2" << plain << 2;
    QTest::newRow("negative") << "-1" << plain << 0;
    QTest::newRow("beyond the last page") << "7" << plain << 0;
    QTest::newRow("not a number") << "x" << plain << 0;
    // Index 1 is in range but names the page tsSystem, which is not restored either.
    QTest::newRow("system page") << "1" << QStringList{"tsA", "tsSystem", "tsC"} << 0;
}

void TestVelaSnglBtns::remembersActivePage()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, pages);
    QFETCH(int, restored);

    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    // The section is the frame's object name followed by the navigator's name: "fraTest" + "Nav".
    const QString section = QStringLiteral("fraTestNav");
    if (!stored.isEmpty())
        e.fIniFile->WriteString(section, QStringLiteral("ActivePageIndex"), stored);

    QWidget frame;
    frame.setObjectName(QStringLiteral("fraTest"));
    auto* pc = new QTabWidget(&frame);
    for (const QString& name : pages) {
        auto* page = new QWidget;
        page->setObjectName(name);
        pc->addTab(page, name);
    }
    // The test starts on page 1, which no row expects, so a restore to 0 or 2 is visible.
    pc->setCurrentIndex(1);
    auto* nav = new TVelaSnglBtns(&frame, QStringLiteral("Nav"));
    QCOMPARE(nav->IniSection(), section);
    nav->SetPageControl(pc);
    // The page control is set before InitComponent, which applies the stored index.
    nav->InitComponent();
    QCOMPARE(pc->currentIndex(), restored);

    // The user moves on; the tick notices and the navigator writes it when it goes.
    pc->setCurrentIndex(2);
    nav->TimerEvent();
    QCOMPARE(nav->ActivePage(), 2);
    // Deleting the navigator writes its active page; the default −99 would reveal a missing key.
    delete nav;
    QCOMPARE(e.fIniFile->ReadInteger(section, QStringLiteral("ActivePageIndex"), -99), 2);
}

void TestVelaSnglBtns::withoutPageControlWritesZero()
{
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    // A stale 3 is stored so that the test can see it overwritten.
    e.fIniFile->WriteInteger(QStringLiteral("fraTest"), QStringLiteral("ActivePageIndex"), 3);
    {
        // The inner scope destroys the navigator before the ini is read. Without a navigator name
        // the section is just the frame's name.
        QWidget frame;
        frame.setObjectName(QStringLiteral("fraTest"));
        TVelaSnglBtns nav(&frame);
        nav.InitComponent();
        nav.TimerEvent();
        // With no page control the tick reports page 0.
        QCOMPARE(nav.ActivePage(), 0);
    }
    QCOMPARE(e.fIniFile->ReadInteger(QStringLiteral("fraTest"), QStringLiteral("ActivePageIndex"), -99), 0);
}

void TestVelaSnglBtns::pageControlDestroyedFirst()
{
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    QWidget frame;
    frame.setObjectName(QStringLiteral("fraTest"));
    auto* pc = new QTabWidget(&frame);
    for (int i = 0; i < 3; ++i)
        pc->addTab(new QWidget, QString::number(i));
    // Held in a unique_ptr so it can be destroyed at a chosen point while the frame still lives.
    auto nav = std::make_unique<TVelaSnglBtns>(&frame);
    nav->SetPageControl(pc);
    pc->setCurrentIndex(2);
    // The tick records page 2 while the page control still exists.
    nav->TimerEvent();
    delete pc;
    // Deleting the page control clears the navigator's pointer to it.
    QVERIFY(!nav->PageControl());
    nav->TimerEvent();
    nav->InitComponent();
    // Later ticks and InitComponent without a page control keep the last page seen.
    QCOMPARE(nav->ActivePage(), 2);
    // Destruction writes the kept page 2.
    nav.reset();
    QCOMPARE(e.fIniFile->ReadInteger(QStringLiteral("fraTest"), QStringLiteral("ActivePageIndex"), -99), 2);
}

// ---- glyphs ----------------------------------------------------------------------------

void TestVelaSnglBtns::bitmapFileReplacesGlyph()
{
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    // The image folder may not exist yet in a fresh environment.
    QVERIFY(QDir().mkpath(e.fImagePath));
    // A two-state glyph strip: magenta (the bottom-left pixel) is transparent, the left half
    // is the normal picture, the right half the disabled one.
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(Qt::magenta);
    {
        QPainter p(&strip);
        p.fillRect(4, 4, 8, 8, Qt::red);
        p.fillRect(20, 4, 8, 8, Qt::darkGray);
    }
    // The file is named after the button's object name. It is written before the navigator is
    // built because the icon is read straight after construction.
    QVERIFY(strip.save(QDir(e.fImagePath).filePath(QStringLiteral("btnSave.bmp")), "BMP"));

    TVelaSnglBtns nav;
    const QIcon icon = nav.btnSave()->icon();
    // Both modes are requested at 16×16, the size of each half of the strip.
    const QImage normal = icon.pixmap(QSize(16, 16), QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
    QCOMPARE(normal.size(), QSize(16, 16));
    QCOMPARE(QColor(normal.pixel(8, 8)), QColor(Qt::red));
    // The top-left pixel was magenta background, so it is fully transparent.
    QCOMPARE(qAlpha(normal.pixel(0, 0)), 0);
    QCOMPARE(QColor(disabled.pixel(8, 8)), QColor(Qt::darkGray));
    // The other buttons keep the built-in glyphs.
    QVERIFY(!nav.btnEdit()->icon().isNull());
    // A different cache key shows that edit's icon is not the loaded file.
    QVERIFY(nav.btnEdit()->icon().cacheKey() != icon.cacheKey());
}

QTEST_MAIN(TestVelaSnglBtns)
#include "tst_vela_sngl_btns.moc"

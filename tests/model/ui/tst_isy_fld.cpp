/*
 * Tests one catalogue field, TIsyFld, built on its own into an editor panel and a settings panel
 * that TFieldFixture holds. Each test builds fields from catalogue rows through Row, or from a row
 * made by ownDef. It then drives them through SetVal and GetVal, document values, keys, clicks,
 * focus changes and the handlers of the TIsyFlds object the fixture owns. The expected geometry,
 * object names, log lines and ini keys set down the layout and switch rules a field follows. A
 * settings box is found by cb_fraATA_ plus the settings panel name plus the row index, and that
 * name is also the field's key in the ini section CheckBoxes.
 */
#include <QtTest>

#include "common/screenshot.h"
#include "common/test_env.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/ui/vela_combo_box.h"
#include "frame/ui/vela_memo.h"
#include "frame/ui/vela_panel.h"
#include "model/field_catalogue.h"
#include "model/reference_lists.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QToolButton>

#include <memory>

namespace {

// A line matches only if the tail follows a semicolon directly and runs to the line's end, so the
// tail must be the whole final message of a log line, not a fragment of it.
bool logHas(const QStringList& lines, const QString& tail)
{
    for (const QString& line : lines)
        if (line.endsWith(QLatin1Char(';') + tail))
            return true;
    return false;
}

// The partial state is how a boolean field shows a value that is not given; it and any state
// outside the switch fall through to "not given".
QString boxState(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return QStringLiteral("ticked");
    case Qt::Unchecked:
        return QStringLiteral("unticked");
    case Qt::PartiallyChecked:
        break;
    }
    return QStringLiteral("not given");
}

// What a field's control shows: the text of an edit, memo or drop-down, the state of a box.
QString shown(const TIsyFld& fld)
{
    // The checks run edit, memo, box, drop-down, and the first control the field owns decides the
    // text.
    if (fld.aedFld)
        return fld.aedFld->text();
    if (fld.amFld)
        return fld.amFld->toPlainText();
    if (fld.acbFld)
        return boxState(fld.acbFld);
    if (fld.addFld)
        return fld.addFld->currentText();
    return QStringLiteral("<no control>");
}

} // namespace

// One editor panel and its settings panel, with the environment, the reference lists and a
// catalogue object for the changed flag and the handlers. Fields are built from catalogue
// rows (or from a row of the test's own) onto these panels.
struct TFieldFixture
{
    TTestEnvironment env;
    std::unique_ptr<TmodRef> ref;
    std::unique_ptr<TIsyFlds> flds;
    std::unique_ptr<QWidget> window;
    TVelaPanel* pnl = nullptr;
    TVelaPanel* pnlPar = nullptr;
    // iPos is handed to each field, which moves it on only when it takes a row on the editor
    // panel; iParPos is moved on by Build for every field, because each one gets a settings box.
    int iPos = 0;
    int iParPos = 0;
    // The fixture owns the fields so that its destructor can remove them before the panels and the
    // catalogue object they use.
    std::vector<std::unique_ptr<TIsyFld>> fields;

    // The panel id names both panels (pnlA724 and pnlPA724) and the caption, and these names
    // return in every control name the tests look up; the editor panel takes the top 400 pixels of
    // the window and the settings panel the 200 below.
    explicit TFieldFixture(const QString& panel = QStringLiteral("A724"))
    {
        env.CreateEnv();
        ref = std::make_unique<TmodRef>();
        flds = std::make_unique<TIsyFlds>();
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        pnl = new TVelaPanel(window.get());
        pnl->setObjectName(QStringLiteral("pnl") + panel);
        pnl->SetHCaption(QStringLiteral("Caption ") + panel);
        pnl->setGeometry(0, 0, 760, 400);
        pnlPar = new TVelaPanel(window.get());
        pnlPar->setObjectName(QStringLiteral("pnlP") + panel);
        pnlPar->setGeometry(0, 400, 760, 200);
    }
    ~TFieldFixture()
    {
        // The order matters: fields go first, while both panels (owned by the window) and the
        // catalogue object still exist.
        fields.clear();
        window.reset();
        flds.reset();
        ref.reset();
    }
    TIsyFld& Build(const TIsyFldDef& def, int tag)
    {
        // Every field is placed in frame fraATA, which gives the settings box names their
        // cb_fraATA_ prefix; the tag becomes the number at the end of that name and of its ini
        // key.
        TIsyFldPlace place;
        place.sFrame = QStringLiteral("fraATA");
        place.aPnl = pnl;
        place.aPnlPar = pnlPar;
        fields.push_back(std::make_unique<TIsyFld>(flds.get(), tag, iPos, iParPos++, place, def));
        return *fields.back();
    }
    // The catalogue index doubles as the tag, as in the whole catalogue, where each field's tag
    // equals its index.
    TIsyFld& Row(int index) { return Build(IsyFldDefs()[size_t(index)], index); }
    // The same ini file the fields read their switch keys from when they are built, so keys must
    // be written before Row.
    TVelaIniFile& Ini() const { return *Env->fIniFile; }
};

// A row of the test's own.
TIsyFldDef ownDef(QStringView field, TIsyFldType type, unsigned flags = 0)
{
    // The given field name fills two places, the row carries no list (iflNone), and only the type
    // and flags vary; panel, length 5, 2 decimals and unit m are fixed.
    return TIsyFldDef{u"A724", u"Test", field,   field, u"",   type,       5,
                      2,       u"m",    iflNone, u"",   flags, u"Testfeld"};
}

class TestIsyFld : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creation_data();
    void creation();
    void inputsFollowThePanelWidth_data();
    void inputsFollowThePanelWidth();
    void dashesLeaveControlNames();
    void unknownTypeIsLoggedAndEditable();
    void switchedOffFieldHasNoControl();
    void checkBoxStateIsRemembered();
    void setValGetVal_data();
    void setValGetVal();
    void documentValues_data();
    void documentValues();
    void changesBeforeAndAfterSetVal();
    void leavingAnEditCleansIt_data();
    void leavingAnEditCleansIt();
    void booleanClicksAndDelete();
    void notGivenLooksApart();
    void closeUpTellsTheEditor();
    void planButton();
    void selectShowsHelp();
    void drawItemAlternatesRows();
    void fixedListDrawsItsOwnRows();
};

void TestIsyFld::creation_data()
{
    // Each row names a catalogue row, the expected object name and geometry of its input, and
    // whether the field is mandatory and enabled.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<bool>("enabled");

    // Each is built as the first row of its panel (760 pixels wide). A width of 530: the input
    // fills the panel right of the labels, leaving 30 pixels for the plan button.
    QTest::newRow("fixed drop-down, mandatory")
        << 78 << "cbpnlA724_SchachtFunktion" << QRect(200, 28, 530, 21) << true << true;
    // Names join a kind prefix, the panel name and the field: ed_ for edits, m_ for memos, cb_ for
    // boxes, while a drop-down's cbpnl runs straight into the panel name.
    QTest::newRow("decimal edit") << 79 << "ed_pnlA724_Schachttiefe" << QRect(200, 28, 530, 21) << true
                                  << true;
    // A boolean has no left label, so its box starts at x 30 and keeps a fixed 183-by-17 size.
    QTest::newRow("boolean box") << 80 << "cb_pnlA724_Einstieghilfe" << QRect(30, 31, 183, 17) << false
                                 << true;
    // A memo keeps the full width of an edit but is 40 high instead of 21.
    QTest::newRow("memo") << 29 << "m_pnlA724_Kommentar" << QRect(200, 28, 530, 40) << false << true;
    // A date edit stays 100 wide instead of filling the row.
    QTest::newRow("date edit") << 253 << "ed_pnlA724_DatumInbetriebnahme" << QRect(200, 28, 100, 21) << false
                               << true;
    // Row 21 is mandatory, yet its input is disabled, which is why mandatory and enabled are
    // separate columns.
    QTest::newRow("fixed by the editor")
        << 21 << "cbpnlA724_Objektart" << QRect(200, 28, 530, 21) << true << false;
}

void TestIsyFld::inputsFollowThePanelWidth_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("panelWidth");
    QTest::addColumn<int>("inputWidth");
    // The input spans the panel width minus 230 (x 200 on the left, 30 for the plan button on the
    // right): 1000 − 230 = 770 and 480 − 230 = 250.
    QTest::newRow("edit, wide panel") << 79 << 1000 << 770;
    QTest::newRow("edit, narrow panel") << 79 << 480 << 250;
    // At 300 the rule would give 70, but an edit does not shrink below 180.
    QTest::newRow("edit, down to its minimum") << 79 << 300 << 180;
    QTest::newRow("drop-down") << 78 << 480 << 250;
    // Dates and boxes keep their built width at any panel width.
    QTest::newRow("date keeps its size") << 253 << 480 << 100;
    QTest::newRow("check box keeps its size") << 80 << 480 << 183;
}

void TestIsyFld::inputsFollowThePanelWidth()
{
    QFETCH(int, row);
    QFETCH(int, panelWidth);
    QFETCH(int, inputWidth);
    TFieldFixture f;
    TIsyFld& fld = f.Row(row);
    f.window->show(); // a hidden panel is told of its size when it is shown
    // The width is compared right after the resize with no waiting, so the field must follow the
    // panel at once.
    f.pnl->resize(panelWidth, f.pnl->height());
    QCOMPARE(fld.InputControl()->width(), inputWidth);
    // Where a plan button exists it sits 2 pixels past the input's end: 200 + 250 + 2 = 452 on the
    // narrow panel.
    if (fld.aBtn)
        QCOMPARE(fld.aBtn->x(), 200 + inputWidth + 2);
}

void TestIsyFld::creation()
{
    QFETCH(int, row);
    QFETCH(QString, input);
    QFETCH(QRect, geometry);
    QFETCH(bool, mandatory);
    QFETCH(bool, enabled);

    TFieldFixture f;
    // The first field takes row 0, and the fixture's counter moves to 1 because the field took a
    // row.
    TIsyFld& fld = f.Row(row);
    QVERIFY(fld.HasControl());
    QCOMPARE(fld.InputControl()->objectName(), input);
    QCOMPARE(fld.InputControl()->geometry(), geometry);
    QCOMPARE(fld.InputControl()->isEnabled(), enabled);
    QCOMPARE(fld.iPos, 0);
    QCOMPARE(f.iPos, 1);

    // The mark "*" only for mandatory values; the error mark exists, hidden.
    const QString key = QString(fld.sFld).remove(QLatin1Char('-'));
    auto* star = f.pnl->findChild<QLabel*>(QStringLiteral("lblP_pnlA724") + key);
    QCOMPARE(star != nullptr, mandatory);
    if (star)
        QCOMPARE(star->geometry().topLeft(), QPoint(190, 31));
    auto* err = f.pnl->findChild<QLabel*>(QStringLiteral("lblE_pnlA724") + key);
    QVERIFY(err);
    QVERIFY(err->isHidden());
    QCOMPARE(err->geometry().topLeft(), QPoint(22, 28));
    // A boolean carries its label itself; every other field has one at the left.
    QCOMPARE(f.pnl->findChild<QLabel*>(QStringLiteral("lbl_pnlA724") + key) != nullptr,
             fld.aIft != iftBoolean);

    // The settings check box: ticked, and locked for a mandatory value.
    QCheckBox* par = f.pnlPar->findChild<QCheckBox*>(QStringLiteral("cb_fraATA_pnlPA724_%1").arg(row));
    QVERIFY(par);
    QCOMPARE(par->geometry(), QRect(30, 28, 350, 18));
    QCOMPARE(par->text(), fld.sLbl);
    QVERIFY(par->isChecked());
    QCOMPARE(par->isEnabled(), !mandatory);
}

void TestIsyFld::dashesLeaveControlNames()
{
    TFieldFixture f;
    TIsyFld& fld = f.Build(ownDef(u"Regen-Wert", iftString), 7);
    // The dash of Regen-Wert is removed from both the edit's and the label's name; the tag 7
    // enters only the settings box name.
    QCOMPARE(fld.InputControl()->objectName(), QStringLiteral("ed_pnlA724_RegenWert"));
    QVERIFY(f.pnl->findChild<QLabel*>(QStringLiteral("lbl_pnlA724RegenWert")));
}

void TestIsyFld::unknownTypeIsLoggedAndEditable()
{
    TFieldFixture f;
    // An unknown type still gets an edit of text width and a log line naming frame and field; the
    // double space belongs to the expected message.
    TIsyFld& fld = f.Build(ownDef(u"Raetsel", iftUnknown), 7);
    QVERIFY(fld.aedFld);
    QCOMPARE(fld.aedFld->width(), 530); // as wide as a text in the 760-pixel panel
    QVERIFY(logHas(f.env.LogLines(), QStringLiteral("IsyFld : FldType unknown  fraATA Raetsel")));
}

void TestIsyFld::switchedOffFieldHasNoControl()
{
    TFieldFixture f;
    // The switch is read when the field is built, so the key has to be in the ini file before
    // Row(80).
    f.Ini().WriteString(QStringLiteral("CheckBoxes"), QStringLiteral("cb_fraATA_pnlPA724_80"),
                        QStringLiteral("0"));
    f.Row(78);
    TIsyFld& off = f.Row(80);
    TIsyFld& next = f.Row(81);

    QVERIFY(!off.HasControl());
    QVERIFY(!f.pnl->findChild<QWidget*>(QStringLiteral("cb_pnlA724_Einstieghilfe")));
    // A switched-off field drops what it is given: "1" reads back empty, both as a value and as a
    // document value.
    off.SetVal(QStringLiteral("1"));
    QCOMPARE(off.GetVal(), QString());
    QCOMPARE(off.GetDocVal(), QString());
    // It takes no row: the next field moves up.
    QCOMPARE(next.iPos, 1);
    QCOMPARE(f.iPos, 2);
    // Its settings box stays, unticked, so the user can switch it on again.
    QCheckBox* par = f.pnlPar->findChild<QCheckBox*>(QStringLiteral("cb_fraATA_pnlPA724_80"));
    QVERIFY(par);
    QVERIFY(!par->isChecked());
    QVERIFY(par->isEnabled());
    QVERIFY(logHas(f.env.LogLines(), QStringLiteral("IsyFld : Field fraATA Einstieghilfe disabled")));

    // A mandatory field ignores its key.
    f.Ini().WriteString(QStringLiteral("CheckBoxes"), QStringLiteral("cb_fraATA_pnlPA724_79"),
                        QStringLiteral("0"));
    // Row 79 is mandatory, so the same "0" key does not switch it off.
    QVERIFY(f.Row(79).HasControl());
}

void TestIsyFld::checkBoxStateIsRemembered()
{
    TFieldFixture f;
    const QString section = QStringLiteral("CheckBoxes");
    f.Ini().WriteString(section, QStringLiteral("cb_fraATA_pnlPA724_79"), QStringLiteral("0"));
    f.Row(79); // mandatory
    f.Row(80); // optional
    f.Row(81); // optional, left alone

    QCheckBox* optional = f.pnlPar->findChild<QCheckBox*>(QStringLiteral("cb_fraATA_pnlPA724_80"));
    // The click lands 8 pixels in from the left edge, halfway down, to untick the box.
    QTest::mouseClick(optional, Qt::LeftButton, {}, QPoint(8, optional->height() / 2));
    QVERIFY(!optional->isChecked());
    // Destroying the fields writes the states of their settings boxes to the ini file, which the
    // reads below check.
    f.fields.clear();

    QCOMPARE(f.Ini().ReadString(section, QStringLiteral("cb_fraATA_pnlPA724_80"), QString()),
             QStringLiteral("0"));
    // The mandatory field's key keeps what it held.
    QCOMPARE(f.Ini().ReadString(section, QStringLiteral("cb_fraATA_pnlPA724_79"), QString()),
             QStringLiteral("0"));
    // Next start: the optional field is off.
    QVERIFY(!IsyFldSwitchedOn(80, &f.Ini()));
    // IsyFldSwitchedOn reads the same keys; row 81 has none and counts as switched on.
    QVERIFY(IsyFldSwitchedOn(81, &f.Ini()));
}

void TestIsyFld::setValGetVal_data()
{
    // The value given to SetVal, the text the control shows (through shown) and what GetVal gives
    // back.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("read");

    // Edit boxes.
    QTest::newRow("integer: negative stays negative") << 60 << "-12"
                                                      << "-12"
                                                      << "-12";
    // Only digits are kept from an integer, so "1 2x" becomes "12", while a leading minus stays.
    QTest::newRow("integer: digits only") << 60 << "1 2x"
                                          << "12"
                                          << "12";
    QTest::newRow("decimal: negative") << 79 << "-12.5"
                                       << "-12.5"
                                       << "-12.5";
    // A decimal keeps its number and drops the unit text after it.
    QTest::newRow("decimal: unit dropped") << 79 << "1.25 m"
                                           << "1.25"
                                           << "1.25";
    // Strings are neither trimmed nor cleaned.
    QTest::newRow("string as it is") << 35 << " GPS 1 "
                                     << " GPS 1 "
                                     << " GPS 1 ";
    QTest::newRow("year as it is") << 26 << "1987"
                                   << "1987"
                                   << "1987";
    // Memo.
    QTest::newRow("token keeps lines") << 37 << "a\nb"
                                       << "a\nb"
                                       << "a\nb";
    // Fixed drop-down: codes in, codes out, labels shown.
    QTest::newRow("list: code") << 78 << "2"
                                << "2 : Sonderschacht"
                                << "2";
    // A fixed list shows items as "code : label"; giving the whole item text selects it just as
    // its code does, and GetVal returns the code.
    QTest::newRow("list: label selects its code") << 78 << "3 : Kontrollschacht"
                                                  << "3 : Kontrollschacht"
                                                  << "3";
    QTest::newRow("list: code before label") << 78 << "1"
                                             << "1 : Schacht"
                                             << "1";
    // "-1" selects the "nicht definiert" entry and reads back as "-1", while a code not in the
    // list (99) or an empty value selects nothing and reads back empty.
    QTest::newRow("list: nothing chosen") << 78 << "-1"
                                          << "nicht definiert"
                                          << "-1";
    QTest::newRow("list: unknown code selects nothing") << 78 << "99"
                                                        << ""
                                                        << "";
    QTest::newRow("list: empty selects nothing") << 78 << ""
                                                 << ""
                                                 << "";
    QTest::newRow("list: letter codes") << 48 << "AZ"
                                        << "AZ : Asbestzememt"
                                        << "AZ";
    // Editable drop-down: its text.
    QTest::newRow("editable: typed name") << 46 << "Strang 7"
                                          << "Strang 7"
                                          << "Strang 7";
    // Booleans: three states.
    QTest::newRow("bool: 1") << 80 << "1"
                             << "ticked"
                             << "1";
    QTest::newRow("bool: true") << 80 << "true"
                                << "ticked"
                                << "1";
    QTest::newRow("bool: 0") << 80 << "0"
                             << "unticked"
                             << "0";
    QTest::newRow("bool: false") << 80 << "false"
                                 << "unticked"
                                 << "0";
    // An empty value shows the partial state; text that is no boolean shows that state too, but is
    // kept and read back unchanged.
    QTest::newRow("bool: not given") << 80 << ""
                                     << "not given"
                                     << "";
    QTest::newRow("bool: no boolean is kept") << 80 << "ja"
                                              << "not given"
                                              << "ja";
}

void TestIsyFld::setValGetVal()
{
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, shownText);
    QFETCH(QString, read);

    TFieldFixture f;
    TIsyFld& fld = f.Row(row);
    QSignalSpy changed(f.flds.get(), &TIsyFlds::FldChangedSet);
    // bChange is set first to show that SetVal clears it; a value set by code raises no
    // FldChangedSet and leaves the catalogue flag false.
    fld.bChange = true;
    fld.SetVal(value);
    QCOMPARE(shown(fld), shownText);
    QCOMPARE(fld.GetVal(), read);
    QVERIFY(!fld.bChange);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!f.flds->bFldChanged);
}

void TestIsyFld::documentValues_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("shownText");

    // The document form always uses a point, and the shown text follows the current separator:
    // with a comma, 0.89 shows as 0,89 and GetDocVal gives 0.89 back.
    QTest::newRow("comma: decimal") << "," << 79 << "0.89"
                                    << "0,89";
    QTest::newRow("comma: negative decimal") << "," << 79 << "-1.25"
                                             << "-1,25";
    QTest::newRow("comma: integer") << "," << 60 << "-2"
                                    << "-2";
    QTest::newRow("comma: boolean") << "," << 80 << "0"
                                    << "unticked";
    QTest::newRow("point: decimal") << "." << 79 << "0.89"
                                    << "0.89";
}

void TestIsyFld::documentValues()
{
    QFETCH(QString, separator);
    QFETCH(int, row);
    QFETCH(QString, document);
    QFETCH(QString, shownText);

    TFieldFixture f;
    // The separator is set before the field is built and holds for this row's checks.
    TDecimalSeparatorScope scope(separator.at(0));
    TIsyFld& fld = f.Row(row);
    fld.SetDocVal(document);
    QCOMPARE(shown(fld), shownText);
    QCOMPARE(fld.GetDocVal(), document);
}

void TestIsyFld::changesBeforeAndAfterSetVal()
{
    TFieldFixture f;
    TIsyFld& fld = f.Row(35);
    int asked = 0;
    bool allow = false;
    // Counts each question and allows the change only for this field and only once allow is set.
    f.flds->fOnFldChange = [&](TIsyFld* changed) {
        ++asked;
        return changed == &fld && allow;
    };

    // Before the first SetVal a change simply counts.
    QTest::keyClicks(fld.aedFld, QStringLiteral("x"));
    QVERIFY(fld.bChange);
    QVERIFY(f.flds->bFldChanged);
    QCOMPARE(asked, 0);

    // After it the editor is asked.
    f.flds->SetFldChanged(false);
    // With the catalogue flag cleared just above, SetVal marks the point from which each keystroke
    // asks fOnFldChange.
    fld.SetVal(QStringLiteral("a"));
    QTest::keyClicks(fld.aedFld, QStringLiteral("b"));
    QCOMPARE(asked, 1);
    // Refused: neither flag is set, yet the typed b stays in the edit, as the final "abc" shows.
    QVERIFY(!fld.bChange);
    QVERIFY(!f.flds->bFldChanged);
    allow = true;
    // Now allowed: the third keystroke is the second question, and both flags are set.
    QTest::keyClicks(fld.aedFld, QStringLiteral("c"));
    QCOMPARE(asked, 2);
    QVERIFY(fld.bChange);
    QVERIFY(f.flds->bFldChanged);
    QCOMPARE(fld.GetVal(), QStringLiteral("abc"));
}

void TestIsyFld::leavingAnEditCleansIt_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<QString>("note"); // in the status bar; empty: nothing said

    // With a point separator a typed comma becomes a point: 1,25 becomes 1.25.
    QTest::newRow("comma typed, point works") << "." << 79 << "1,25"
                                              << "1.25" << "";
    // Every comma and point becomes the separator, and no grouping is recognised: 1.000,5 becomes
    // 1.000.5.
    QTest::newRow("both marks become points") << "." << 79 << "1.000,5"
                                              << "1.000.5" << "";
    QTest::newRow("point typed, comma works") << "," << 79 << "1.25"
                                              << "1,25" << "";
    QTest::newRow("vacuum pressure stays negative") << "." << 60 << "-12"
                                                    << "-12" << "";
    // An integer keeps its leading number, and the status note quotes the removed text after the
    // field label: "3 bar" becomes 3.
    QTest::newRow("whole number drops the rest") << "." << 60 << "3 bar"
                                                 << "3" << "Nenndruck: 'bar' ist keine Zahl und wurde entfernt";
    // Letters alone leave the decimal empty, and the whole typed text is named in the note.
    QTest::newRow("letters in a depth") << "." << 79 << "abc"
                                        << "" << "Schachttiefe: 'abc' ist keine Zahl und wurde entfernt";
    // A string field is not cleaned, commas and all.
    QTest::newRow("text as typed") << "." << 35 << "a,b"
                                   << "a,b" << "";
}

void TestIsyFld::leavingAnEditCleansIt()
{
    QFETCH(QString, separator);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QFETCH(QString, note);

    TFieldFixture f;
    TDecimalSeparatorScope scope(separator.at(0));
    TIsyFld& fld = f.Row(row);
    // A second field, used only to move focus away.
    TIsyFld& other = f.Row(22);
    QString reported;
    // fOnExit reports the field name and the text for this field only.
    f.flds->fOnExit = [&](TIsyFld* left, const QString& name, const QString& text) {
        if (left == &fld)
            reported = name + QLatin1Char('=') + text;
    };
    QString status;
    f.flds->fOnStatus = [&status](const QString& note) { status = note; };
    f.window->show();
    // Focus moves only within an active window, so the test waits for activation before setting
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    fld.aedFld->setFocus();
    QTest::keyClicks(fld.aedFld, typed);
    other.aedFld->setFocus(); // leaves the field
    // QTRY_COMPARE gives the focus-out handling time to run before the cleaned text is checked.
    QTRY_COMPARE(fld.aedFld->text(), cleaned);
    // The exit report carries the text as typed, not the cleaned one.
    QCOMPARE(reported, fld.sFld + QLatin1Char('=') + typed);
    // What the cleaning took out is said in the status bar.
    QCOMPARE(status, note);
}

void TestIsyFld::booleanClicksAndDelete()
{
    TFieldFixture f;
    TIsyFld& optional = f.Row(80);
    // The settings box of row 6 is named after this panel, so the rename comes before Row(6).
    f.pnlPar->setObjectName(QStringLiteral("pnlPA78"));
    TIsyFld& mandatory = f.Row(6); // Stammdaten/Bautechnik
    // Both boxes start in the not-given state.
    optional.SetVal(QString());
    mandatory.SetVal(QString());

    // not given -> 1 -> 0 -> 1: a click never brings "not given" back.
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        // Three clicks from not given give 1, 0, 1.
        QTest::mouseClick(optional.acbFld, Qt::LeftButton);
        seen << optional.GetVal();
    }
    QCOMPARE(seen, (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));
    QVERIFY(optional.bChange);

    // Delete takes an optional value away, not a mandatory one.
    QTest::keyClick(optional.acbFld, Qt::Key_Delete);
    QCOMPARE(optional.GetVal(), QString());
    // The mandatory box goes to 1 on a click, and Delete leaves it there.
    QTest::mouseClick(mandatory.acbFld, Qt::LeftButton);
    QCOMPARE(mandatory.GetVal(), QStringLiteral("1"));
    QTest::keyClick(mandatory.acbFld, Qt::Key_Delete);
    QCOMPARE(mandatory.GetVal(), QStringLiteral("1"));

    // A kept non-boolean text goes once the user chooses.
    optional.SetVal(QStringLiteral("vielleicht"));
    QCOMPARE(optional.GetVal(), QStringLiteral("vielleicht"));
    // A click replaces kept text that is no boolean with 1, as it does from not given.
    QTest::mouseClick(optional.acbFld, Qt::LeftButton);
    QCOMPARE(optional.GetVal(), QStringLiteral("1"));
}

void TestIsyFld::notGivenLooksApart()
{
    TFieldFixture f;
    TIsyFld& fld = f.Row(80);
    f.window->show();
    // Each state is set on the live box and rendered to an image; the three must all differ, so
    // the partial state has a look of its own.
    const auto look = [&fld](Qt::CheckState state) {
        fld.acbFld->setCheckState(state);
        return fld.acbFld->grab().toImage();
    };
    const QImage notGiven = look(Qt::PartiallyChecked);
    const QImage ticked = look(Qt::Checked);
    const QImage unticked = look(Qt::Unchecked);
    QVERIFY(notGiven != ticked);
    QVERIFY(notGiven != unticked);
    QVERIFY(ticked != unticked);
    // The screenshots go to a temporary directory that is removed with it; saving must succeed for
    // each of the three.
    QTemporaryDir dir;
    for (const auto& [name, image] : {std::pair{"nicht-angegeben", notGiven}, {"ja", ticked}, {"nein", unticked}})
        QVERIFY(SaveScreenshot(image, QStringLiteral("bool-%1.png").arg(QLatin1String(name)), dir.path()));
}

void TestIsyFld::closeUpTellsTheEditor()
{
    // Built with panel id A714, so names and captions carry A714.
    TFieldFixture f(QStringLiteral("A714"));
    TIsyFld& objektart = f.Row(21);
    TIsyFld& status = f.Row(25);
    int kind = -2;
    QStringList chosen;
    f.flds->fOnSetObjektart = [&](int value) { kind = value; };
    f.flds->fOnCBChange = [&](TIsyFld*, const QString& name, const QString& value) {
        chosen << name + QLatin1Char('=') + value;
    };

    objektart.SetVal(QStringLiteral("2"));
    // Closing up the Objektart drop-down passes its code as a number to fOnSetObjektart and also
    // reports it through fOnCBChange.
    objektart.GoCloseUp();
    QCOMPARE(kind, 2);
    // With nothing selected, the reported value is empty: "Status=".
    status.addFld->setCurrentIndex(-1);
    status.GoCloseUp();
    QCOMPARE(chosen, (QStringList{QStringLiteral("Objektart=2"), QStringLiteral("Status=")}));

    // A handler that fails does not take the field with it.
    f.flds->fOnCBChange = [](TIsyFld*, const QString&, const QString&) {
        throw std::runtime_error("kaputt");
    };
    // The throw from the handler must not leave GoCloseUp; the test goes on, and the field keeps
    // the "0" set before.
    status.SetVal(QStringLiteral("0"));
    status.GoCloseUp();
    QCOMPARE(status.GetVal(), QStringLiteral("0"));
}

void TestIsyFld::planButton()
{
    TFieldFixture f(QStringLiteral("A714"));
    TIsyFld& fld = f.Row(20); // Objektbezeichnung
    QVERIFY(fld.aBtn);
    QCOMPARE(fld.aBtn->objectName(), QStringLiteral("btnGraph_pnlA714_Objektbezeichnung"));
    // right() is x + width − 1, so right() + 3 puts the 20-by-20 button 2 pixels past the input's
    // end, the same gap as in inputsFollowThePanelWidth.
    QCOMPARE(fld.aBtn->geometry(), QRect(fld.InputControl()->geometry().right() + 3, 28, 20, 20)); // right of the input
    QString clicked;
    // The handler checks that it is handed this field and its button.
    f.flds->fOnFldBtnClick = [&](TIsyFld* field, QWidget* button, const QString& name) {
        QCOMPARE(field, &fld);
        QCOMPARE(button, fld.aBtn.data());
        clicked = name;
    };
    QTest::mouseClick(fld.aBtn, Qt::LeftButton);
    QCOMPARE(clicked, QStringLiteral("Objektbezeichnung"));
    // A click on the plan button counts as a change for the field and the catalogue.
    QVERIFY(fld.bChange);
    QVERIFY(f.flds->bFldChanged);
}

void TestIsyFld::selectShowsHelp()
{
    TFieldFixture f;
    TIsyFld& fld = f.Row(79);
    TIsyFldHelp help;
    f.flds->fOnShowHelp = [&](const TIsyFldHelp& shownHelp) { help = shownHelp; };
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    fld.aedFld->setFocus();
    // Focusing the edit fills the help through fOnShowHelp; QTRY_COMPARE waits for the focus
    // event. The length reads as length.decimals (5.2 for row 79), and the panel is the fixture's
    // caption.
    QTRY_COMPARE(help.sLabel, QStringLiteral("Schachttiefe"));
    QCOMPARE(help.sPanel, QStringLiteral("Caption A724"));
    QCOMPARE(help.sType, QStringLiteral("Decimal"));
    QCOMPARE(help.sLength, QStringLiteral("5.2"));
    QCOMPARE(help.sUnit, QStringLiteral("m"));
    QCOMPARE(help.sBem, QStringLiteral("Schachttiefe aus Vermessung"));
    QVERIFY(help.sSchema.isEmpty());
}

void TestIsyFld::drawItemAlternatesRows()
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("a")));
    model.appendRow(new QStandardItem(QStringLiteral("b")));
    QImage image(40, 40, QImage::Format_RGB32);
    // The red fill shows whether the drawing covers its rows: pixels near the right edge must no
    // longer be red afterwards.
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 40, 20);
        // A static function, so it draws with no field built.
        TIsyFld::ComboBoxDrawItem(&painter, option, model.index(0, 0));
        option.rect = QRect(0, 20, 40, 20);
        TIsyFld::ComboBoxDrawItem(&painter, option, model.index(1, 0));
    }
    // Row 0 is white and row 1 is light grey (239, 239, 239), so the background alternates by row
    // index.
    QCOMPARE(QColor(image.pixel(38, 2)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(38, 22)), QColor(239, 239, 239));
}

void TestIsyFld::fixedListDrawsItsOwnRows()
{
    TFieldFixture f;
    TIsyFld& fixed = f.Row(78);
    TIsyFld& editable = f.Row(46);
    f.window->show();
    // The popups need an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QAbstractItemDelegate* fixedBefore = fixed.addFld->view()->itemDelegate();
    const QAbstractItemDelegate* editableBefore = editable.addFld->view()->itemDelegate();
    // Opening the popup once gives a fixed list a new delegate; an editable drop-down keeps its
    // own.
    fixed.addFld->showPopup();
    fixed.addFld->hidePopup();
    editable.addFld->showPopup();
    editable.addFld->hidePopup();
    QVERIFY(fixed.addFld->view()->itemDelegate() != fixedBefore);
    QCOMPARE(editable.addFld->view()->itemDelegate(), editableBefore);
}

QTEST_MAIN(TestIsyFld)
#include "tst_isy_fld.moc"

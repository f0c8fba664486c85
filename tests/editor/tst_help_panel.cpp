/*
 * Tests the field-help panel TfraHelp in three ways. The first fills its labels directly through
 * both ShowHelp overloads. The second moves it between a dock widget and a floating host window
 * through THelpPlacement, with the chosen mode kept in the ini file. The third follows keyboard
 * focus across fields of a loaded sample document in the full main window. Each placement block
 * builds a fresh THelpPlacement over the same panel, so the next block reads back what the
 * previous one stored, as a new program start would.
 */
#include "common/screenshot.h"
#include "editor/help_panel.h"
#include "editor/main_fixture.h"
#include "editor/meta_frame.h"
#include "editor/placeholder_frames.h"
#include "frame/ini_file.h"
#include "model/ui/isy_fld.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {

// What the panel shows, in the order of its labels.
QStringList shown(const TfraHelp* help)
{
    // The tests index into this order, e.g. mid(1, 4) picks Feldname through Einheit.
    return {help->lblPanel->text(),   help->lblFeldname->text(), help->lblFeldtyp->text(), help->lblFeldlaenge->text(),
            help->lblEinheit->text(), help->lblRefListe->text(), help->lblBemerkung->text()};
}

// The control receives the focus as a click or the Tab key gives it.
void focus(QWidget* control)
{
    // Sent straight to the control with sendEvent, so the panel's focus handling runs at once even
    // when the window is not active.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(control, &in);
}

} // namespace

class TestHelpPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showHelp_data();
    void showHelp();
    void placementRemembered();
    void followsTheFocusedField_data();
    void followsTheFocusedField();
};

void TestHelpPanel::showHelp_data()
{
    QTest::addColumn<TIsyFldHelp>("first");
    QTest::addColumn<TIsyFldHelp>("second");
    QTest::addColumn<QStringList>("expected");
    // As the expected list shows, the sixth value ends up in lblBemerkung and the eighth in
    // lblRefListe; the seventh is empty in both rows and appears in no label.
    TIsyFldHelp full{QStringLiteral("A724 Schacht"), QStringLiteral("Schachttiefe"), QStringLiteral("Decimal"),
                     QStringLiteral("5.2"), QStringLiteral("m"), QStringLiteral("Schachttiefe aus Vermessung"),
                     QString(), QStringLiteral("G301")};
    TIsyFldHelp bare{QStringLiteral("A714"), QStringLiteral("Kommentar"), QStringLiteral("Token"), QStringLiteral("0"),
                     QString(), QStringLiteral("Freitext"), QString(), QString()};
    // Starting from a default TIsyFldHelp checks that a full record replaces the initial
    // placeholder texts.
    QTest::newRow("every text") << TIsyFldHelp() << full
                                << QStringList{"A724 Schacht", "Schachttiefe", "Decimal", "5.2", "m",
                                               "G301", "Schachttiefe aus Vermessung"};
    // The second record has no unit and no reference list; the empty strings expected for them
    // prove ShowHelp clears those labels instead of keeping the previous field's values.
    QTest::newRow("no unit and list after a field with both")
        << full << bare << QStringList{"A714", "Kommentar", "Token", "0", "", "", "Freitext"};
}

void TestHelpPanel::showHelp()
{
    QFETCH(TIsyFldHelp, first);
    QFETCH(TIsyFldHelp, second);
    QFETCH(QStringList, expected);
    TfraHelp help;
    QCOMPARE(help.lblFeldname->text(), QStringLiteral("???"));
    help.ShowHelp(first);
    help.ShowHelp(second);
    QCOMPARE(shown(&help), expected);
    // The name of the control and the schema are taken, not shown.
    QCOMPARE(help.ShowHelp(QStringLiteral("T"), QStringLiteral("edX"), QStringLiteral("R"), QStringLiteral("B"),
                           QStringLiteral("E"), QStringLiteral("3"), QStringLiteral("String"), QStringLiteral("F"),
                           QStringLiteral("xsd")),
             false);
    // Traced from the arguments: the first goes to the panel, the eighth to Feldname, the seventh
    // to Feldtyp, the sixth to Feldlaenge, the fifth to Einheit, the third to RefListe and the
    // fourth to Bemerkung.
    QCOMPARE(shown(&help), (QStringList{"T", "F", "String", "3", "E", "R", "B"}));
}

void TestHelpPanel::placementRemembered()
{
    // Provides Env and its ini file, which the placement reads and writes.
    TTestEnvironment env;
    env.CreateEnv();
    QWidget main;
    auto* dock = new QWidget(&main);
    TfrmFloatHost floating(QStringLiteral("frmHelferlein"), QStringLiteral("Hilfe"), &main);
    // Created without a parent; each placement reparents it into dock or floating, and the test
    // deletes it itself at the end.
    auto* help = new TfraHelp;
    main.show();
    {
        // Apply(false) is multi-window mode; with no mode stored yet the panel starts docked.
        THelpPlacement place(help, dock, &floating);
        place.Apply(false);
        QCOMPARE(place.Shown(), hmDocked);
        QCOMPARE(help->parentWidget(), dock);
        QVERIFY(!floating.isVisible());
        // The float button toggles: here from docked to floating, in the third block from floating
        // back to docked.
        help->btnFloat->click();
        QCOMPARE(place.Shown(), hmFloating);
        QCOMPARE(help->parentWidget(), &floating);
        QVERIFY(floating.isVisible());
        QVERIFY(!dock->isVisible());
    }
    // Once the first placement is gone, the ini holds the floating mode under section
    // Eingabehilfe, key Modus, which the next block reads back.
    QCOMPARE(Env->fIniFile->ReadString(QStringLiteral("Eingabehilfe"), QStringLiteral("Modus"), {}),
             QStringLiteral("schwebend"));
    {
        // The next start: floating again; its window's own close button closes the aid.
        THelpPlacement place(help, dock, &floating);
        place.Apply(false);
        QCOMPARE(place.Shown(), hmFloating);
        floating.close();
        QCOMPARE(place.Mode(), hmClosed);
        QVERIFY(!floating.isVisible());
        QVERIFY(!dock->isVisible());
    }
    QCOMPARE(ReadHelpMode(Env->fIniFile.get()), hmClosed);
    {
        // Closed at the start; reopened where it was last: floating. Docked again, closed by
        // its button, reopened docked.
        THelpPlacement place(help, dock, &floating);
        // With the closed mode stored, Apply leaves the panel hidden; Reopen restores the last
        // visible placement.
        place.Apply(false);
        QCOMPARE(place.Shown(), hmClosed);
        place.Reopen();
        QCOMPARE(place.Shown(), hmFloating);
        help->btnFloat->click();
        QCOMPARE(place.Shown(), hmDocked);
        help->btnClose->click();
        QCOMPARE(place.Shown(), hmClosed);
        place.Reopen();
        QCOMPARE(place.Shown(), hmDocked);
        QVERIFY(dock->isVisible());
        // Single-window mode has no panel to dock into: the aid floats, without the dock button.
        place.Apply(true);
        QCOMPARE(place.Shown(), hmFloating);
        // Shown reports where the panel actually is, Mode what the user chose; single-window mode
        // changes only the first.
        QCOMPARE(place.Mode(), hmDocked);
        QVERIFY(help->btnFloat->isHidden());
        // The program hiding the window is no closing by the user.
        floating.hide();
        QCOMPARE(place.Mode(), hmDocked);
    }
    // What is stored is Mode, not Shown: docked, although the panel was floating when the block
    // ended.
    QCOMPARE(ReadHelpMode(Env->fIniFile.get()), hmDocked);
    delete help;
}

void TestHelpPanel::followsTheFocusedField_data()
{
    QTest::addColumn<bool>("singleWindow");
    QTest::newRow("docked") << false;
    QTest::newRow("floating window") << true;
}

void TestHelpPanel::followsTheFocusedField()
{
    QFETCH(bool, singleWindow);
    if (TTestEnvironment::SampleFile().isEmpty())
        QSKIP("Die ISYBAU-Beispieldaten (../shared) fehlen.");
    // The ini snippet switches the fixture into single-window mode, where the panel lives in its
    // own window instead of the main form.
    TMainFixture f(singleWindow ? QByteArray("[Main]\nSnglWindows=1\n") : QByteArray());
    f.WithCatalogue();
    f.OpenBytes(ReadAll(TTestEnvironment::SampleFile()), QStringLiteral("muster"));
    // fraHelp is declared as a more general type, so it is cast; a null result fails the test.
    auto* help = qobject_cast<TfraHelp*>(f.frm->fraHelp);
    QVERIFY(help);
    QCOMPARE(help->window() == f.frm.get(), !singleWindow);
    QVERIFY(help->isVisible());

    // A manhole in the editor; fields of several kinds get the focus in turn.
    f.frm->fraXML->SeekNode(QStringLiteral("119001"), 2);
    // The object page must hold manhole 119001 before its fields can take focus.
    QCOMPARE(f.frm->fraATA->sActNr, QStringLiteral("119001"));
    const struct
    {
        const char* parent;
        const char* name;
        QStringList expected; // Feldname, Feldtyp, Feldlänge, Einheit
    } fields[] = {
        {"AbwassertechnischeAnlage", "Objektbezeichnung", {"Objektbezeichnung", "String", "30", ""}},
        {"Schacht", "Schachttiefe", {"Schachttiefe", "Decimal", "5.2", "m"}},
        {"AbwassertechnischeAnlage", "Status", {"Status", "Integer", "1", ""}},
        {"Schacht", "Einstieghilfe", {"Einstieghilfe", "Boolean", "1", ""}},
    };
    for (const auto& field : fields) {
        TIsyFld* fld = f.frm->IsyFlds->GetField(QLatin1String(field.parent), QLatin1String(field.name));
        QVERIFY2(fld && fld->HasControl(), field.name);
        focus(fld->InputControl());
        // The expected columns are compared against mid(1, 4), Feldname to Einheit; Bemerkung and
        // the panel label are only checked for being filled.
        QCOMPARE(shown(help).mid(1, 4), field.expected);
        QVERIFY2(!help->lblBemerkung->text().isEmpty(), field.name);
        QVERIFY(help->lblPanel->text() != QStringLiteral("???"));
    }
    // After the loop the panel still shows the last field, Einstieghilfe, so its remark is
    // compared in full.
    QCOMPARE(help->lblBemerkung->text(), QStringLiteral("Existenz Einstieghilfe (1=JA / 0=Nein)"));

    // A field of the header frames.
    QWidget* aktenzeichen = f.frm->fraMeta->Input(u"Aktenzeichen");
    // Header fields are reached through fraMeta->Input rather than IsyFlds, so this checks that
    // the panel also follows controls outside the object page.
    QVERIFY(aktenzeichen);
    focus(aktenzeichen);
    QCOMPARE(help->lblFeldname->text(), QStringLiteral("Aktenzeichen"));

    // The file name depends on the mode, so both data rows keep their own image under the
    // environment's root.
    SaveScreenshot(help->window(),
                   singleWindow ? QStringLiteral("help_panel_floating.png")
                                : QStringLiteral("help_panel_docked.png"),
                   f.env.Root());
}

QTEST_MAIN(TestHelpPanel)
#include "tst_help_panel.moc"

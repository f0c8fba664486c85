/*
 * Drives the coordinate import windows through a fresh fixture per test, which holds the main
 * coordinate form, the project, the parameters, the ini file and the recorded messages. Each test
 * loads or writes a file, sets columns or options in the window, runs the import, then checks the
 * project's point list, the grid model, the stored settings and the messages. Answers to questions
 * are queued before the call that asks them. Both the fixed-column text window and the file-format
 * window (CSV, LandXML, ISYBAU) are covered.
 */
#include "imports/ui/koord_import_window.h"
#include "project/ui/koord_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest>

#include <memory>

// The coordinate import windows driven as the user drives them: a file shown, the columns
// set, "Importieren"; what reaches the project's list and what the user is told.
class TestKoordImportWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TKoordFixture> fx;

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<TKoordFixture>();
        // Code 10 marks a manhole cover; csvImport relies on this, since its S1 carries code 10
        // and is expected with IstDeckel set.
        fx->para->sSchachtDeckelCodes = QStringLiteral("10");
    }
    void cleanup() { fx.reset(); }

    void fixedColumns()
    {
        // Importing before any file is loaded only warns and imports nothing.
        TfrmKoordImport* w = fx->frm->TextImport();
        w->ImportKoordFile();
        QCOMPARE(fx->env.Messages().Messages().last().sText,
                 QStringLiteral("Es wurde keine Koordinatendatei geladen"));

        QVERIFY(w->LoadKoordFile(QStringLiteral(DRENOVA_TEST_DATA "/koord/demo.kor")));
        QVERIFY(w->lblTabs->isHidden());
        QVERIFY(w->mKoord->toPlainText().contains(QStringLiteral("Gärten")));
        // The demo layout differs from the stored one, so ChkColChange reports a change until the
        // import stores it.
        w->SetCols(KoordColDemo());
        QVERIFY(w->ChkColChange());
        // The project is marked saved first, so the check below proves that the import itself
        // clears bSaved.
        fx->projekt->SetSaved(true);
        fx->env.Messages().ClearMessages();
        w->ImportKoordFile();
        QCOMPARE(fx->Numbers(), QStringList({"S1", "S2", "S6"}));
        QVERIFY(!w->ChkColChange()); // the changed layout was stored with the import
        QCOMPARE(fx->para->uKoordCol, KoordColDemo());
        QVERIFY(!fx->projekt->bSaved);
        QCOMPARE(fx->frm->Model()->rowCount(), 4); // the coordinate window shows them
        QCOMPARE(fx->env.Messages().Messages().size(), 1);
        const auto& m = fx->env.Messages().Messages().first();
        QCOMPARE(m.typ, mtWarnung);
        QVERIFY(m.sText.startsWith(
            QStringLiteral("Das Einlesen ist beendet. Es wurden 3 Koordinaten eingefügt, 0 wurden "
                           "geändert. Es sind 5 Fehler aufgetreten!")));
        // Errors are listed per file line with the reason, for example a non-numeric easting.
        QVERIFY(m.sText.contains(QStringLiteral("Zeile 3: Rechtswert '35704x0.1' ist keine Zahl")));
        // The log line carries the counts of inserted, changed and failed lines: 3, 0 and 5 here.
        QVERIFY(!fx->env.LogLines().filter(QStringLiteral("ImportKoordFile 3 0 5")).isEmpty());

        // The same file again: nothing is overwritten unless the box is ticked.
        QVERIFY(!w->chbOverWriteKoord->isChecked());
        // A marker value shows whether the second run overwrites S1: unticked it stays 1.0, ticked
        // it is back to the file's 3456789.12 and all three points count as changed.
        fx->projekt->arrKoord[0].dX = 1.0;
        fx->env.Messages().ClearMessages();
        w->ImportKoordFile();
        QCOMPARE(fx->projekt->arrKoord.at(0).dX, 1.0);
        QVERIFY(fx->env.Messages().Messages().first().sText.contains(
            QStringLiteral("Zeile 1: Punkt S1 ist bereits vorhanden und wurde nicht überschrieben")));
        w->chbOverWriteKoord->setChecked(true);
        fx->env.Messages().ClearMessages();
        w->ImportKoordFile();
        QCOMPARE(fx->projekt->arrKoord.at(0).dX, 3456789.12);
        QVERIFY(fx->env.Messages().Messages().first().sText.contains(
            QStringLiteral("0 Koordinaten eingefügt, 3 wurden geändert")));
    }

    void closingAsksForChangedColumns()
    {
        TfrmKoordImport* w = fx->frm->TextImport();
        w->show();
        // Changing a column start marks the layout as changed, so closing asks whether to store
        // it.
        w->seFirst[3]->setValue(12); // easting from 12
        // "Nein" leaves the parameters at the default easting start, and the next show reloads
        // that stored value into the spin box.
        fx->env.Messages().QueueAnswer(mrNo);
        w->close();
        QCOMPARE(fx->env.Messages().Messages().last().sText,
                 QStringLiteral(
                     "Die Spaltenzuordnung wurde verändert. Soll diese Einstellung gespeichert werden?"));
        QCOMPARE(fx->para->uKoordCol.iX1, TKoordCol().iX1);
        w->show(); // shows the stored layout again
        QCOMPARE(w->seFirst[3]->value(), TKoordCol().iX1);
        w->seFirst[3]->setValue(12);
        fx->env.Messages().QueueAnswer(mrYes);
        w->close();
        QCOMPARE(fx->para->uKoordCol.iX1, 12);
    }

    void csvFieldNumbersStayUnique()
    {
        TfrmKoordDateiImport* w = fx->frm->DateiImport(kfCSV);
        QVERIFY(w);
        w->show();
        QCOMPARE(w->seFields.size(), 12);
        QCOMPARE(w->seFields.at(1)->value(), 2); // X
        QCOMPARE(w->seFields.at(2)->value(), 3); // Y
        // Giving X the number Y held (3) moves Y to X's old number (2), so no two fields share a
        // number.
        w->seFields.at(1)->setValue(3);
        QCOMPARE(w->seFields.at(2)->value(), 2);
        // An emptied separator falls back to ";", and the text "TAB" stands for a tab character.
        w->edCSVSep->setEditText(QString());
        QCOMPARE(w->edCSVSep->currentText(), QStringLiteral(";"));
        w->edCSVSep->setEditText(QStringLiteral("TAB"));
        QCOMPARE(w->Options().uCSV.cSep, QLatin1Char('\t'));
        // Closing writes the field numbers and the separator text to the ini section "CSV".
        w->close(); // stores the assignment
        QCOMPARE(Env->fIniFile->ReadInteger(QStringLiteral("CSV"), QStringLiteral("X1"), 0), 3);
        QCOMPARE(Env->fIniFile->ReadString(QStringLiteral("CSV"), QStringLiteral("CSVSep"), QString()),
                 QStringLiteral("TAB"));
    }

    void csvImport()
    {
        TfrmKoordDateiImport* w = fx->frm->DateiImport(kfCSV);
        const QString file = fx->env.Root() + QStringLiteral("/punkte.csv");
        QVERIFY(
            WriteAll(file, "Nr;X;Y;Z;Code\r\nS1;3456789.12;5678901.23;100.5;10\r\nS2 3456789 5678901\r\n"));
        w->show();
        // The header line is skipped; the third line has no ';' and is reported in the test memo,
        // so only one row is numbered and only S1 is imported, with a warning.
        w->chbIgnore1->setChecked(true);
        QVERIFY(w->ReadFile(file));
        QCOMPARE(w->fPreview->NumberedRows(), 1);
        QVERIFY(w->mTest->toPlainText().contains(QStringLiteral("Zeile 3: kein Trennzeichen ';'")));
        w->ImportFile();
        QCOMPARE(fx->Numbers(), QStringList({"S1"}));
        const TKoord& s1 = fx->projekt->arrKoord.first();
        QCOMPARE(s1.dX, 3456789.12);
        QCOMPARE(s1.dZ, 100.5);
        QVERIFY(s1.IstDeckel);
        QCOMPARE(fx->env.Messages().Messages().last().typ, mtWarnung);
    }

    void deleteExistingKeepsTheListWhenTheFileIsGone()
    {
        fx->projekt->arrKoord = {TKoordFixture::Point(QStringLiteral("ALT"))};
        TfrmKoordDateiImport* w = fx->frm->DateiImport(kfLandXML);
        // With "delete existing" ticked but a file that cannot be read, the old point stays and an
        // error is shown, so the list is not cleared before the read succeeds.
        w->chbDeleteExist->setChecked(true);
        w->sFile = fx->env.Root() + QStringLiteral("/weg.xml");
        w->ImportFile();
        QCOMPARE(fx->Numbers(), QStringList({"ALT"}));
        QCOMPARE(fx->env.Messages().Messages().last().typ, mtFehler);
    }

    void gridEditsBeforeTheImport_data()
    {
        QTest::addColumn<QString>("typedX"); // into the row of a point the grid holds
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("x");
        // A valid value is stored and shown again with three decimals, then the file's S1 is
        // appended.
        QTest::newRow("typed into the grid: kept, then the file's point added")
            << QStringLiteral("3456700.5") << QStringList({"ALT", "S1"}) << QStringLiteral("3456700.500");
        // A value that is not a number makes the grid save fail, so the import stops and the cell
        // keeps the typed text.
        QTest::newRow("a grid that cannot be saved: nothing imported, the grid untouched")
            << QStringLiteral("35x") << QStringList({"ALT"}) << QStringLiteral("35x");
    }
    void gridEditsBeforeTheImport()
    {
        QFETCH(QString, typedX);
        QFETCH(QStringList, numbers);
        QFETCH(QString, x);
        fx->projekt->arrKoord = {TKoordFixture::Point(QStringLiteral("ALT"))};
        // The value typed into the grid is still pending when the import starts; the import first
        // saves the grid.
        fx->frm->LoadKoordToGrid();
        QVERIFY(fx->frm->Model()->SetCellText(0, kcX, typedX));
        TfrmKoordDateiImport* w = fx->frm->DateiImport(kfCSV);
        const QString file = fx->env.Root() + QStringLiteral("/punkte.csv");
        QVERIFY(WriteAll(file, "S1;3456789.12;5678901.23;100.5;10\r\n"));
        QVERIFY(w->ReadFile(file));
        w->ImportFile();
        QCOMPARE(this->fx->Numbers(), numbers);
        QCOMPARE(fx->frm->Model()->CellText(0, kcX), x);
    }

    void isybauPoints()
    {
        const QString file = TTestEnvironment::SampleFile();
        if (file.isEmpty() || !QFile::exists(file))
            QSKIP("the shared ISYBAU samples are not there");
        fx->projekt->arrKoord = {TKoordFixture::Point(QStringLiteral("ALT"))};
        TfrmKoordDateiImport* w = fx->frm->DateiImport(kfISYBAU);
        QCOMPARE(w->windowTitle(), QStringLiteral("Koordinaten importieren"));
        QVERIFY(w->ReadFile(file));
        QCOMPARE(w->fPreview->NumberedRows(), 312);
        QVERIFY(w->mTest->toPlainText().contains(QStringLiteral("Geometrie-Punkte : 312")));
        QVERIFY(w->mTest->toPlainText().contains(QStringLiteral("Schächte : ")));
        // With "delete existing" ticked, the 312 sample points replace the old one, and a clean
        // run ends with an information message.
        w->chbDeleteExist->setChecked(true);
        w->ImportFile();
        QCOMPARE(fx->projekt->arrKoord.size(), 312);
        QVERIFY(!fx->Numbers().contains(QStringLiteral("ALT")));
        QVERIFY(fx->Numbers().contains(QStringLiteral("119001.DMP")));
        QCOMPARE(fx->env.Messages().Messages().last().typ, mtInformation);
        QVERIFY(fx->env.Messages().Messages().last().sText.contains(QStringLiteral("erfolgreich")));
    }
};

QTEST_MAIN(TestKoordImportWindow)
#include "tst_koord_import_window.moc"

/*
 * Runs the QGIS CSV import window against a real editor fixture: manhole and pipe pages are loaded
 * with files and imported by their buttons, and the single closing message and the protocol are
 * checked. A pipe file then links to the manholes imported just before, and the tree, name lists
 * and saved flag must show the new objects. Column numbers and separators are read from and
 * written back to the ini file, and an import without a loaded file reports that.
 */
#include "common/screenshot.h"
#include "editor/main_fixture.h"
#include "frame/ini_file.h"
#include "graphics/ui/plan_view.h"
#include "imports/ui/qgis_import_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

// The window on the real editor: files loaded into the pages, the import buttons, the
// closing message, the tree and the name lists after a run, the column assignment in the ini
// file.
class TestQGisImportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importIntoTheEditor();
    void columnsRememberedInTheIni();
    void emptyViewIsToldSo();
};

void TestQGisImportWindow::importIntoTheEditor()
{
    if (TTestEnvironment::SampleFile().isEmpty())
        QSKIP("Die ISYBAU-Beispieldaten (../shared) fehlen.");
    TMainFixture f;
    f.WithCatalogue();
    f.OpenBytes(ReadAll(TTestEnvironment::SampleFile()), QStringLiteral("muster"));
    TfrmQGisImport w(f.frm.get());
    // This hook lets the editor refresh its tree and name lists after each run; the checks on
    // slSchacht, slHaltung and SeekNode depend on it.
    w.fAfterImport = [&f] { f.frm->ObjectsImported(); };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Isybau QGIS Import"));

    const QString schachtFile = f.Dir(QStringLiteral("s.csv"));
    WriteAll(schachtFile, "X;Y;Z;FID;Code;Nummer;Objektart;Knotentyp;Bem;Rechtswert;Hochwert;Punkthoehe;Tiefe\n"
                          "1000;2000;95;1;;W1;;;;;;;2.5\n"
                          "1010;2000;94.4;2;;W2;;;;;;;2\n"
                          "1020;2000;94;3;;;;;;;;;2\n");
    TfrmQGisImport::TPage& s = w.Page(qpSchacht);
    QVERIFY(!s.btnImport->isEnabled());
    s.edSep->setCurrentText(QStringLiteral(";"));
    // Setting the path loads the file into the page's view: header and three rows.
    s.edImport->setText(schachtFile);
    QCOMPARE(s.mCSV->toPlainText().split(u'\n').size(), 4);
    // The buttons are checked again only through EnableButtons, which now enables the page's
    // import button since a file is shown.
    w.EnableButtons();
    QVERIFY(s.btnImport->isEnabled());
    f.Messages().ClearMessages();
    s.btnImport->click();
    QStringList texts = f.Texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(QStringLiteral("Das Einlesen ist beendet. Es wurden 2 Schächte eingefügt, 0 wurden "
                                                     "geändert. Es sind 1 Fehler aufgetreten!")),
             qPrintable(texts.first()));
    QVERIFY(texts.first().contains(QStringLiteral("Zeile 4: Die Nummer (Objektbezeichnung) fehlt.")));
    QVERIFY(!texts.first().contains(QStringLiteral("erfolgreich")));
    // The protocol counts 2 inserted, 0 changed and 1 error.
    QVERIFY(w.mProt->toPlainText().contains(QStringLiteral("ImportSchachtFile 2 0 1")));

    // The pipe page, comma separated as QGIS writes it; the new manholes are nodes now.
    const QString haltungFile = f.Dir(QStringLiteral("h.csv"));
    // The WKT line string is quoted because it contains commas; Von and Nach name W1 and W2 from
    // the run above.
    WriteAll(haltungFile, "WKT,FID,Code,Nummer,Objektart,Kantentyp,Bem,X,Y,Z,Mat,DN,Laenge,Gef,Von,Nach,SV,SN\n"
                          "\"LINESTRING (1000 2000,1005 2003,1010 2000)\",1,,WH1,,,,,,,B,,10.5,,W1,W2,92.5,92.4\n");
    w.pcPages->setCurrentIndex(1);
    TfrmQGisImport::TPage& h = w.Page(qpHaltung);
    h.edImport->setText(haltungFile);
    w.EnableButtons();
    f.Messages().ClearMessages();
    h.btnImport->click();
    texts = f.Texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains(QStringLiteral("Alle 1 Zeilen wurden erfolgreich übernommen.")), qPrintable(texts.first()));

    // Tree and name lists know the new objects; the project is unsaved.
    QVERIFY(dmProjekt->slSchacht.contains(QStringLiteral("W1")));
    QVERIFY(dmProjekt->slHaltung.contains(QStringLiteral("WH1")));
    // Selecting the pipe in the tree makes the object frame show it, so the pipe was stored as a
    // document node.
    f.frm->fraXML->SeekNode(QStringLiteral("WH1"), 1);
    QCOMPARE(f.frm->fraATA->sActNr, QStringLiteral("WH1"));
    QVERIFY(!dmProjekt->bSaved);

    // A picture of the window to look at.
    w.pcPages->setCurrentIndex(0);
    SaveScreenshot(&w, QStringLiteral("qgis_import_window.png"), f.env.Root());
    w.close();
}

void TestQGisImportWindow::columnsRememberedInTheIni()
{
    TMainFixture f;
    // These values are written before the window exists, so showing it must read them: line string
    // column 5, separator "TAB", while the object number keeps its default 4.
    Env->fIniFile->WriteInteger(QStringLiteral("CSVHaltung"), QStringLiteral("Linestring"), 5);
    Env->fIniFile->WriteString(QStringLiteral("CSVHaltung"), QStringLiteral("CSVHaltungSep"), QStringLiteral("TAB"));
    {
        TfrmQGisImport w;
        w.show();
        TfrmQGisImport::TPage& h = w.Page(qpHaltung);
        QCOMPARE(h.aSpins.at(qhLinestring)->value(), 5);
        QCOMPARE(h.aSpins.at(qhObjektbez)->value(), 4);
        QCOMPARE(h.edSep->currentText(), QStringLiteral("TAB"));
        QCOMPARE(h.aSpins.at(qhLinestring)->objectName(), QStringLiteral("se_H_Linestring"));
        // "Demospalten laden" brings the defaults back, the separator stays.
        h.btnReset->click();
        QCOMPARE(h.aSpins.at(qhLinestring)->value(), 1);
        QCOMPARE(h.edSep->currentText(), QStringLiteral("TAB"));
        w.Page(qpSchacht).aSpins.at(qsZ)->setValue(0);
        // Closing writes every page's columns back: the reset line string column 1 and the manhole
        // Z column 0.
        w.close();
    }
    QCOMPARE(Env->fIniFile->ReadInteger(QStringLiteral("CSVHaltung"), QStringLiteral("Linestring"), -1), 1);
    QCOMPARE(Env->fIniFile->ReadInteger(QStringLiteral("CSVSchacht"), QStringLiteral("Z"), -1), 0);
}

void TestQGisImportWindow::emptyViewIsToldSo()
{
    TMainFixture f;
    TfrmQGisImport w;
    w.show();
    f.Messages().ClearMessages();
    // Without a loaded file the run only reports it and inserts nothing.
    const TQGisRunResult r = w.ImportFile(qpHaltung);
    QCOMPARE(f.Texts(), QStringList{QStringLiteral("Es wurde keine CSV-Datei geladen")});
    QCOMPARE(r.iInserted, 0);
}

QTEST_MAIN(TestQGisImportWindow)
#include "tst_qgis_import_window.moc"

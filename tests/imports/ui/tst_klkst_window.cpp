// The window "Isybau K-LK-ST Import" on the editor: loading files, import runs, the summary,
// the objects it stores and the file that is saved afterwards.

#include "common/screenshot.h"
#include "editor/main_fixture.h"
#include "editor/meta_frame.h"
#include "imports/ata_text.h"
#include "imports/ui/klkst_import_window.h"
#include "model/ata_structure.h"
#include "model/xml_header.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString data(const QString& name)
{
    return QStringLiteral(DRENOVA_TEST_DATA "/klkst/") + name;
}

} // namespace

class TestKLKSTWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadFile();
    void importKAndLK();
    void secondRunPassesOver();
    void failedRuns_data();
    void failedRuns();
    void cancelStopsTheWalk();
    void importsTheLinesAsRead();
    void refusedByTheChecks();

private:
    // The import page `page` with a file loaded.
    void load(int page, const QString& file);
    QString objectXml(const QString& nummer, int objektart) const;

    std::unique_ptr<TMainFixture> f;
    std::unique_ptr<TfrmKLKSTImport> w;
};

void TestKLKSTWindow::init()
{
    f = std::make_unique<TMainFixture>();
    f->WithCatalogue();
    f->New(u"Netz"_s);
    w = std::make_unique<TfrmKLKSTImport>(f->frm.get());
    f->Messages().ClearMessages();
}

void TestKLKSTWindow::cleanup()
{
    w.reset();
    f.reset();
}

void TestKLKSTWindow::load(int page, const QString& file)
{
    w->edImport[page]->setText(file);
    w->LoadFile(page);
}

QString TestKLKSTWindow::objectXml(const QString& nummer, int objektart) const
{
    return CompactXml(FindATA(FindStammdatenkollektiv(f->xml->Root()), nummer, objektart));
}

void TestKLKSTWindow::loadFile()
{
    QVERIFY(!w->btnImport[0]->isEnabled());
    load(0, data(u"netz.k"_s));
    QVERIFY(w->mView[0]->toPlainText().startsWith(u"K 2001 Kaserne N"_s));
    QVERIFY(w->btnImport[0]->isEnabled());
    QVERIFY(!w->btnImport[1]->isEnabled());
    // A name that is no file: logged, the view keeps its lines.
    load(0, data(u"fehlt.k"_s));
    QVERIFY(w->mProt->toPlainText().contains(u"Import: Datei %1 nicht gefunden!"_s.arg(data(u"fehlt.k"_s))));
    QVERIFY(w->mView[0]->toPlainText().startsWith(u"K 2001"_s));
}

void TestKLKSTWindow::importKAndLK()
{
    load(0, data(u"netz.k"_s));
    load(1, data(u"netz.lk"_s));
    const TKLKSTSummary k = w->ImportPage(0);
    QCOMPARE(k.iCreated, 5);
    QCOMPARE(k.iRefused, 0);
    QCOMPARE(k.slMissing, QStringList{u"Haltung H1002: Schacht 2 S9999 nicht vorhanden"_s});
    QCOMPARE(w->lblSchachtCnt->text(), u"3"_s);
    QCOMPARE(w->lblHaltCnt->text(), u"2"_s);
    QCOMPARE(w->lblSTCnt[0]->text(), u"1"_s);
    QVERIFY(f->Texts().last().startsWith(u"Der Import wurde mit Fehlern abgeschlossen"_s));
    QVERIFY(f->Texts().last().contains(u"Haltung H1002: Schacht 2 S9999 nicht vorhanden"_s));
    // The header is in the administration frame's edits, not yet in the document.
    QCOMPARE(f->frm->fraMeta->Value(u"Liegenschaftsnummer"), u"4711"_s);
    QCOMPARE(f->frm->fraMeta->Value(u"Aktenzeichen"), u"AZ-17/3"_s);

    // The LK file finds the K file's records; its lines get the codes of their points.
    const TKLKSTSummary lk = w->ImportPage(1);
    QCOMPARE(lk.iCreated, 6);
    QCOMPARE(lk.iPassedOver, 5);
    QCOMPARE(lk.slMissing, (QStringList{u"Leitung L2: AP2 FEHLT01 nicht vorhanden"_s}));
    QCOMPARE(f->projekt->slSchacht, (QStringList{u"S1"_s, u"S2"_s, u"S3"_s}));
    QCOMPARE(f->projekt->slAP.size(), 4);
    QCOMPARE(f->projekt->slLeitung, (QStringList{u"L1"_s, u"L2"_s}));

    const QString s1 = objectXml(u"S1"_s, 2);
    QVERIFY2(s1.contains(u"<Schachttiefe>2.50</Schachttiefe>"_s), qPrintable(s1));
    QVERIFY(s1.contains(u"<GeoObjektart>1</GeoObjektart>"_s));
    QVERIFY(s1.contains(u"<Punkthoehe>100.000</Punkthoehe>"_s) || s1.contains(u"<Punkthoehe>100</Punkthoehe>"_s));
    const QString s2 = objectXml(u"S2"_s, 2);
    QVERIFY2(!s2.contains(u"Schachttiefe"_s), qPrintable(s2));
    const QString h1 = objectXml(u"H1001"_s, 1);
    QVERIFY2(h1.contains(u"<DMPLaenge>33.41</DMPLaenge>"_s), qPrintable(h1));
    QVERIFY(!h1.contains(u">DMP<"_s));
    const QString l1 = objectXml(u"L1"_s, 1);
    QVERIFY2(l1.contains(u"<Laenge>5.83</Laenge>"_s), qPrintable(l1));
    QVERIFY(!l1.contains(u"DMPLaenge"_s) && !l1.contains(u"Rohrlaenge"_s));
    QVERIFY(l1.contains(u"<PunktattributAbwasser>SE</PunktattributAbwasser>"_s));
    const QString hr = objectXml(u"H1001HR01"_s, 2);
    QVERIFY2(hr.contains(u"<Punktkennung>AP</Punktkennung>"_s), qPrintable(hr));

    // A picture of the window after the two runs, to look at.
    w->resize(1000, 760);
    SaveScreenshot(w.get(), u"tst_klkst_window.png"_s, f->env.Root());

    // Stored header, saved project: no "-1" anywhere, and the schema finds only the missing nodes.
    f->frm->fraMeta->Post();
    QVERIFY(f->frm->SaveProjekt());
    const QByteArray saved = ReadAll(f->projekt->sXMLFile);
    QVERIFY(!saved.contains(">-1<") && !saved.contains(">-1.0"));
    QVERIFY(saved.contains("<Liegenschaftsnummer>4711</Liegenschaftsnummer>"));
    if (TTestEnvironment::SchemaFile().isEmpty())
        QSKIP("../shared/isybau is not there: no schema check");
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"netz.xml"_s);
    QVERIFY(WriteAll(copy, saved));
    const QStringList errors = XmllintErrors(copy, TTestEnvironment::SchemaFile()).filter(u"error"_s);
    // Exactly the two nodes the summary named as missing.
    QVERIFY2(errors.size() == 2 && errors.at(0).contains(u"'S9999'"_s) && errors.at(1).contains(u"'FEHLT01'"_s),
             qPrintable(errors.join(u'\n')));
}

void TestKLKSTWindow::secondRunPassesOver()
{
    load(0, data(u"netz.k"_s));
    w->ImportPage(0);
    f->Messages().ClearMessages();
    // The same file again with the box unticked: every group is asked about; "Nein" keeps
    // the records and nothing new is created.
    w->chbOverwriteAll->setChecked(false);
    f->Messages().SetFixedQuestionAnswer(mrNo);
    const TKLKSTSummary again = w->ImportPage(0);
    QCOMPARE(again.iCreated, 0);
    QCOMPARE(again.iPassedOver, 5);
    QVERIFY(f->Texts().contains(u"Soll der Schacht S1 überschrieben werden?"_s));
    QVERIFY(f->Texts().contains(u"Soll der Record A überschrieben werden?"_s));
}

void TestKLKSTWindow::failedRuns_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut off") << "KS 1S1\r\nKS 2\r\nKS 3\r\nKH 1H1        S1        S2\r\n"_ba
                             << u"Fehler beim Import: ISYBAU-Datei ist nicht korrekt aufgebaut"_s;
    QTest::newRow("empty file") << QByteArray() << u"Fehler beim Import: Bitte wählen Sie zuerst eine ISYBAU-Datei"_s;
}

void TestKLKSTWindow::failedRuns()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"kaputt.k"_s);
    QVERIFY(WriteAll(file, bytes));
    load(0, file);
    const QByteArray before = f->xml->XMLDoc.toBytes();
    const TKLKSTSummary s = w->ImportPage(0);
    QCOMPARE(s.iCreated, 0);
    QCOMPARE(f->Texts().last(), message);
    QVERIFY(f->xml->XMLDoc.toBytes() == before);
    QVERIFY(f->projekt->slSchacht.isEmpty());
}

void TestKLKSTWindow::cancelStopsTheWalk()
{
    // "Abbrechen" on the second question: what was read before is still transferred.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"doppelt.k"_s);
    QVERIFY(WriteAll(file, "KS 1S1\nKS 2\nKS 3\nKS 1S1\nKS 2\nKS 3\nKS 1S2\nKS 2\nKS 3\nKS 1S2\nKS 2\nKS 3\nKS 1S3\nKS 2\nKS 3\n"));
    load(0, file);
    w->chbOverwriteAll->setChecked(false);
    f->Messages().QueueAnswer(mrYes);
    f->Messages().QueueAnswer(mrCancel);
    const TKLKSTSummary s = w->ImportPage(0);
    QCOMPARE(s.iCreated, 2);
    QCOMPARE(f->projekt->slSchacht, (QStringList{u"S1"_s, u"S2"_s}));
    QCOMPARE(w->lblSchachtCnt->text(), u"4"_s);
    // The lines after the cancel were never read: the run does not end as a success.
    QVERIFY(s.slNotes.contains(u"Einlesen abgebrochen: die Zeilen nach dem Abbruch wurden nicht gelesen"_s));
    QVERIFY(f->Texts().last().startsWith(u"Der Import wurde mit Fehlern abgeschlossen"_s));
}

void TestKLKSTWindow::importsTheLinesAsRead()
{
    // The window imports the file's lines, not the text of its view: a no-break space
    // (Windows-1252 0xA0) stays in the name, as the command line reads it.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"nbsp.k"_s);
    QVERIFY(WriteAll(file, "KS 1S\xA0" "1\r\nKS 2\r\nKS 3\r\n"));
    load(0, file);
    const TKLKSTSummary s = w->ImportPage(0);
    QCOMPARE(s.iCreated, 1);
    QCOMPARE(f->projekt->slSchacht, QStringList{u"S\u00A0" "1"_s});
}

void TestKLKSTWindow::refusedByTheChecks()
{
    // With the checks on, a manhole without depth is refused and named with the reason; the
    // others are stored.
    load(0, data(u"netz.k"_s));
    w->chbNoCheckATA->setChecked(false);
    const TKLKSTSummary s = w->ImportPage(0);
    QVERIFY(s.iRefused >= 1);
    QVERIFY2(std::any_of(s.slRefused.cbegin(), s.slRefused.cend(),
                         [](const QString& l) { return l.startsWith(u"Schacht S3: "_s) && l.contains(u"Schachttiefe"_s); }),
             qPrintable(s.slRefused.join(u'\n')));
    QVERIFY(f->projekt->slSchacht.contains(u"S1"_s));
    QVERIFY(!f->projekt->slSchacht.contains(u"S3"_s));
    QCOMPARE(f->frm->fraXML->GetWorkState(), wsBrowse);
    QVERIFY(f->Texts().last().startsWith(u"Der Import wurde mit Fehlern abgeschlossen"_s));
    QVERIFY(f->Texts().last().contains(u"abgewiesen: Schacht S3"_s));
}

QTEST_MAIN(TestKLKSTWindow)
#include "tst_klkst_window.moc"

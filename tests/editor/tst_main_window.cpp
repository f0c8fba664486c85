/*
 * Tests the main form TfrmMain through TMainFixture, which stands in for dialogs and message
 * boxes. sDialogAnswer is the path a file dialog returns, empty meaning cancelled, and requests
 * records each dialog request. Queued answers reply to questions in order, and Messages and Texts
 * collect what was shown. The hooks in uHooks, fClock and fUrlOpener replace windows, the clock
 * and the URL opener so their calls can be observed. Enabling of buttons and menus is only settled
 * by TimerTick, so tests call it explicitly before checking. Project and ISYBAU files are written
 * under the fixture's folder with the helpers below and read back byte for byte to tell whether a
 * step wrote them.
 */
#include <QtTest>

#include "common/test_env.h"
#include "editor/ata_frame.h"
#include "editor/main_fixture.h"
#include "editor/main_window.h"
#include "editor/meta_frame.h"
#include "editor/object_tree.h"
#include "editor/placeholder_frames.h"
#include "frame/ui/vela_scroll_box.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/ui/vela_panel.h"
#include "model/xml_document.h"
#include "model/xml_export.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Default namespace of the root element in the documents isybau() builds.
const QString csNS = QStringLiteral("http://www.ofd-hannover.la/Identifikation");

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty bytes, so a before-and-after comparison also
    // holds when no file was ever there.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folder first; a failed open aborts the whole test run with qFatal instead
    // of leaving a half-prepared case.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// A small valid ISYBAU document with the given Objektbezeichnungen (Schächte).
QByteArray isybau(const QStringList& schaechte)
{
    // Each name becomes one AbwassertechnischeAnlage of Objektart 2 with a node, so the tree under
    // Node3DKSt later shows one row per name, e.g. two rows for {"S1", "S2"}.
    QString objects;
    for (const QString& s : schaechte)
        objects += QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung>"
                                  "<Objektart>2</Objektart><Knoten><KnotenTyp>0</KnotenTyp></Knoten>"
                                  "</AbwassertechnischeAnlage>")
                       .arg(s);
    // Converted to Latin-1 to match the encoding the XML declaration names; the document carries
    // one collective with Kennung STA01.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Identifikation xmlns=\"%1\">"
                          "<Version>2013-02</Version><Admindaten/><Datenkollektive><Kennungen><Kollektiv>"
                          "<Kennung>STA01</Kennung><Kollektivart>1</Kollektivart></Kollektiv></Kennungen>"
                          "<Stammdatenkollektiv>"
                          "<Kennung>STA01</Kennung>%2</Stammdatenkollektiv></Datenkollektive></Identifikation>\n")
        .arg(csNS, objects)
        .toLatin1();
}

} // namespace

// A project "Muster" whose ISYBAU file holds the given Schächte; returns the project file.
QString makeProjekt(TMainFixture& f, const QStringList& schaechte, const QString& name = QStringLiteral("Muster"))
{
    // Both files go under p/ in the fixture folder with the same base name, e.g. name "Netz" gives
    // p/Netz.XML and p/Netz.xmlprj.
    const QString xmlFile = f.Dir(QStringLiteral("p/%1.XML").arg(name));
    writeBytes(xmlFile, isybau(schaechte));
    const QString file = f.Dir(QStringLiteral("p/%1.xmlprj").arg(name));
    TMainFixture::WriteProjekt(file, name, xmlFile);
    return file;
}

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createdWithStartTabOnly();
    void timerStates_data();
    void timerStates();
    void workStateSwitches();
    void colouringByWorkState_data();
    void colouringByWorkState();
    void newProjekt();
    void newProjektCancelled();
    void saveRunsNameExitStep_data();
    void saveRunsNameExitStep();
    void openOfficialSample();
    void saveKeepsUnreadableXMLFile_data();
    void saveKeepsUnreadableXMLFile();
    void closeQuery_data();
    void closeQuery();
    void closeProjekt();
    void closeProjektWithoutXMLFile_data();
    void closeProjektWithoutXMLFile();
    void exchangeXMLFile_data();
    void exchangeXMLFile();
    void decimalKey_data();
    void decimalKey();
    void wheelScrollsEditor_data();
    void wheelScrollsEditor();
    void helpDocument_data();
    void helpDocument();
    void firstShowLayout_data();
    void firstShowLayout();
    void firstShowReopensLastProjekt();
    void formsFitTheFirstStartWindow_data();
    void formsFitTheFirstStartWindow();
    void openISYBAUFile_data();
    void openISYBAUFile();
    void openUnreadableISYBAUFile_data();
    void openUnreadableISYBAUFile();
    void projectBesideNamesAnotherFile_data();
    void projectBesideNamesAnotherFile();
    void openAnotherAsksAboutUnsaved_data();
    void openAnotherAsksAboutUnsaved();
    void updateCheckWhenDue();
    void missingWindowsAreReported();
};

void TestMainWindow::createdWithStartTabOnly()
{
    // The pcXML key in the section with the empty name restores the editing page, hence
    // currentIndex 3 below.
    TMainFixture f(QByteArrayLiteral("[]\npcXML=3\n"));
    TfrmMain& m = *f.frm;
    QCOMPARE(m.windowTitle(), QStringLiteral("VORNA Drenova"));
    QVERIFY(f.TabVisible(m.tsProjektverwaltung));
    QVERIFY(!f.TabVisible(m.tsProjektdaten));
    QVERIFY(!f.TabVisible(m.tsProjektXML));
    QVERIFY(!m.menuUpdate->isVisible());
    QVERIFY(!m.btnProject->isVisibleTo(&m));
    // The editing page of the last run, and no tab headers on it.
    QCOMPARE(m.pcXML->currentIndex(), 3);
    QCOMPARE(m.pcXML->count(), 8);
    QCOMPARE(m.pcXML->tabText(7), QStringLiteral("Umfelder"));
    QVERIFY(!m.pcXML->tabBar()->isVisibleTo(&m));
    QCOMPARE(m.lblProgInfo->text(), QStringLiteral(" Drenova · V11.00.71 · 14.04.2026"));
    // The duplicate checkbox starts from the bCopyLast parameter.
    QCOMPARE(m.chbMakeDuplicate->isChecked(), f.para->bCopyLast);
    QCOMPARE(m.WorkState(), wsBrowse);
    // The object tree sits in the left panel pnlTree from the start.
    QCOMPARE(m.fraXML->parentWidget(), m.pnlTree);
    // The Bauwerk drop-down offers the 13 kinds in their order.
    const QList<QAction*> kinds = m.popBauwerk->actions();
    QCOMPARE(kinds.size(), 13);
    QCOMPARE(kinds.first()->text(), QStringLiteral("Pumpwerk"));
    QCOMPARE(kinds.at(6)->text(), QStringLiteral("Wehr/Überlauf"));
    QCOMPARE(kinds.last()->text(), QStringLiteral("Zisterne"));
    // The reserved pages.
    QCOMPARE(m.fraErsatz->lblHeading->text(), QStringLiteral("Ersatzzweig"));
    QCOMPARE(m.fraAuftrag->pnlA762->HCaption(), QStringLiteral("A-7 - 62 Punkt"));
    QVERIFY(!m.fraUmfeld->pcUmfeld->tabBar()->isVisibleTo(m.fraUmfeld));
    QVERIFY(f.env.LogLines().join(QLatin1Char('\n')).contains(QLatin1String(";Create frmMain")));
}

void TestMainWindow::timerStates_data()
{
    QTest::addColumn<bool>("projektOpen");
    QTest::addColumn<int>("workState");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("xmlAndKoord");
    QTest::addColumn<bool>("menus");

    // Save needs a non-blank name, close does not. In edit or insert state save and close go off
    // while XML and coordinates stay on. The menus follow only whether project tabs are shown.
    QTest::newRow("no project") << false << int(wsBrowse) << QStringLiteral("Kanal") << false << false << false << false;
    QTest::newRow("project, named") << true << int(wsBrowse) << QStringLiteral("Kanal") << true << true << true << true;
    QTest::newRow("project, blank name") << true << int(wsBrowse) << QStringLiteral("  ") << false << true << true << true;
    QTest::newRow("project, editing") << true << int(wsEdit) << QStringLiteral("Kanal") << false << false << true << true;
    QTest::newRow("project, inserting") << true << int(wsInsert) << QStringLiteral("Kanal") << false << false << true
                                        << true;
}

void TestMainWindow::timerStates()
{
    QFETCH(bool, projektOpen);
    QFETCH(int, workState);
    QFETCH(QString, name);
    QFETCH(bool, save);
    QFETCH(bool, close);
    QFETCH(bool, xmlAndKoord);
    QFETCH(bool, menus);
    TMainFixture f;
    TfrmMain& m = *f.frm;
    // ShowProjektTabs stands for an open project without loading any file.
    if (projektOpen)
        m.ShowProjektTabs();
    m.edPROJEKT->setText(name);
    // Whatever enabled them before, the tick decides.
    for (QWidget* w : std::initializer_list<QWidget*>{m.btnProjektSpeichern, m.btnProjektClose, m.btnXML, m.btnKoord})
        w->setEnabled(true);
    for (QAction* a : {m.menuProjektspeichern, m.menuKoord, m.menuXML, m.menuKLKSTImport, m.menuQGISImport})
        a->setEnabled(true);
    // Set after the enabling loops, so the lock that SetWorkState applies (see workStateSwitches)
    // is in place when TimerTick runs.
    m.fraXML->SetWorkState(TWorkState(workState));

    // Only this tick computes the enabled states checked below.
    m.TimerTick();
    QCOMPARE(m.btnProjektSpeichern->isEnabled(), save);
    QCOMPARE(m.btnProjektClose->isEnabled(), close);
    QCOMPARE(m.btnXML->isEnabled(), xmlAndKoord);
    QCOMPARE(m.btnKoord->isEnabled(), xmlAndKoord);
    // (The hidden entry "XML-Datei importieren" always reads as disabled.)
    for (QAction* a : {m.menuProjektspeichern, m.menuKoord, m.menuXML, m.menuKLKSTImport, m.menuQGISImport})
        QVERIFY2(a->isEnabled() == menus, qPrintable(a->text()));
}

void TestMainWindow::workStateSwitches()
{
    TMainFixture f;
    TfrmMain& m = *f.frm;
    m.ShowProjektTabs();
    m.pcProjekt->setCurrentWidget(m.tsProjektXML);
    m.edPROJEKT->setText(QStringLiteral("Kanal"));
    // Each of these goes off in insert and edit state and back on in browse, which keeps the tree,
    // exit and the project commands out of reach while a record is being edited.
    const QList<QWidget*> locked = {m.pnlTree, m.btnExit, m.btnProjektSpeichern, m.btnProjektClose,
                                    m.btnKoord, m.btnXML, m.btnPara, m.btnInfo};

    // Insert and edit lock the same widgets; the loop runs both states without returning to browse
    // in between.
    for (TWorkState state : {wsInsert, wsEdit}) {
        m.fraXML->SetWorkState(state);
        for (QWidget* w : locked)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // The project tabs cannot be left.
        QVERIFY(!m.pcProjekt->isTabEnabled(m.pcProjekt->indexOf(m.tsProjektdaten)));
        QVERIFY(m.pcProjekt->isTabEnabled(m.pcProjekt->indexOf(m.tsProjektXML)));
        // One tick later XML and coordinates work again, nothing else.
        m.TimerTick();
        QVERIFY(m.btnXML->isEnabled());
        QVERIFY(m.btnKoord->isEnabled());
        QVERIFY(!m.btnProjektSpeichern->isEnabled());
        QVERIFY(!m.btnExit->isEnabled());
    }
    // Returning to browse undoes the lock without a tick.
    m.fraXML->SetWorkState(wsBrowse);
    for (QWidget* w : locked)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(m.pcProjekt->isTabEnabled(m.pcProjekt->indexOf(m.tsProjektdaten)));
}

void TestMainWindow::colouringByWorkState_data()
{
    QTest::addColumn<bool>("colorMode");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("expected"); // invalid: left as it was

    // The colours checked: grey in browse, blue while editing or inserting.
    const QColor grey(0xEF, 0xEF, 0xEF);
    const QColor blue(0x95, 0xD1, 0xE7);
    // The reserved Auftrag page and colour mode off must leave the colours untouched, whatever the
    // state.
    QTest::newRow("object, browse") << true << int(pgATA) << int(wsBrowse) << grey;
    QTest::newRow("object, edit") << true << int(pgATA) << int(wsEdit) << blue;
    QTest::newRow("object, insert") << true << int(pgATA) << int(wsInsert) << blue;
    QTest::newRow("meta scroll box, edit") << true << int(pgMeta) << int(wsEdit) << blue;
    QTest::newRow("colour mode off") << false << int(pgATA) << int(wsEdit) << QColor();
    QTest::newRow("reserved page") << true << int(pgAuftrag) << int(wsEdit) << QColor();
}

void TestMainWindow::colouringByWorkState()
{
    QFETCH(bool, colorMode);
    QFETCH(int, page);
    QFETCH(int, state);
    QFETCH(QColor, expected);
    TMainFixture f;
    TfrmMain& m = *f.frm;
    f.para->bColorMode = colorMode;

    // Controls placed as the editors place them: on a section panel, or directly in the
    // scroll box of the header pages; a control in a nested widget is not one of them.
    QWidget* host = m.pcXML->widget(page);
    QWidget* container = nullptr;
    if (page == pgMeta) {
        auto* box = new QScrollArea(host);
        box->setWidget(new QWidget);
        container = box->widget();
    } else {
        container = new TVelaPanel(host);
    }
    auto* edit = new QLineEdit(container);
    auto* combo = new QComboBox(container);
    auto* check = new QCheckBox(container);
    // The extra QWidget level puts this edit one step below the coloured container, so it keeps
    // its starting colour in every row.
    auto* nested = new QLineEdit(new QWidget(container));
    // Taken before EnableControls, so rows expecting no change compare with the control's own
    // starting colour instead of a fixed value.
    const QColor before = edit->palette().color(QPalette::Base);

    m.pcXML->setCurrentIndex(page);
    m.EnableControls(m.fraXML, state);
    const QColor want = expected.isValid() ? expected : before;
    QCOMPARE(edit->palette().color(QPalette::Base), want);
    QCOMPARE(combo->palette().color(QPalette::Base), want);
    // Checkboxes are compared on the Window role, and only when a colour is expected.
    if (expected.isValid())
        QCOMPARE(check->palette().color(QPalette::Window), want);
    QCOMPARE(nested->palette().color(QPalette::Base), before);
}

void TestMainWindow::newProjekt()
{
    TMainFixture f;
    TfrmMain& m = *f.frm;
    // Left over from a project shown before: a new project starts empty.
    m.edORT->setText(QStringLiteral("Alt-Ort"));
    m.edKUNDE->setText(QStringLiteral("Alt-Kunde"));
    m.memoBem1->setPlainText(QStringLiteral("alte Bemerkung"));
    const QString file = f.Dir(QStringLiteral("neu/Kanal.xmlprj"));
    QDir().mkpath(f.Dir(QStringLiteral("neu")));
    // The save dialog will return this path.
    f.sDialogAnswer = file;

    m.ProjektNeu();
    // Exactly one dialog request: a save dialog in the project folder with xmlprj as default
    // suffix.
    QCOMPARE(f.requests.size(), 1);
    QCOMPARE(f.requests.first().sTitle, QStringLiteral("Projekt neu anlegen"));
    QVERIFY(f.requests.first().bSave);
    QCOMPARE(f.requests.first().sDefaultSuffix, QStringLiteral("xmlprj"));
    QCOMPARE(f.requests.first().sDir, f.para->sProjektPath);
    QVERIFY(f.requests.first().sFilter.startsWith(QLatin1String("XML-Projektdatei (*.xmlprj")));

    // The ISYBAU file name follows the project file, with the same folder and base name and suffix
    // .XML, so neu/Kanal.xmlprj gives neu/Kanal.XML.
    const QString xmlFile = f.Dir(QStringLiteral("neu/Kanal.XML"));
    QCOMPARE(f.para->GetActProjekt(), file);
    QCOMPARE(f.projekt->sXMLFile, xmlFile);
    QCOMPARE(m.edXMLFILE->text(), xmlFile);
    // The name field shows the chosen file name with its suffix, while the label and the title
    // show the full path.
    QCOMPARE(m.edPROJEKT->text(), QStringLiteral("Kanal.xmlprj"));
    // The editor field is prefilled with the user name GetWinUser returns.
    QCOMPARE(m.edBEARBEITER->text(), GetWinUser());
    QCOMPARE(m.edORT->text(), QString());
    QCOMPARE(m.edKUNDE->text(), QString());
    QCOMPARE(m.memoBem1->toPlainText(), QString());
    QCOMPARE(m.lblPROJEKTFilePath->text(), file);
    QCOMPARE(m.windowTitle(), QStringLiteral("VORNA Drenova [%1]").arg(file));
    QVERIFY(!f.TabVisible(m.tsProjektverwaltung));
    QVERIFY(f.TabVisible(m.tsProjektdaten));
    QCOMPARE(m.pcProjekt->currentWidget(), m.tsProjektdaten);
    QCOMPARE(f.para->sLastProjekt, file);
    // The new document's tree, with the administrative data selected.
    QCOMPARE(m.fraXML->Model()->rowCount(m.fraXML->Node3DKSt), 0);
    QCOMPARE(m.fraXML->GetActNrFromNode(), QStringLiteral("Administrative Daten"));
    // ProjektNeu does not write the project file; ProjektSpeichern below does.
    QVERIFY(!QFile::exists(file));

    // Saving writes both files under these names.
    m.ProjektSpeichern();
    QVERIFY(QFile::exists(file));
    QVERIFY(QFile::exists(xmlFile));
    TXMLDocument written;
    written.loadFromFile(xmlFile);
    QCOMPARE(written.root().localName(), QStringLiteral("Identifikation"));
    QVERIFY(QString::fromUtf8(readBytes(file)).contains(QStringLiteral("<XMLFile>%1</XMLFile>").arg(xmlFile)));
    QVERIFY(f.projekt->bSaved);
    // The new document has no collective yet: saving offers to fill one in. The test's
    // program folder holds no schema, which the first save of the session mentions.
    QCOMPARE(f.Texts(),
             (QStringList{QStringLiteral("Die Kollektive bzw. Kennungen dürfen nicht leer sein. Sollen die "
                                         "Kollektive und die Stammdatenkollektive vorausgefüllt werden?"),
                          SchemaMissingNotice(f.para->sSchemaPath)}));
}

void TestMainWindow::newProjektCancelled()
{
    TMainFixture f;
    // An empty dialog answer stands for cancelling: nothing may change and no file may appear in
    // the project folder.
    f.sDialogAnswer.clear();
    f.frm->ProjektNeu();
    QVERIFY(f.TabVisible(f.frm->tsProjektverwaltung));
    QCOMPARE(f.para->GetActProjekt(), QString());
    QCOMPARE(f.frm->windowTitle(), QStringLiteral("VORNA Drenova"));
    QCOMPARE(QDir(f.para->sProjektPath).entryList(QDir::Files), QStringList());
}

void TestMainWindow::saveRunsNameExitStep_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("projektFile"); // below the project folder; empty: none made

    // "Kanal Nord" becomes KanalNord.XMLPRJ and KanalNord.XML in the project folder; the space is
    // dropped only from the file names, and the Name element keeps it.
    QTest::newRow("name") << QStringLiteral("Kanal Nord") << QStringLiteral("KanalNord.XMLPRJ");
    QTest::newRow("blank name") << QStringLiteral("   ") << QString();
}

void TestMainWindow::saveRunsNameExitStep()
{
    QFETCH(QString, name);
    QFETCH(QString, projektFile);
    TMainFixture f;
    TfrmMain& m = *f.frm;
    m.ShowProjektTabs();
    m.edPROJEKT->setText(name);

    // By menu, also while the button is disabled.
    m.TimerTick();
    // After the tick the button is off for the blank name (see timerStates), but the menu action
    // stays enabled, so both rows reach the save step.
    m.menuProjektspeichern->trigger();
    // A blank name ends without an active project and without any file.
    if (projektFile.isEmpty()) {
        QCOMPARE(f.para->GetActProjekt(), QString());
        QCOMPARE(QDir(f.para->sProjektPath).entryList(QDir::Files), QStringList());
        return;
    }
    // AppendPath joins the project folder with the file name from the data row.
    const QString file = AppendPath(f.para->sProjektPath, projektFile);
    QCOMPARE(f.para->GetActProjekt(), file);
    QVERIFY(QFile::exists(file));
    QCOMPARE(f.projekt->sXMLFile, AppendPath(f.para->sProjektPath, QStringLiteral("KanalNord.XML")));
    QVERIFY(QFile::exists(f.projekt->sXMLFile));
    QCOMPARE(m.windowTitle(), QStringLiteral("VORNA Drenova [%1]").arg(file));
    // The project keeps the name as typed.
    QVERIFY(QString::fromUtf8(readBytes(file)).contains(QStringLiteral("<Name>Kanal Nord</Name>")));
}

void TestMainWindow::openOfficialSample()
{
    // Skipped, not failed, when the shared sample data cannot be found.
    if (TTestEnvironment::SampleFile().isEmpty())
        QSKIP("shared ISYBAU data not found (DRENOVA_SHARED_DIR)");
    TMainFixture f;
    TfrmMain& m = *f.frm;
    const QString xmlFile = f.Dir(QStringLiteral("muster/Muster.XML"));
    QDir().mkpath(f.Dir(QStringLiteral("muster")));
    QVERIFY(QFile::copy(TTestEnvironment::SampleFile(), xmlFile));
    const QString file = f.Dir(QStringLiteral("muster/Muster.xmlprj"));
    TMainFixture::WriteProjekt(file, QStringLiteral("Muster"), xmlFile);

    // Goes through the open dialog, as the recorded request below shows.
    f.Open(file);
    QCOMPARE(f.requests.first().sTitle, QStringLiteral("Projekt laden"));
    QVERIFY(!f.requests.first().bSave);
    QCOMPARE(f.para->GetActProjekt(), file);
    QCOMPARE(m.edPROJEKT->text(), QStringLiteral("Muster"));
    QCOMPARE(m.edORT->text(), QStringLiteral("Celle"));
    QCOMPARE(m.edXMLFILE->text(), xmlFile);
    QCOMPARE(m.windowTitle(), QStringLiteral("VORNA Drenova [%1]").arg(file));
    QVERIFY(f.TabVisible(m.tsProjektXML));
    // The sample holds 314 objects under Node3DKSt; the header page pgMeta is shown after loading.
    QCOMPARE(m.fraXML->Model()->rowCount(m.fraXML->Node3DKSt), 314);
    QCOMPARE(m.pcXML->currentIndex(), int(pgMeta));
    m.TimerTick();
    // After a tick the error label for the XML file stays hidden.
    QVERIFY(!m.lblXMLFielErr->isVisibleTo(m.tsProjektdaten));

    // Selecting an object shows the object page.
    m.fraXML->SelectNode(QModelIndex(), QStringLiteral("119001"), 1);
    QCOMPARE(m.pcXML->currentIndex(), int(pgATA));
    // Loading the sample and selecting in it raise no message of any kind.
    QVERIFY(f.Messages().Messages().isEmpty());
}

void TestMainWindow::saveKeepsUnreadableXMLFile_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::addColumn<int>("line"); // where the parser stops

    QTest::newRow("mistyped end tag")
        << QByteArrayLiteral("<?xml version=\"1.0\"?>\n<Identifikation><Version>2013-02</Versio>\n") << 2;
    // The two further rows need the shared data and are left out when it is missing.
    if (TTestEnvironment::SharedDir().isEmpty())
        return;
    // A real export with an empty tag, and an official file cut off in the middle.
    const QByteArray export2017 = readBytes(TTestEnvironment::SharedFile(
        QStringLiteral("isybau/samples/not-well-formed/stammdaten-2017-broken.xml")));
    // The expected line is the number of newlines before the first "<></>" plus one, the 1-based
    // line holding that empty tag; with two newlines before it, the line is 3.
    QTest::newRow("real export with an empty tag") << export2017 << int(export2017.left(export2017.indexOf("<></>")).count('\n') + 1);
    QByteArray official = readBytes(TTestEnvironment::SampleFile());
    official.truncate(official.size() / 2);
    // The truncated file ends inside the document, so the parser stops on its last line: the
    // newline count plus one.
    QTest::newRow("official sample cut in half") << official << int(official.count('\n') + 1);
}

void TestMainWindow::saveKeepsUnreadableXMLFile()
{
    QFETCH(QByteArray, broken);
    QFETCH(int, line);
    TMainFixture f;
    const QString xmlFile = f.Dir(QStringLiteral("p/Kaputt.XML"));
    writeBytes(xmlFile, broken);
    const QString file = f.Dir(QStringLiteral("p/Kaputt.xmlprj"));
    TMainFixture::WriteProjekt(file, QStringLiteral("Kaputt"), xmlFile);
    f.Open(file);
    QVERIFY(f.xml->LoadFailed());
    // The user learns at once which file could not be read, and where.
    QCOMPARE(f.Messages().Messages().size(), 1);
    const QString opened = f.Messages().Messages().first().sText;
    // The path is compared in native separators, the form the message uses.
    QVERIFY2(opened.contains(QDir::toNativeSeparators(xmlFile)) && opened.contains(QStringLiteral("Zeile %1").arg(line)),
             qPrintable(opened));
    // Cleared so that the save step's message is counted on its own.
    f.Messages().ClearMessages();
    f.frm->edORT->setText(QStringLiteral("Hannover"));

    f.frm->ProjektSpeichern();
    // The project file is written, the unreadable ISYBAU file stays as it was, and the user
    // learns why.
    QVERIFY(QString::fromUtf8(readBytes(file)).contains(QStringLiteral("<Ort>Hannover</Ort>")));
    // Byte-identical: saving neither rewrote nor truncated the unreadable file.
    QCOMPARE(readBytes(xmlFile), broken);
    QCOMPARE(f.Messages().Messages().size(), 1);
    const QString text = f.Messages().Messages().first().sText;
    QVERIFY2(text.contains(QDir::toNativeSeparators(xmlFile)) && text.contains(QLatin1String("nicht gespeichert")),
             qPrintable(text));
}

void TestMainWindow::closeQuery_data()
{
    QTest::addColumn<int>("workState");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("fieldsChanged");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("message"); // empty: none

    // The question comes in browse state, and Yes lets the window close; the refusal comes in edit
    // and insert state, and the window stays open whatever the answer.
    const QString question = QStringLiteral("Die Daten wurden noch nicht gespeichert. Soll die Software ohne die "
                                            "Änderungen zu speichern beendet werden?\n\nAlle gemachten Änderungen "
                                            "gehen damit verloren!");
    const QString refusal = QStringLiteral("Die Daten wurden noch nicht gespeichert. Die Software kann nicht ohne zu "
                                           "speichern geschlossen werden!");
    // mrNone queues no answer because none is asked for; a changed field counts as unsaved even
    // when the project's saved flag is set.
    QTest::newRow("browse, saved") << int(wsBrowse) << true << false << int(mrNone) << true << QString();
    QTest::newRow("browse, unsaved, No") << int(wsBrowse) << false << false << int(mrNo) << false << question;
    QTest::newRow("browse, unsaved, Yes") << int(wsBrowse) << false << false << int(mrYes) << true << question;
    QTest::newRow("browse, field changed, No") << int(wsBrowse) << true << true << int(mrNo) << false << question;
    QTest::newRow("edit") << int(wsEdit) << true << false << int(mrOk) << false << refusal;
    QTest::newRow("insert, unsaved") << int(wsInsert) << false << true << int(mrOk) << false << refusal;
}

void TestMainWindow::closeQuery()
{
    QFETCH(int, workState);
    QFETCH(bool, saved);
    QFETCH(bool, fieldsChanged);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QString, message);
    TMainFixture f;
    TfrmMain& m = *f.frm;
    m.show();
    f.projekt->SetSaved(saved);
    // The hook reports whether fields were changed, independent of the project's saved flag.
    m.uHooks.IsFldChanged = [fieldsChanged] { return fieldsChanged; };
    m.fraXML->SetWorkState(TWorkState(workState));
    if (answer != mrNone)
        f.Messages().QueueAnswer(answer);

    // close returns whether the close was accepted; a refused close leaves the window visible.
    QCOMPARE(m.close(), closes);
    QCOMPARE(m.isVisible(), !closes);
    if (message.isEmpty()) {
        QVERIFY(f.Messages().Messages().isEmpty());
    } else {
        QCOMPARE(f.Messages().Messages().size(), 1);
        QCOMPARE(f.Messages().Messages().first().sText, message);
        // Browse asks a question (mtFrage); edit and insert give an error (mtFehler).
        QCOMPARE(f.Messages().Messages().first().typ, workState == wsBrowse ? mtFrage : mtFehler);
    }
    // Only a window that closes stores its layout.
    QCOMPARE(Env->fIniFile->ValueExists(QString(), QStringLiteral("pnlRight")), closes);
}

void TestMainWindow::closeProjekt()
{
    TMainFixture f;
    TfrmMain& m = *f.frm;
    // One object, so the project loads as a complete pair of files.
    const QString file = makeProjekt(f, {QStringLiteral("S1")});
    f.Open(file);
    bool koordClosed = false;
    bool planCleared = false;
    // The hooks stand in for closing the coordinate window and clearing the plan, so their calls
    // can be seen.
    m.uHooks.CloseKoord = [&] { koordClosed = true; };
    m.uHooks.ClearPlan = [&] { planCleared = true; };
    // A change made after loading, looked for in the project file after the close.
    m.edKUNDE->setText(QStringLiteral("Bund"));

    m.btnProjektClose->click();
    QVERIFY(koordClosed);
    QVERIFY(planCleared);
    // Saved before it closed.
    QVERIFY(QString::fromUtf8(readBytes(file)).contains(QStringLiteral("<Kunde>Bund</Kunde>")));
    QVERIFY(f.projekt->bSaved);
    // Back to the start, nothing of the project left in the edits.
    QVERIFY(f.TabVisible(m.tsProjektverwaltung));
    QVERIFY(!f.TabVisible(m.tsProjektdaten));
    // Every project field is empty again, so a following project starts without them.
    for (QLineEdit* e : {m.edPROJEKT, m.edORT, m.edKUNDE, m.edBEARBEITER, m.edXMLFILE})
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    QVERIFY(m.memoBem1->toPlainText().isEmpty());
    QCOMPARE(m.windowTitle(), QStringLiteral("VORNA Drenova"));
    QCOMPARE(f.para->GetActProjekt(), QString());
    // Both the active project and the remembered last project are cleared.
    QCOMPARE(f.para->sLastProjekt, QString());
}

// A project file without its project element names no ISYBAU file: closing writes no
// ISYBAU file and no backup, and still goes back to the start.
void TestMainWindow::closeProjektWithoutXMLFile_data()
{
    QTest::addColumn<bool>("savedFirst"); // "Projekt speichern" before closing
    QTest::newRow("closed at once") << false;
    QTest::newRow("saved, then closed") << true;
}

void TestMainWindow::closeProjektWithoutXMLFile()
{
    QFETCH(bool, savedFirst);
    TMainFixture f;
    TfrmMain& m = *f.frm;
    const QString file = f.Dir(QStringLiteral("p/Leer.xmlprj"));
    // The root holds only Koords, with no project element, so no ISYBAU file name can be read and
    // edXMLFILE stays empty.
    writeBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DRENOVA><Koords/></DRENOVA>\n");
    f.Open(file);
    QVERIFY(f.TabVisible(m.tsProjektdaten));
    QCOMPARE(m.edXMLFILE->text(), QString());
    f.Messages().ClearMessages();
    if (savedFirst) {
        // Saving says that the ISYBAU data was not saved, and does not count as saved.
        QVERIFY(!m.SaveProjekt());
        QVERIFY(!f.projekt->bSaved);
        QVERIFY2(f.Texts().join(QLatin1Char('\n')).contains(QLatin1String("keine XML-Datei festgelegt")),
                 qPrintable(f.Texts().join(QLatin1Char('\n'))));
        f.Messages().ClearMessages();
    }

    m.btnProjektClose->click();
    // Closing does not complain about the missing file (the collective check may still ask).
    for (const QString& text : f.Texts())
        QVERIFY2(!text.contains(QLatin1String("XML-Datei")), qPrintable(text));
    // The empty project is noted in the log rather than shown to the user.
    QVERIFY(f.env.LogLines().join(QLatin1Char('\n')).contains(QLatin1String("XML-Projekt-Datei ist leer")));
    QVERIFY(f.TabVisible(m.tsProjektverwaltung));
    QVERIFY(!f.TabVisible(m.tsProjektdaten));
    QCOMPARE(f.para->GetActProjekt(), QString());
    // The project file is saved (with its own backup); no ISYBAU file and no ISYBAU backup.
    QDirIterator it(f.Dir(QStringLiteral("p")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        QVERIFY2(name.endsWith(QLatin1String(".xmlprj")), qPrintable(name));
    }
}

void TestMainWindow::exchangeXMLFile_data()
{
    QTest::addColumn<QString>("chosen");        // "other", "same" or "" (cancelled)
    QTest::addColumn<bool>("currentExists");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QList<int>>("answers");     // to the questions, in order
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("exchanged");
    QTest::addColumn<bool>("oldFileWritten");

    // The second question, with Yes/No/Cancel, comes only when the project is unsaved. Cancel
    // there drops the exchange, and No exchanges without saving the old file.
    QTest::newRow("cancelled dialog") << QString() << true << true << QList<int>{} << 0 << false << false;
    // Picking the current file again is no exchange and asks nothing.
    QTest::newRow("same file") << QStringLiteral("same") << true << false << QList<int>{} << 0 << false << false;
    QTest::newRow("saved, Yes") << QStringLiteral("other") << true << true << QList<int>{mrYes} << 1 << true << false;
    QTest::newRow("saved, No") << QStringLiteral("other") << true << true << QList<int>{mrNo} << 1 << false << false;
    QTest::newRow("unsaved, Yes, save Ja") << QStringLiteral("other") << true << false << QList<int>{mrYes, mrYes} << 2
                                           << true << true;
    QTest::newRow("unsaved, Yes, save Nein") << QStringLiteral("other") << true << false << QList<int>{mrYes, mrNo} << 2
                                             << true << false;
    QTest::newRow("unsaved, Yes, save Abbrechen")
        << QStringLiteral("other") << true << false << QList<int>{mrYes, mrCancel} << 2 << false << false;
    // With the current file gone, even the confirmation is skipped, although the rows with an
    // existing file ask it.
    QTest::newRow("current missing, saved") << QStringLiteral("other") << false << true << QList<int>{} << 0 << true
                                            << false;
}

void TestMainWindow::exchangeXMLFile()
{
    QFETCH(QString, chosen);
    QFETCH(bool, currentExists);
    QFETCH(bool, saved);
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(bool, exchanged);
    QFETCH(bool, oldFileWritten);
    TMainFixture f;
    TfrmMain& m = *f.frm;
    const QString file = makeProjekt(f, {QStringLiteral("ALT1")});
    f.Open(file);
    const QString current = f.projekt->sXMLFile;
    const QByteArray currentBytes = readBytes(current);
    const QString other = f.Dir(QStringLiteral("p/Anders.XML"));
    writeBytes(other, isybau({QStringLiteral("NEU1"), QStringLiteral("NEU2")}));
    if (!currentExists) {
        QFile::remove(current);
    } else {
        // An edit in the document that only saving puts into the old file.
        TXMLNode ata = f.xml->XMLDoc.root()
                           .firstChildElement(QStringLiteral("Datenkollektive"))
                           .firstChildElement(QStringLiteral("Stammdatenkollektiv"))
                           .firstChildElement(QStringLiteral("AbwassertechnischeAnlage"));
        // Changing the first Objektbezeichnung to GEAENDERT marks a later save: the old file
        // contains it only if it was written.
        SetChildStr(ata, QStringLiteral("Objektbezeichnung"), QStringLiteral("GEAENDERT"));
    }
    f.projekt->SetSaved(saved);
    f.Messages().ClearMessages();
    for (int a : answers)
        f.Messages().QueueAnswer(a);
    // "other" returns Anders.XML, "same" the current file, and anything else an empty path, as for
    // a cancelled dialog.
    f.sDialogAnswer = chosen == QLatin1String("other") ? other : chosen == QLatin1String("same") ? current : QString();

    m.btnOpenXMLFile->click();
    QCOMPARE(f.env.Questions(), questions);
    if (questions >= 1)
        QCOMPARE(f.Messages().Messages().first().sText, QStringLiteral("Soll die XML-Datei wirklich ausgetauscht werden?"));
    if (questions == 2)
        QCOMPARE(f.Messages().Messages().at(1).buttons, mbYesNoCancel);
    if (exchanged) {
        QCOMPARE(f.projekt->sXMLFile, other);
        QCOMPARE(m.edXMLFILE->text(), other);
        // Anders.XML holds two objects and the old file one, so the row count tells which document
        // is loaded.
        QCOMPARE(m.fraXML->Model()->rowCount(m.fraXML->Node3DKSt), 2);
    } else {
        QCOMPARE(f.projekt->sXMLFile, current);
        QCOMPARE(m.fraXML->Model()->rowCount(m.fraXML->Node3DKSt), 1);
    }
    if (currentExists) {
        const QByteArray now = readBytes(current);
        // The byte comparison shows whether the old file was written; only Yes to the save
        // question writes it.
        QCOMPARE(now != currentBytes, oldFileWritten);
        if (oldFileWritten)
            QVERIFY(now.contains("GEAENDERT"));
    }
}

void TestMainWindow::decimalKey_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");

    // The keypad comma yields the configured separator, a point under a point separator and a
    // comma under a comma separator; the main keyboard comma stays a comma.
    QTest::newRow("keypad, point separator") << QChar(u'.') << int(Qt::KeypadModifier) << QStringLiteral("1.5");
    QTest::newRow("main comma, point separator") << QChar(u'.') << int(Qt::NoModifier) << QStringLiteral("1,5");
    QTest::newRow("keypad, comma separator") << QChar(u',') << int(Qt::KeypadModifier) << QStringLiteral("1,5");
}

void TestMainWindow::decimalKey()
{
    QFETCH(QChar, separator);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    TMainFixture f;
    TfrmMain& m = *f.frm;
    // The key handling follows this setting, as the rows show.
    FormatSettings().DecimalSeparator = separator;
    m.ShowProjektTabs();
    m.show();
    m.edORT->setFocus();
    QTest::keyClick(m.edORT, '1');
    // The keypad is signalled as a modifier of the same ',' key; keyClick sends both press and
    // release.
    QTest::keyClick(m.edORT, ',', Qt::KeyboardModifiers(modifiers));
    QVERIFY(!m.bKommaKey); // cleared when the key goes up
    QTest::keyClick(m.edORT, '5');
    QCOMPARE(m.edORT->text(), typed);
}

void TestMainWindow::wheelScrollsEditor_data()
{
    QTest::addColumn<bool>("overMemoWithFocus");
    // Even a focused drop-down does not take the wheel: the scroll box does. A focused text box
    // scrolls itself, and the box stays put.
    QTest::newRow("over a drop-down") << false;
    QTest::newRow("over a focused text box") << true;
}

void TestMainWindow::wheelScrollsEditor()
{
    QFETCH(bool, overMemoWithFocus);
    TMainFixture f;
    TfrmMain& m = *f.frm;
    m.ShowProjektTabs();
    m.pcProjekt->setCurrentWidget(m.tsProjektXML);
    m.pcXML->setCurrentWidget(m.tsATA);
    // An editor-like scroll box with a drop-down and a text box on a tall panel.
    auto* box = new QScrollArea(m.tsATA);
    m.tsATA->layout()->addWidget(box);
    auto* content = new QWidget;
    // Taller than the window, so the box has a vertical range to scroll.
    content->setMinimumHeight(3000);
    auto* panel = new TVelaPanel(content);
    panel->setGeometry(0, 0, 300, 300);
    auto* combo = new QComboBox(panel);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->setGeometry(10, 40, 120, 24);
    auto* memo = new QPlainTextEdit(panel);
    memo->setGeometry(10, 80, 200, 60);
    // Twelve lines in 60 pixels give the memo a scroll range of its own.
    memo->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"));
    box->setWidget(content);
    // Registers this box as the one the main form scrolls for wheel turns over editor controls.
    m.SetEditorScrollBox(box);
    m.resize(1200, 800);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));

    QWidget* target = overMemoWithFocus ? memo->viewport() : static_cast<QWidget*>(combo);
    if (overMemoWithFocus)
        memo->setFocus();
    else
        combo->setFocus();
    const QPoint local(5, 5);
    // An angle delta of (0, -120) is one notch downward; the two points are the event position in
    // target and in screen coordinates.
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);

    // The drop-down keeps index 0 in both rows: the wheel never changes its selection.
    QCOMPARE(combo->currentIndex(), 0);
    if (overMemoWithFocus) {
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        QVERIFY(memo->verticalScrollBar()->value() > 0);
    } else {
        QVERIFY(box->verticalScrollBar()->value() > 0);
    }
}

void TestMainWindow::helpDocument_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("viewerWorks");
    QTest::addColumn<QString>("message"); // start of the message; empty: none

    QTest::newRow("opened") << true << true << QString();
    // %1 is filled with the native path below; only the start of each message is compared.
    QTest::newRow("no viewer") << true << false << QStringLiteral("Die Hilfedatei \"%1\" konnte nicht geöffnet werden!\n"
                                                                 "Wahrscheinlich haben Sie keinen Adobe Reader");
    QTest::newRow("missing") << false << true << QStringLiteral("Die Hilfedatei %1 wurde nicht gefunden");
}

void TestMainWindow::helpDocument()
{
    QFETCH(bool, present);
    QFETCH(bool, viewerWorks);
    QFETCH(QString, message);
    TMainFixture f;
    TfrmMain& m = *f.frm;
    // The manual is looked up under DOC in the program folder.
    const QString path = QDir(f.env.ProgramDir()).filePath(QStringLiteral("DOC/Drenova-Handbuch.pdf"));
    if (present)
        writeBytes(path, "%PDF-1.4\n");
    QList<QUrl> opened;
    // Replaces the real URL opener; its return value says whether a viewer could open the file.
    m.fUrlOpener = [&](const QUrl& url) {
        opened << url;
        return viewerWorks;
    };

    m.menuHilfeHandbuch->trigger();
    // A missing file is reported without calling the opener.
    QCOMPARE(opened.size(), present ? 1 : 0);
    if (present)
        QCOMPARE(opened.first(), QUrl::fromLocalFile(path));
    if (message.isEmpty()) {
        QVERIFY(f.Messages().Messages().isEmpty());
    } else {
        QCOMPARE(f.Messages().Messages().size(), 1);
        QVERIFY2(f.Messages().Messages().first().sText.startsWith(message.arg(QDir::toNativeSeparators(path))),
                 qPrintable(f.Messages().Messages().first().sText));
        // Both failures are errors (mtFehler).
        QCOMPARE(f.Messages().Messages().first().typ, mtFehler);
    }
}

void TestMainWindow::firstShowLayout_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("rightWidth");  // -1: the right panel is hidden (single-window mode)
    QTest::addColumn<int>("helpHeight");

    // The window is 1200 x 800. Stored sizes of 260 and 200 are kept, while 700 and 500 are too
    // large and, like no stored values, give 300 and 253.
    const QByteArray window = "[frmMain]\nLeft=0\nTop=0\nWidth=1200\nHeight=800\n";
    QTest::newRow("stored sizes") << (window + "[]\npnlRight=260\npnlHelp=200\n") << 260 << 200;
    QTest::newRow("too large") << (window + "[]\npnlRight=700\npnlHelp=500\n") << 300 << 253;
    QTest::newRow("none stored") << window << 300 << 253;
    QTest::newRow("single windows") << (window + "[Main]\nSnglWindows=1\n") << -1 << -1;
}

void TestMainWindow::firstShowLayout()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, rightWidth);
    QFETCH(int, helpHeight);
    TMainFixture f(ini);
    TfrmMain& m = *f.frm;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    // The first-show work finishes later through the event loop, so the test waits until
    // IsFirstRun turns false.
    QTRY_VERIFY(!m.IsFirstRun());
    // Showing alone leaves the project marked saved.
    QVERIFY(f.projekt->bSaved);

    // In single-window mode the graph and the help go into their own windows, frmGraph and
    // frmHelferlein, and the Fenster menu appears.
    if (rightWidth < 0) {
        QVERIFY(!m.pnlRight->isVisible());
        QVERIFY(m.frmGraph->isVisible());
        QVERIFY(m.frmHelferlein->isVisible());
        QCOMPARE(m.fraGraph->parentWidget(), m.frmGraph);
        QCOMPARE(m.fraHelp->parentWidget(), m.frmHelferlein);
        QVERIFY(m.menuFenster->menuAction()->isVisible());
        return;
    }
    QVERIFY(m.pnlRight->isVisible());
    QVERIFY(!m.frmGraph->isVisible());
    QVERIFY(!m.menuFenster->menuAction()->isVisible());
    QCOMPARE(m.fraGraph->parentWidget(), m.pnlGraph);
    QCOMPARE(m.pnlRight->width(), rightWidth);
    QCOMPARE(m.pnlHelp->height(), helpHeight);
    // The splitters' limits.
    QVERIFY(m.pnlRight->minimumWidth() >= 120);
    QVERIFY(m.pnlTree->minimumWidth() > 320);

    // Closing stores the layout under the same keys.
    QVERIFY(m.close());
    // The values written on close equal the sizes shown, so a stored 700 is written back as 300.
    QCOMPARE(Env->fIniFile->ReadInteger(QString(), QStringLiteral("pnlRight"), 0), rightWidth);
    QCOMPARE(Env->fIniFile->ReadInteger(QString(), QStringLiteral("pnlHelp"), 0), helpHeight);
}

void TestMainWindow::firstShowReopensLastProjekt()
{
    // This fixture only writes the project files; the next one starts with an ini naming that
    // project as the last one.
    TMainFixture prepare;
    const QString file = makeProjekt(prepare, {QStringLiteral("S1"), QStringLiteral("S2")});
    // OpenLastProjekt=1 together with LastProjekt makes the first show load the project.
    TMainFixture f(QStringLiteral("[Main]\nOpenLastProjekt=1\nLastProjekt=%1\n").arg(file).toUtf8());
    f.frm->show();
    QTRY_VERIFY(!f.frm->IsFirstRun());
    QCOMPARE(f.para->GetActProjekt(), file);
    QVERIFY(f.TabVisible(f.frm->tsProjektdaten));
    QCOMPARE(f.frm->fraXML->Model()->rowCount(f.frm->fraXML->Node3DKSt), 2);
    // Nothing has changed yet: the program may close without asking.
    QVERIFY(f.projekt->bSaved);
    // Closes without any question, since nothing was changed.
    QVERIFY(f.frm->close());
    QVERIFY(f.Messages().Messages().isEmpty());
}

void TestMainWindow::formsFitTheFirstStartWindow_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("objektart"); // -1: the administrative data
    // Both objects are number 119001, told apart by Objektart: 2 for Schacht, 1 for Haltung.
    QTest::newRow("Schacht") << "119001" << 2;
    QTest::newRow("Haltung") << "119001" << 1;
    QTest::newRow("Admindaten") << "Administrative Daten" << -1;
}

void TestMainWindow::formsFitTheFirstStartWindow()
{
    QFETCH(QString, nummer);
    QFETCH(int, objektart);
    if (TTestEnvironment::SampleFile().isEmpty())
        QSKIP("shared ISYBAU data not found (DRENOVA_SHARED_DIR)");
    TMainFixture f;
    f.WithCatalogue(); // the fields in the sections
    TfrmMain& m = *f.frm;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QTRY_VERIFY(!m.IsFirstRun());
    f.OpenBytes(readBytes(TTestEnvironment::SampleFile()), QStringLiteral("Muster"));
    // The size of the first start, on a 1280 x 800 screen.
    m.resize(1200, 800);
    // Selected after the resize, so the form is laid out for 1200 x 800.
    m.fraXML->SelectNode(QModelIndex(), nummer, objektart);
    QCoreApplication::processEvents();
    // Administrative data is edited in fraMeta's scroll box, objects in fraATA's.
    QScrollArea* area = objektart < 0 ? m.fraMeta->sbContent : static_cast<QScrollArea*>(m.fraATA->sbATA);
    QTRY_VERIFY(area->isVisible());
    QCoreApplication::processEvents();
    // The sections open, as the user works in them.
    const QList<TVelaPanel*> panels = area->widget()->findChildren<TVelaPanel*>();
    // Visible, collapsed panels that have a collapse button are opened, so the width check covers
    // the fields inside them.
    for (TVelaPanel* panel : panels)
        if (panel->isVisible() && panel->pbCollapsed() && panel->CollapseButton())
            panel->CollapseButton()->click();
    QCoreApplication::processEvents();
    // An optional environment variable names a folder for a picture of each form, named after the
    // data tag.
    if (!qEnvironmentVariableIsEmpty("DRENOVA_SCREENSHOT_DIR"))
        m.grab().save(qEnvironmentVariable("DRENOVA_SCREENSHOT_DIR") +
                      QStringLiteral("/form-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    // Nothing to scroll sideways: the inputs take the width there is.
    QVERIFY2(!area->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("%1 > %2").arg(area->widget()->width()).arg(area->viewport()->width())));
}

void TestMainWindow::openISYBAUFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("file"); // "xml" or "xmlprj"
    // Each route opens either a bare ISYBAU file or a project file; the end state checked is the
    // same in all rows.
    QTest::newRow("ISYBAU file, menu") << "menu"
                                       << "xml";
    QTest::newRow("ISYBAU file, command line") << "command line"
                                               << "xml";
    QTest::newRow("ISYBAU file, dropped") << "drop"
                                          << "xml";
    QTest::newRow("project file, command line") << "command line"
                                                << "xmlprj";
    QTest::newRow("project file, dropped") << "drop"
                                           << "xmlprj";
}

void TestMainWindow::openISYBAUFile()
{
    QFETCH(QString, how);
    QFETCH(QString, file);
    // This fixture only produces a valid ISYBAU file, copied into geliefert so that no project
    // file sits beside it unless the row writes one.
    TMainFixture prepare;
    makeProjekt(prepare, {QStringLiteral("S1"), QStringLiteral("S2")}, QStringLiteral("Netz"));
    const QString made = prepare.Dir(QStringLiteral("p/Netz.XML"));
    // The ISYBAU file alone in a folder of its own, or with the project that names it.
    const QString folder = prepare.Dir(QStringLiteral("geliefert"));
    QDir().mkpath(folder);
    const QString xmlFile = folder + QStringLiteral("/Kanalnetz.xml");
    QVERIFY(QFile::copy(made, xmlFile));
    const QByteArray before = readBytes(xmlFile);
    const QString projekt = folder + QStringLiteral("/Kanalnetz.xmlprj");
    if (file == QLatin1String("xmlprj"))
        TMainFixture::WriteProjekt(projekt, QStringLiteral("Kanalnetz"), xmlFile);
    const QString opened = file == QLatin1String("xml") ? xmlFile : projekt;

    TMainFixture f;
    TfrmMain& m = *f.frm;
    if (how == QLatin1String("menu")) {
        f.sDialogAnswer = opened;
        m.menuISYBAUOeffnen->trigger();
        QCOMPARE(f.requests.size(), qsizetype(1));
        // With no project open, the dialog starts in the project folder from the parameters.
        QCOMPARE(f.requests.first().sDir, f.para->sProjektPath); // no project open yet
    } else if (how == QLatin1String("command line")) {
        // The start file is taken up on first show, hence the wait for IsFirstRun.
        m.SetStartFile(opened);
        m.show();
        QTRY_VERIFY(!m.IsFirstRun());
    } else {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(opened)});
        // The enter event must be accepted; a window that refuses it would not get the drop.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m, &drop);
        // QTRY_COMPARE allows the opening to finish later through the event loop.
        QTRY_COMPARE(f.para->GetActProjekt(), projekt);
    }

    // In every route the active project is Kanalnetz.xmlprj beside the opened file; for a bare
    // ISYBAU file it is created under that name.
    QCOMPARE(f.para->GetActProjekt(), projekt);
    QCOMPARE(f.projekt->sXMLFile, xmlFile);
    QCOMPARE(m.fraXML->Model()->rowCount(m.fraXML->Node3DKSt), 2);
    // The project file is beside the ISYBAU file and names it; the ISYBAU file is as it was.
    QVERIFY(QFile::exists(projekt));
    QVERIFY(QString::fromUtf8(readBytes(projekt)).contains(QStringLiteral("Kanalnetz.xml</XMLFile>")));
    QCOMPARE(readBytes(xmlFile), before);
    if (file == QLatin1String("xml"))
        QVERIFY(f.projekt->bSaved); // the project file is written at once
    // Dialogs now start in the project's folder.
    f.sDialogAnswer.clear();
    f.requests.clear();
    // With an empty answer the dialog only records its request, whose start folder is checked.
    m.ProjektOeffnen();
    QCOMPARE(f.requests.first().sDir, QFileInfo(projekt).absolutePath());
}

void TestMainWindow::openUnreadableISYBAUFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("projektBeside"); // p/Netz.xmlprj names p/Netz.XML; the user lets it take the file
    // The PDF bytes are not XML at all; the other rows break at a mistyped end tag.
    QTest::newRow("not XML at all (a dropped PDF)") << QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\n1 0 obj\n") << false;
    QTest::newRow("mistyped end tag")
        << QByteArrayLiteral("<?xml version=\"1.0\"?>\n<Identifikation><Version>2013-02</Versio>\n") << false;
    QTest::newRow("mistyped end tag, project beside says Ja")
        << QByteArrayLiteral("<?xml version=\"1.0\"?>\n<Identifikation><Version>2013-02</Versio>\n") << true;
}

// A file that cannot be read as ISYBAU is not made a project: no project file is written or
// turned to it, the user is told, and the start page is shown.
void TestMainWindow::openUnreadableISYBAUFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, projektBeside);
    TMainFixture f;
    const QString projekt = f.Dir(QStringLiteral("p/Netz.xmlprj"));
    if (projektBeside)
        makeProjekt(f, {QStringLiteral("S1")}, QStringLiteral("Netz"));
    // Empty when no project is beside, because readBytes returns nothing for a missing file.
    const QByteArray projektBytes = readBytes(projekt);
    const QString broken = f.Dir(QStringLiteral("p/Netz.isy"));
    writeBytes(broken, bytes);
    if (projektBeside)
        f.Messages().QueueAnswer(mrYes);

    // OpenFile returns false for an unreadable file.
    QVERIFY(!f.frm->OpenFile(broken));
    QCOMPARE(readBytes(projekt), projektBytes); // none made, or the one there unchanged
    QCOMPARE(readBytes(broken), bytes);
    QCOMPARE(f.para->GetActProjekt(), QString());
    QVERIFY(f.TabVisible(f.frm->tsProjektverwaltung));
    // The message names the file in native separators.
    QVERIFY2(f.Texts().join(QLatin1Char('\n')).contains(QDir::toNativeSeparators(broken)),
             qPrintable(f.Texts().join(QLatin1Char('\n'))));
}

void TestMainWindow::projectBesideNamesAnotherFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("switched");
    QTest::newRow("Ja: the project takes the opened file") << int(mrYes) << true;
    QTest::newRow("Nein: the project keeps its file") << int(mrNo) << false;
}

void TestMainWindow::projectBesideNamesAnotherFile()
{
    QFETCH(int, answer);
    QFETCH(bool, switched);
    TMainFixture f;
    // p/Netz.xmlprj names p/Netz.XML; the user opens p/Netz.xml's neighbour p/Netz.isy.
    const QString projekt = makeProjekt(f, {QStringLiteral("S1")}, QStringLiteral("Netz"));
    const QString own = f.Dir(QStringLiteral("p/Netz.XML"));
    const QString other = f.Dir(QStringLiteral("p/Netz.isy"));
    // A copy of the project's own file, so it loads and only the answer decides which file the
    // project keeps.
    QVERIFY(QFile::copy(own, other));
    const QByteArray projektBytes = readBytes(projekt);
    f.Messages().QueueAnswer(answer);
    // The open succeeds in both rows after exactly one question.
    QVERIFY(f.frm->OpenFile(other));
    QCOMPARE(f.Messages().Messages().size(), qsizetype(1));
    QCOMPARE(f.Messages().Messages().first().typ, mtFrage);
    QCOMPARE(f.projekt->sXMLFile, switched ? other : own);
    // The project file is rewritten only when it takes the other file.
    QCOMPARE(readBytes(projekt) == projektBytes, !switched);
}

void TestMainWindow::openAnotherAsksAboutUnsaved_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("firstWritten");
    // -1 queues no answer. Ja saves the first project before opening the second, Nein opens
    // without saving, and Abbrechen keeps the first project open.
    QTest::newRow("nothing unsaved: no question") << true << -1 << true << false;
    QTest::newRow("unsaved, Ja saves first") << false << int(mrYes) << true << true;
    QTest::newRow("unsaved, Nein gives it up") << false << int(mrNo) << true << false;
    QTest::newRow("unsaved, Abbrechen stays") << false << int(mrCancel) << false << false;
}

void TestMainWindow::openAnotherAsksAboutUnsaved()
{
    QFETCH(bool, saved);
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(bool, firstWritten);
    TMainFixture f;
    const QString firstProjekt = makeProjekt(f, {QStringLiteral("ALT1")}, QStringLiteral("Erstes"));
    const QString second = makeProjekt(f, {QStringLiteral("NEU1"), QStringLiteral("NEU2")}, QStringLiteral("Zweites"));
    // The first project's ISYBAU file, compared before and after to tell whether it was written.
    const QString first = f.Dir(QStringLiteral("p/Erstes.XML"));
    f.Open(firstProjekt);
    const QByteArray firstBytes = readBytes(first);
    f.projekt->SetSaved(saved);
    f.Messages().ClearMessages();
    if (answer >= 0)
        f.Messages().QueueAnswer(answer);

    QCOMPARE(f.frm->OpenFile(second), opened);
    // One question exactly when the first project is unsaved.
    QCOMPARE(f.env.Questions(), saved ? 0 : 1);
    QCOMPARE(f.para->GetActProjekt(), opened ? f.Dir(QStringLiteral("p/Zweites.xmlprj")) : firstProjekt);
    QCOMPARE(readBytes(first) != firstBytes, firstWritten);
}

void TestMainWindow::updateCheckWhenDue()
{
    TMainFixture f;
    TfrmMain& m = *f.frm;
    QDateTime now = QDateTime(QDate(2026, 4, 14), QTime(9, 0));
    // Supplies the test's time, moved forward by hand below.
    m.fClock = [&now] { return now; };
    m.dStartTime = now;
    // A last check a day before the start is long past, so only the start delay holds the first
    // check back.
    m.dLastUpdateCheck = now.addDays(-1);
    int checks = 0;
    // Replaces the real check and reports a newer version, so the menu entry appears.
    m.uHooks.CheckForUpdate = [&checks, &m] {
        ++checks;
        m.ShowUpdateResult(QStringLiteral("11.00.72"));
    };

    // Not in the first two minutes; then at most every six minutes.
    const QList<std::pair<int, int>> ticks = {{60, 0}, {119, 0}, {120, 1}, {300, 1}, {479, 1}, {480, 2}};
    // Traced through the pairs: no check at 60 or 119 seconds, the first at 120, then none at 300
    // or 479, and the second at 480, which is 360 seconds after the first.
    for (const auto& [seconds, expected] : ticks) {
        now = m.dStartTime.addSecs(seconds);
        m.TimerTick();
        QVERIFY2(checks == expected, qPrintable(QString::number(seconds)));
    }
    QVERIFY(m.menuUpdate->isVisible());
    // The tooltip carries the version passed to ShowUpdateResult.
    QCOMPARE(m.menuUpdate->toolTip(), QStringLiteral("Programmupdate \"11.00.72\" verfügbar"));
}

void TestMainWindow::missingWindowsAreReported()
{
    // Commands whose window is not part of the program say so instead of doing nothing.
    TMainFixture f;
    TfrmMain& m = *f.frm;
    m.ShowProjektTabs();
    // Both commands show the same notice, one message each.
    m.menuQGISImport->trigger();
    m.btnNewSchacht->click();
    QCOMPARE(f.Texts(), (QStringList{QStringLiteral("Diese Funktion wird derzeit nicht unterstützt"),
                                     QStringLiteral("Diese Funktion wird derzeit nicht unterstützt")}));
    QList<QList<int>> created;
    // Records the arguments of each new-object request in call order.
    m.uHooks.NewATA = [&](int objektArt, int kantenTyp, int bauwerksTyp, int knotenTyp) {
        created << QList<int>{objektArt, kantenTyp, bauwerksTyp, knotenTyp};
    };
    m.btnNewHaltung->click();
    m.popBauwerk->actions().at(6)->trigger();
    // Haltung gives (1, 0, -1, -1). The seventh Bauwerk entry, index 6, gives Objektart 2,
    // Bauwerkstyp 7 and Knotentyp 2, with Kantentyp -1.
    QCOMPARE(created, (QList<QList<int>>{{1, 0, -1, -1}, {2, -1, 7, 2}}));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

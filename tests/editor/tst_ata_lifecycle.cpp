/*
 * Drives the object editor, its tree and its field set through duplicating and deleting objects of
 * a sample document. After each step it checks the XML document, the tree's node count, the
 * project's number lists and the saved flag. initTestCase builds these once and wires the tree's
 * signals to the frame and the fields. init reloads the sample before every test, so each test
 * starts in browse state on unchanged data. Messages go to a scripted handler whose queued answers
 * and recorded texts the tests read, and snapshot and schemaProblems compare content and schema
 * validity across steps.
 */
#include <QtTest>

#include "common/test_env.h"
#include "editor/ata_frame.h"
#include "editor/object_tree.h"
#include "frame/environment.h"
#include "frame/messages.h"
#include "frame/ui/vela_sngl_btns.h"
#include "geometry/ata_references.h"
#include "model/ata_structure.h"
#include "model/reference_lists.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "model/xml_header.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Element name of each object under the collective, and the parent name of its common fields.
const QString csATA = u"AbwassertechnischeAnlage"_s;

// Looked up afresh on each call from the document held by dmXML, so it follows every reload or
// edit rather than keeping a stale node.
TXMLNode collective()
{
    return FindATACollective(HeaderRoot(dmXML->XMLDoc));
}

// An element as compact text: <Name>text</Name> or <Name><Child/>…</Name>.
QString compact(const TXMLNode& element)
{
    // Attributes are not included, and text is kept only for leaf elements. For example,
    // <A><B>x</B><C/></A> becomes "<A><B>x</B><C></C></A>".
    const QList<TXMLNode> children = element.childElements();
    QString inner;
    if (children.isEmpty())
        inner = element.text();
    for (const TXMLNode& c : children)
        inner += compact(c);
    return u"<%1>%2</%1>"_s.arg(element.localName(), inner);
}

// Every object of the document as compact text, by "Objektbezeichnung|Objektart".
QHash<QString, QString> snapshot()
{
    // QHash::insert replaces an existing key, so two elements with the same number and kind leave
    // only the later one; deleteTakesEveryElementOfTheObject depends on this.
    QHash<QString, QString> objects;
    for (TXMLNode ata = collective().firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA))
        objects.insert(
            u"%1|%2"_s.arg(GetChildStr(ata, u"Objektbezeichnung"_s)).arg(GetChildInt(ata, u"Objektart"_s)),
            compact(ata));
    return objects;
}

// The schema's verdict on the document as it would be written now: empty when it is valid.
QStringList schemaProblems()
{
    // The temporary directory and the written file are removed when this function returns, so
    // validation must finish inside it.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lifecycle.xml"_s);
    QString error;
    // A failed save returns only the save error, and no validation runs.
    if (!dmXML->XMLDoc.saveToFile(file, &error))
        return {error};
    QStringList problems;
    // Each message becomes "line: text", so a failure message points into the written file.
    for (const TXMLValidationMessage& m : ValidateXMLFile(file, TTestEnvironment::SchemaFile()))
        problems << u"%1: %2"_s.arg(m.iLine).arg(m.sMessage);
    // And the third-party validator, where it is installed.
    if (!QStandardPaths::findExecutable(u"xmllint"_s).isEmpty())
        problems << XmllintErrors(file, TTestEnvironment::SchemaFile());
    return problems;
}

} // namespace

// New, duplicated and deleted objects in the object editor with its tree, on the official
// master-data sample.
class TestATALifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void duplicateProposesAFreeNumber_data();
    void duplicateProposesAFreeNumber();
    void duplicateLeavesTheIdentityBehind();
    void deleteRefused_data();
    void deleteRefused();
    void deleteAnsweredNo();
    void deleteEdgesThenTheirNode();
    void deleteNeverChangesAFileOfAnotherFormat();
    void deleteTakesEveryElementOfTheObject();
    void sampleStaysValidThroughEveryStep();

private:
    // qFatal ends the whole test run, not just this test, because a missing field means the
    // hard-coded field names no longer match the loaded field set.
    TIsyFld* fld(const QString& parent, const QString& name) const
    {
        TIsyFld* f = fFlds->GetField(parent, name);
        if (!f)
            qFatal("no field %s/%s", qPrintable(parent), qPrintable(name));
        return f;
    }
    void type(const QString& parent, const QString& name, const QString& docValue) const
    {
        // The value is set in document form, and the set is then flagged as changed, the same as
        // an edit by hand.
        fld(parent, name)->SetDocVal(docValue);
        fFlds->SetFldChanged(true);
    }
    void loadSample() const
    {
        // QVERIFY here only leaves this helper, but the failure is still recorded against the
        // running test.
        QVERIFY(fXML->LoadXMLFromFile(TTestEnvironment::SampleFile()));
        fTree->Init();
        fFrame->LoadATAList();
        // Marked saved last, after loading has rebuilt the tree and list, so each test's bSaved
        // checks start from true.
        fProjekt->SetSaved(true);
    }
    bool select(const QString& nummer, int objektart) const
    {
        fTree->SelectNode(QModelIndex(), nummer, objektart);
        // Success is judged by what the frame now shows. A number the tree does not hold, or a
        // selection that never reaches the frame, gives false.
        return fFrame->sActNr == nummer && fFrame->iActObjektArt == objektart;
    }
    // "Duplizieren" ticked, then a new object of the shown kind.
    void duplicate() const
    {
        // Both the parameter and the frame's checkbox callback are forced on, so the copy takes
        // the shown object's values. The kind read next is that of the currently selected object.
        fPara->bCopyLast = true;
        fFrame->fDuplicateChecked = [] { return true; };
        const TATAKind kind = fFrame->ActKind();
        fFrame->NewATA(kind.iObjektart, kind.iKantenTyp, kind.iBauwerksTyp, kind.iKnotenTyp);
    }
    bool deleteShown() const
    {
        // Returns true both when a deletion is refused and when it completes, because either way
        // the tree ends in browse state. Callers check the document to tell the two apart.
        fFrame->VelaSnglBtns1->btnDelete()->click();
        return fTree->GetWorkState() == wsBrowse;
    }

    // All parts are owned here, are created in initTestCase and are released in a fixed order in
    // cleanupTestCase.
    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TPara> fPara;
    std::unique_ptr<TmodRef> fRef;
    std::unique_ptr<TdmProjekt> fProjekt;
    std::unique_ptr<TdmXML> fXML;
    std::unique_ptr<TfraXML> fTree;
    std::unique_ptr<TfraATA> fFrame;
    std::unique_ptr<TIsyFlds> fFlds;
};

void TestATALifecycle::initTestCase()
{
    // Without the sample, every test in the class is skipped rather than failed.
    if (TTestEnvironment::SampleFile().isEmpty())
        QSKIP("The shared ISYBAU data (../shared/isybau) is not there.");
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    fPara = std::make_unique<TPara>(fEnv->Root() + u"/docs"_s);
    fPara->LoadParams();
    fRef = std::make_unique<TmodRef>();
    fProjekt = std::make_unique<TdmProjekt>();
    fXML = std::make_unique<TdmXML>();
    fTree = std::make_unique<TfraXML>();
    fFrame = std::make_unique<TfraATA>();
    fFrame->resize(1000, 800);
    fFlds = std::make_unique<TIsyFlds>();
    // The field set builds its controls on the frame's panel and keeps the frame for callbacks.
    // The frame must therefore exist before LoadFlds.
    TIsyFldsHosts hosts;
    hosts.pATA = fFrame->PanelHost();
    hosts.aFraATA = fFrame.get();
    QVERIFY(fFlds->LoadFlds(hosts));
    fFrame->ConnectFields(fFlds.get());
    // The fields have no work state of their own; they read and set the tree's.
    fFlds->fOnGetWorkState = [this] { return fTree->GetWorkState(); };
    fFlds->fOnSetWorkState = [this](TWorkState state) { fTree->SetWorkState(state); };
    fFrame->SetTree(fTree.get());
    // Selecting in the tree loads the object's XML into the fields, which is how select() updates
    // sActNr.
    connect(fTree.get(), &TfraXML::LoadATA, fFrame.get(), &TfraATA::LoadXMLToFlds);
    connect(fTree.get(), &TfraXML::ClearFldChanged, fFlds.get(), [this] { fFlds->SetFldChanged(false); });
    // Init runs only after the fields, the tree and both connections are in place.
    fFrame->Init();
    fTree->show();
    fFrame->show();
}

void TestATALifecycle::init()
{
    // Each test starts with no recorded messages, no forced duplication and no pending edit.
    fEnv->Messages().ClearMessages();
    fPara->bCopyLast = false;
    fFrame->fDuplicateChecked = nullptr;
    fTree->SetWorkState(wsBrowse);
    fFlds->SetFldChanged(false);
    fFrame->VelaSnglBtns1->SetPnlState(psBrowse);
    // Reloading the sample undoes the deletions and copies of the previous test.
    loadSample();
}

void TestATALifecycle::cleanupTestCase()
{
    // The frame was given the tree and connected to the fields, so it goes before them. The
    // environment goes last.
    fFrame.reset();
    fFlds.reset();
    fTree.reset();
    fXML.reset();
    fProjekt.reset();
    fRef.reset();
    fPara.reset();
    fEnv.reset();
}

void TestATALifecycle::duplicateProposesAFreeNumber_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("objektart");
    // The number expected in the new object; empty means no number is proposed.
    QTest::addColumn<QString>("proposed");

    // The sample's edges and nodes are numbered 119001 … 119005, 119007, …: the next free
    // number is the first gap, whatever comes after it.
    QTest::newRow("Haltung, numbers after it taken") << "119001" << 1 << "119006";
    QTest::newRow("Haltung before a gap") << "119005" << 1 << "119006";
    QTest::newRow("Haltung with the highest edge number") << "211112" << 1 << "211113";
    QTest::newRow("Schacht, numbers after it taken") << "119001" << 2 << "119006";
    QTest::newRow("Schacht with the highest node number") << "211113" << 2 << "211114";
    // A number with letters yields no free number, leaving the field empty.
    QTest::newRow("a name with letters gives none") << "119004B01" << 1 << "";
}

void TestATALifecycle::duplicateProposesAFreeNumber()
{
    QFETCH(QString, nummer);
    QFETCH(int, objektart);
    QFETCH(QString, proposed);
    // The kind is captured before duplicating so the copy can be checked to keep it.
    QVERIFY(select(nummer, objektart));
    const TATAKind kind = fFrame->ActKind();
    duplicate();
    QCOMPARE(fFrame->sIncNum, proposed);
    QCOMPARE(fFlds->GetVal(csATA, u"Objektbezeichnung"_s), proposed);
    QCOMPARE(fFrame->ActKind(), kind);
    QCOMPARE(fTree->GetWorkState(), wsInsert);
    // Starting a duplicate already marks the project unsaved, before anything is written.
    QVERIFY(!fProjekt->bSaved);
    // Cancel returns to the original object, so the test leaves the document as it was.
    fFrame->VelaSnglBtns1->btnCancel()->click();
    QCOMPARE(fFrame->sActNr, nummer);
}

void TestATALifecycle::duplicateLeavesTheIdentityBehind()
{
    // Row 119001 with kind 2 is the Schacht used in the data rows above.
    QVERIFY(select(u"119001"_s, 2));
    const QString funktion = fFlds->GetVal(u"Schacht"_s, u"SchachtFunktion"_s);
    QVERIFY(!funktion.isEmpty());
    // The identity of the original, as another system would have given it.
    const QList<std::pair<QString, QString>> identity = {{csATA, u"LISAGUID"_s},
                                                         {csATA, u"AlteObjektbezeichnung"_s},
                                                         {u"Geometrie"_s, u"VorlaeufigeBezeichnung"_s}};
    // Each identity field is filled, so an empty value after duplicating shows it was cleared
    // rather than never set.
    for (const auto& [parent, name] : identity)
        fld(parent, name)->SetVal(u"ID-119001"_s, true);
    duplicate();
    for (const auto& [parent, name] : identity)
        QVERIFY2(fFlds->GetVal(parent, name).isEmpty(), qPrintable(name));
    QCOMPARE(fFlds->GetVal(u"Schacht"_s, u"SchachtFunktion"_s), funktion);
    // Schachttiefe is expected empty in the copy even though SchachtFunktion is carried over.
    QCOMPARE(fFlds->GetVal(u"Schacht"_s, u"Schachttiefe"_s), QString());
    fFrame->VelaSnglBtns1->btnCancel()->click();
}

void TestATALifecycle::deleteRefused_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("objektart");
    // Lines the refusal message must hold, each in the form "kind number (field that names the
    // object)".
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("Schacht at the end of pipes")
        << "119004" << 2 << QStringList{"Haltung 119003 (KnotenAblauf)", "Haltung 119004 (KnotenZulauf)"};
    QTest::newRow("Anschlusspunkt of a line")
        << "120015AP01" << 2 << QStringList{"Leitung 120015SE01 (KnotenAblauf)"};
    QTest::newRow("Haltung a line is connected to")
        << "120015" << 1
        << QStringList{"Leitung 120015SE01 (Anschlussdaten)", "Leitung 120015SE02 (Anschlussdaten)",
                       "Leitung 120015SE03 (Anschlussdaten)"};
    QTest::newRow("Bauwerk above pumps") << "119016PW01" << 2
                                         << QStringList{"Bauwerk 119016PU01 (UebergeordnetesBauwerk)",
                                                        "Bauwerk 119016PU04 (UebergeordnetesBauwerk)"};
}

void TestATALifecycle::deleteRefused()
{
    QFETCH(QString, nummer);
    QFETCH(int, objektart);
    QFETCH(QStringList, listed);
    QVERIFY(select(nummer, objektart));
    // Document bytes, node count and both number lists are captured so any change from a refused
    // deletion shows.
    const QByteArray before = fXML->XMLDoc.toBytes();
    const int nodes = fTree->Model()->NodeCount();
    const QStringList schaechte = fProjekt->slSchacht;
    const QStringList haltungen = fProjekt->slHaltung;
    QVERIFY(deleteShown());
    // One message, no question: what names the object, and nothing changed.
    const QList<TScriptedMessageHandler::TMessage>& shown = fEnv->Messages().Messages();
    QCOMPARE(shown.size(), 1);
    // A refusal tells the user why and asks nothing.
    QVERIFY(shown.first().typ != mtFrage);
    const QStringList lines = shown.first().sText.split(u'\n');
    QVERIFY2(lines.first().contains(u" %1 kann nicht gelöscht werden"_s.arg(nummer)),
             qPrintable(lines.first()));
    for (const QString& line : listed)
        QVERIFY2(lines.contains(line), qPrintable(line + u" in\n"_s + shown.first().sText));
    QVERIFY(fXML->XMLDoc.toBytes() == before);
    QCOMPARE(fTree->Model()->NodeCount(), nodes);
    QCOMPARE(fProjekt->slSchacht, schaechte);
    QCOMPARE(fProjekt->slHaltung, haltungen);
    // A refusal leaves the project saved and the same object shown.
    QVERIFY(fProjekt->bSaved);
    QCOMPARE(fFrame->sActNr, nummer);
}

void TestATALifecycle::deleteAnsweredNo()
{
    // The line 120015SE01 is named by nothing.
    QVERIFY(select(u"120015SE01"_s, 1));
    const QByteArray before = fXML->XMLDoc.toBytes();
    // The answer is queued before the click so the confirmation question receives No.
    fEnv->Messages().QueueAnswer(mrNo);
    QVERIFY(deleteShown());
    // Only the question appears; a No adds no further message.
    QCOMPARE(fEnv->MessageTexts(), QStringList{u"Soll der Datensatz 120015SE01 wirklich gelöscht werden?"_s});
    QVERIFY(fXML->XMLDoc.toBytes() == before);
    QVERIFY(fProjekt->bSaved);
    QCOMPARE(fFrame->sActNr, u"120015SE01"_s);
}

void TestATALifecycle::deleteEdgesThenTheirNode()
{
    // The manhole 119001 is named only by the pipe 119001; with that pipe gone it can go.
    QVERIFY(select(u"119001"_s, 2));
    // The manhole first shows one referrer, so it could not be deleted yet.
    QCOMPARE(fFrame->Referrers().size(), 1);
    QVERIFY(select(u"119001"_s, 1));
    QVERIFY(fFrame->Referrers().isEmpty());
    const int nodes = fTree->Model()->NodeCount();
    QVERIFY(deleteShown());
    QVERIFY(FindATA(collective(), u"119001"_s, 1).isNull());
    QVERIFY(!fProjekt->slHaltung.contains(u"119001"_s));
    QVERIFY(!fFrame->References().Contains(u"119001"_s, 1));
    // One tree node fewer, for the pipe.
    QCOMPARE(fTree->Model()->NodeCount(), nodes - 1);
    QVERIFY(!fProjekt->bSaved);
    // The object shown now is the one before it in the tree (the last manhole or structure).
    QVERIFY(!fFrame->sActNr.isEmpty());

    // Reset so that the second deletion's bSaved check is not already satisfied by the first.
    fProjekt->SetSaved(true);
    QVERIFY(select(u"119001"_s, 2));
    QVERIFY(fFrame->Referrers().isEmpty());
    QVERIFY(deleteShown());
    QVERIFY(FindATA(collective(), u"119001"_s, 2).isNull());
    QVERIFY(!fProjekt->slSchacht.contains(u"119001"_s));
    // Two nodes fewer in all: the pipe and now the manhole.
    QCOMPARE(fTree->Model()->NodeCount(), nodes - 2);
    QVERIFY(!fProjekt->bSaved);
    const QStringList problems = schemaProblems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestATALifecycle::deleteNeverChangesAFileOfAnotherFormat()
{
    // The object deleted is whichever comes first in that file, not a fixed number.
    QVERIFY(fXML->LoadXMLFromFile(
        TTestEnvironment::SharedFile(u"isybau/samples/official-2017/ISYBAU_XML-2017-Stammdaten.xml"_s)));
    // The document is expected to be read-only after loading.
    QVERIFY(fXML->ReadOnly());
    fTree->Init();
    fFrame->LoadATAList();
    fProjekt->SetSaved(true);
    const TXMLNode first = collective().firstChildElement(csATA);
    const QString nummer = GetChildStr(first, u"Objektbezeichnung"_s);
    QVERIFY(select(nummer, GetChildInt(first, u"Objektart"_s)));
    // Cleared after loading and selecting, so only messages from the delete are counted.
    fEnv->Messages().ClearMessages();
    const QByteArray before = fXML->XMLDoc.toBytes();
    QVERIFY(deleteShown());
    QCOMPARE(fEnv->MessageTexts().size(), 1);
    QVERIFY2(fEnv->MessageTexts().first().endsWith(u"Der Datensatz kann nicht gelöscht werden."_s),
             qPrintable(fEnv->MessageTexts().first()));
    QVERIFY(fXML->XMLDoc.toBytes() == before);
    QVERIFY(fProjekt->bSaved);
}

void TestATALifecycle::deleteTakesEveryElementOfTheObject()
{
    // A broken file holds the pipe 119001 twice: deleting it takes both.
    SetChildStr(FindATA(collective(), u"119002"_s, 1), u"Objektbezeichnung"_s, u"119001"_s);
    fTree->Init();
    fFrame->LoadATAList();
    QCOMPARE(fFrame->References().Occurrences(u"119001"_s, 1), 2);
    // Example: if the snapshot holds n keys, the document holds n + 1 elements. Deleting both
    // copies must leave n - 1 keys, which is objects - 2.
    const int objects = int(snapshot().size()) + 1; // the snapshot keys the two as one
    QVERIFY(select(u"119001"_s, 1));
    QVERIFY(deleteShown());
    QVERIFY(FindATA(collective(), u"119001"_s, 1).isNull());
    QCOMPARE(int(snapshot().size()), objects - 2);
    QVERIFY(!fProjekt->slHaltung.contains(u"119001"_s));
    QVERIFY(!fFrame->References().Contains(u"119001"_s, 1));
    // The manhole of the same number is another object and stays.
    QVERIFY(!FindATA(collective(), u"119001"_s, 2).isNull());
}

void TestATALifecycle::sampleStaysValidThroughEveryStep()
{
    const QHash<QString, QString> before = snapshot();
    // Logs the schema problems under the step's name and returns a bool, so a failure names the
    // step that broke validity.
    auto valid = [](const char* step) {
        const QStringList problems = schemaProblems();
        if (!problems.isEmpty())
            qWarning("%s: %s", step, qPrintable(problems.join(u'\n')));
        return problems.isEmpty();
    };

    // Duplicate a Haltung: it takes the next free number and, being a pipe of its own, new
    // nodes.
    QVERIFY(select(u"119001"_s, 1));
    duplicate();
    QCOMPARE(fFlds->GetVal(csATA, u"Objektbezeichnung"_s), u"119006"_s);
    // The copy is pointed at other manholes, so its nodes differ from those of the original pipe.
    type(u"Kante"_s, u"KnotenZulauf"_s, u"119002"_s);
    type(u"Kante"_s, u"KnotenZulaufTyp"_s, u"0"_s);
    type(u"Kante"_s, u"KnotenAblauf"_s, u"119003"_s);
    type(u"Kante"_s, u"KnotenAblaufTyp"_s, u"0"_s);
    // The edge length is recomputed from the new nodes before saving.
    fFrame->CalcKanteLaenge(QString(), QString());
    fFrame->VelaSnglBtns1->btnSave()->click();
    // On failure the messages shown so far are printed, since a save that does not return to
    // browse usually left a message.
    QVERIFY2(fTree->GetWorkState() == wsBrowse, qPrintable(fEnv->MessageTexts().join(u'\n')));
    QVERIFY(!FindATA(collective(), u"119006"_s, 1).isNull());
    QVERIFY(valid("Haltung dupliziert"));
    // The new pipe names its manholes: they are now held by it too.
    QVERIFY(select(u"119003"_s, 2));
    // The new pipe appears among the manhole's referrers, naming it in KnotenAblauf.
    QVERIFY(fFrame->Referrers().contains(
        TATARef{u"119006"_s, {1, 0, -1, -1}, u"KnotenAblauf"_s, u"119003"_s, 2, 0}));

    // Duplicate a Schacht.
    QVERIFY(select(u"119001"_s, 2));
    duplicate();
    // The manhole copy also gets 119006, so the new pipe 119006 does not take that number from the
    // manholes.
    QCOMPARE(fFlds->GetVal(csATA, u"Objektbezeichnung"_s), u"119006"_s);
    type(u"Schacht"_s, u"Schachttiefe"_s, u"2.10"_s);
    fFrame->VelaSnglBtns1->btnSave()->click();
    QVERIFY2(fTree->GetWorkState() == wsBrowse, qPrintable(fEnv->MessageTexts().join(u'\n')));
    QVERIFY(!FindATA(collective(), u"119006"_s, 2).isNull());
    QVERIFY(fProjekt->slSchacht.contains(u"119006"_s));
    QVERIFY(valid("Schacht dupliziert"));

    // The connection point 120015AP01 is named by the line 120015SE01 alone: the line goes
    // first, then the point.
    fEnv->Messages().ClearMessages();
    QVERIFY(select(u"120015SE01"_s, 1));
    QVERIFY(deleteShown());
    QVERIFY(FindATA(collective(), u"120015SE01"_s, 1).isNull());
    QVERIFY(valid("Leitung gelöscht"));
    QVERIFY(select(u"120015AP01"_s, 2));
    QVERIFY(fFrame->Referrers().isEmpty());
    QVERIFY(deleteShown());
    QVERIFY(FindATA(collective(), u"120015AP01"_s, 2).isNull());
    QVERIFY(!fProjekt->slAP.contains(u"120015AP01"_s));
    QVERIFY(valid("Anschlusspunkt gelöscht"));
    // No answer was queued, yet both objects were deleted, so the handler's default reply to a
    // question lets deletion proceed.
    QCOMPARE(fEnv->MessageTexts(),
             QStringList({u"Soll der Datensatz 120015SE01 wirklich gelöscht werden?"_s,
                          u"Soll der Datensatz 120015AP01 wirklich gelöscht werden?"_s}));

    // A manhole the pipes name stays.
    fEnv->Messages().ClearMessages();
    QVERIFY(select(u"119004"_s, 2));
    // The refusal must leave the document byte for byte as it was.
    const QByteArray held = fXML->XMLDoc.toBytes();
    QVERIFY(deleteShown());
    QCOMPARE(fEnv->Messages().Messages().size(), 1);
    QVERIFY(fXML->XMLDoc.toBytes() == held);
    // The project stays unsaved from the earlier steps; a refused deletion does not reset the
    // flag.
    QVERIFY(!fProjekt->bSaved);

    // Saved, the file is valid, and every object not touched is as it was.
    QVERIFY(valid("gespeichert"));
    const QHash<QString, QString> after = snapshot();
    // Keys of the two copies and the two deleted objects; every other key must compare equal to
    // the snapshot taken before.
    const QStringList touched = {u"119006|1"_s, u"119006|2"_s, u"120015SE01|1"_s, u"120015AP01|2"_s};
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (touched.contains(it.key()))
            continue;
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    // Two objects were added and two removed, so the key count is unchanged.
    QCOMPARE(after.size(), before.size());
    QVERIFY(!after.contains(u"120015SE01|1"_s));
    QVERIFY(!after.contains(u"120015AP01|2"_s));
    // The copies carry their own number and none of the original's identity.
    QVERIFY(after.value(u"119006|1"_s).contains(u"<Objektbezeichnung>119006</Objektbezeichnung>"_s));
    QVERIFY(!after.value(u"119006|2"_s).contains(u"VorlaeufigeBezeichnung"_s));
}

QTEST_MAIN(TestATALifecycle)
#include "tst_ata_lifecycle.moc"

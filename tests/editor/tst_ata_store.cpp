/*
 * Drives the ISYBAU object editor the way a user would: a TfraATA frame, its TIsyFlds field
 * catalogue and a TfraXML object tree are built once in initTestCase and wired together through
 * signals and work-state callbacks. Each test then loads a sample file, or builds a small document
 * from the header and kollektiv helpers. It selects or creates an object, types values and clicks
 * Edit, Save or Cancel. Finally it compares the stored XML, the project's name lists, the tree's
 * work state and the collected messages. Every test shares one frame, tree and catalogue, so init
 * resets their state before each test. catalogueByPath serves as an independent check of where
 * each value of the file belongs.
 */
#include <QtTest>

#include "common/test_env.h"
#include "editor/ata_frame.h"
#include "editor/object_tree.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/ui/vela_panel.h"
#include "frame/ui/vela_sngl_btns.h"
#include "geometry/ui/geo_grids.h"
#include "imports/ata_text.h"
#include "model/ata_structure.h"
#include "model/field_catalogue.h"
#include "model/reference_lists.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "model/xml_header.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Element name of one object; the helpers below walk the collective's children with this name as
// siblings.
const QString csATA = u"AbwassertechnischeAnlage"_s;
// Schema path prefix of an object; paths without a field are stored with this prefix and the
// following slash cut off, so the expected set reads relative to the object.
const QString csObjektPath = csATASchemaPath.toString();

// Directory of the shared official samples; an empty result makes initTestCase skip every test.
QString sampleDir()
{
    return TTestEnvironment::SharedFile(u"isybau/samples/official-2013"_s);
}

// The field switched off on the page "Felder" for the whole test: its element must survive
// every store untouched.
const QString csOffGroup = u"Schacht"_s;
const QString csOffField = u"Innenschutz"_s;

// Looked up afresh on each call from whatever document fXML holds now, so it follows every setXml,
// clear and LoadXMLFromFile that a test does.
TXMLNode collective()
{
    return FindATACollective(HeaderRoot(dmXML->XMLDoc));
}

// Matches on both Objektbezeichnung and Objektart; a null node comes back when nothing matches,
// which renameInPlace checks for the old name.
TXMLNode object(const QString& nummer, int objektart)
{
    return FindATA(collective(), nummer, objektart);
}

// Objektbezeichnung and Objektart of every object of the document, in document order.
QList<std::pair<QString, int>> objects()
{
    // The order is document order; renameInPlace relies on this when it compares an object's index
    // before and after a rename.
    QList<std::pair<QString, int>> list;
    for (TXMLNode ata = collective().firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA))
        list.append({GetChildStr(ata, u"Objektbezeichnung"_s), GetChildInt(ata, u"Objektart"_s)});
    return list;
}

// The first object of a kind in the document.
std::pair<QString, int> firstOfKind(const TATAKind& kind)
{
    // Walks the objects in document order and returns the first whose kind matches.
    for (TXMLNode ata = collective().firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA)) {
        const TATAKind k = ReadATAKind(ata);
        // For Objektart 1 only the edge type is compared, otherwise only the node type; a negative
        // iBauwerksTyp in the wanted kind accepts any structure type. Example: {1, 0, -1, -1}
        // matches the first object with Objektart 1 and edge type 0, the kind the tests use as
        // Haltung.
        if (k.iObjektart == kind.iObjektart &&
            (kind.iObjektart == 1 ? k.iKantenTyp == kind.iKantenTyp : k.iKnotenTyp == kind.iKnotenTyp) &&
            (kind.iBauwerksTyp < 0 || k.iBauwerksTyp == kind.iBauwerksTyp))
            return {GetChildStr(ata, u"Objektbezeichnung"_s), k.iObjektart};
    }
    // An empty pair when no object matches; callers would then select an empty name.
    return {};
}

// A value as the file means it: booleans by their truth.
QString meaning(const TIsyFld* f, const QString& text)
{
    // Boolean texts are reduced to "1" or "0" by their parsed truth, so two spellings with the
    // same truth compare equal; text that does not parse is returned unchanged and still fails the
    // comparison.
    if (f->aIft == iftBoolean) {
        const std::optional<bool> b = IsyFldParseBool(text);
        return b ? (*b ? u"1"_s : u"0"_s) : text;
    }
    return text;
}

// Where the catalogue puts a value of the file: element path -> catalogue row, taken from the
// catalogue's own account of the schema, independent of the editor's structure table.
QHash<QString, int> catalogueByPath()
{
    // Keyed by the full element path; QHash::insert replaces, so when two rows yield the same path
    // the later row wins.
    QHash<QString, int> map;
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    // Starts after the first ciIsyFldKollektivCount rows, so those rows never get a path here, and
    // rows without an element name are skipped.
    for (int i = ciIsyFldKollektivCount; i < int(defs.size()); ++i) {
        const TIsyFldDef& def = defs[std::size_t(i)];
        if (def.svElement.isEmpty())
            continue;
        // One row may sit under several parent paths, so several keys can lead to the same row.
        const QStringList parents = IsyFldSchemaParentPaths(def);
        for (const QString& parent : parents)
            map.insert(parent + u'/' + def.svElement.toString(), i);
    }
    return map;
}

// The identification of a data collective and its values as a new project writes them.
QString kollektiv(const QString& kennung, const QString& kommentar)
{
    // Builds one entry for Kennungen. %1 is the Kennung and %2 an optional Kommentar element, left
    // out entirely when the comment is empty. newCollective expects the comment to reappear as the
    // collective's Beschreibung.
    return u"<Kollektiv><Kennung>%1</Kennung><Kollektivart>1</Kollektivart><Kollektiveigenschaft><Stammdaten>"
           "<Stammdatentyp>1</Stammdatentyp><Bautechnik>1</Bautechnik><Geometrie>1</Geometrie><Sanierung>0"
           "</Sanierung><Umfeld>0</Umfeld></Stammdaten></Kollektiveigenschaft><Regelwerk>2</Regelwerk>"
           "<Bearbeitungsstand>2020-01-01</Bearbeitungsstand>%2</Kollektiv>"_s.arg(
               kennung, kommentar.isEmpty() ? QString() : u"<Kommentar>%1</Kommentar>"_s.arg(kommentar));
}

QString header(const QString& kennungen, const QString& collectives)
{
    // Wraps Kennungen entries and collective elements into a minimal Identifikation document;
    // either argument may be empty, as newCollective passes no collective at all.
    return u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Identifikation "
           "xmlns=\"http://www.ofd-hannover.la/Identifikation\"><Version>2013-02</"
           "Version><Admindaten><Liegenschaft>"
           "<Liegenschaftsnummer>1</Liegenschaftsnummer><Liegenschaftsbezeichnung>L</"
           "Liegenschaftsbezeichnung>"
           "</Liegenschaft></Admindaten><Datenkollektive><Datenstatus>1</"
           "Datenstatus><Erstellungsdatum>2020-01-01"
           "</Erstellungsdatum><Kennungen>%1</Kennungen>%2</Datenkollektive></Identifikation>"_s.arg(
               kennungen, collectives);
}

} // namespace

// The object editor with the catalogue of the whole program and an object tree, on the
// official master-data sample: loading, storing, new objects.
class TestATAStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loadsEveryValueOfTheSample_data();
    void loadsEveryValueOfTheSample();
    void nameListsAreTheObjectsByKind();
    void olderNamesAreReadAndMoved();
    void unchangedStoreKeepsTheDocument_data();
    void unchangedStoreKeepsTheDocument();
    void storeFromFieldsKeepsEveryValue_data();
    void storeFromFieldsKeepsEveryValue();
    void newSchachtInSchemaOrder();
    void newCollective_data();
    void newCollective();
    void clearedFieldsAndGroupsGo();
    void switchedOffFieldStays();
    void anschlussdaten_data();
    void anschlussdaten();
    void negativeDepth_data();
    void negativeDepth();
    void refusedChecks_data();
    void refusedChecks();
    void noDocumentNoStore();
    void renameInPlace();
    void cancelRestores();
    void duplicateNextNumber();
    void newObjectValidates_data();
    void newObjectValidates();

private:
    // qFatal ends the whole run rather than failing one test, so a field missing from the
    // catalogue never leads to a null dereference further on.
    TIsyFld* fld(const QString& parent, const QString& name) const
    {
        TIsyFld* f = fFlds->GetField(parent, name);
        if (!f)
            qFatal("no field %s/%s", qPrintable(parent), qPrintable(name));
        return f;
    }
    // Sets a value as the user would type it (the document's notation converted for display)
    // and marks the catalogue changed.
    void type(const QString& parent, const QString& name, const QString& docValue) const
    {
        fld(parent, name)->SetDocVal(docValue);
        fFlds->SetFldChanged(true);
    }
    // The order matters: the document first, then the tree built from it, then the frame's object
    // lists. A failing QVERIFY here only returns from this helper, and the calling test goes on
    // after the failure is recorded.
    void loadSample(const QString& file) const
    {
        QVERIFY(fXML->LoadXMLFromFile(file));
        fTree->Init();
        fFrame->LoadATAList();
    }
    // Selects the object's node in the tree, which loads it into the editor.
    void select(const QString& nummer, int objektart) const
    {
        // SelectNode makes the tree emit LoadATA, which initTestCase connects to LoadXMLToFlds.
        // The QCOMPARE then confirms that the frame took the object as its current one.
        fTree->SelectNode(QModelIndex(), nummer, objektart);
        QCOMPARE(fFrame->sActNr, nummer);
    }
    // Clicking the panel buttons runs the same path as a user, including the checks before storing
    // and the change of work state.
    void edit() const { fFrame->VelaSnglBtns1->btnEdit()->click(); }
    void save() const { fFrame->VelaSnglBtns1->btnSave()->click(); }
    // One straight edge in the Kanten grid: an edge object is refused without a start and an end.
    void edgeGeometry() const
    {
        // The grids are found as a child of the frame. Rows 1 and 2 get two points with the same
        // Hochwert and Rechtswert values 10 apart.
        TGeoGrids* grids = fFrame->findChild<TGeoGrids*>();
        QVERIFY(grids);
        TGeoGridLine start;
        start.sRechtswert = u"32570396.311"_s;
        start.sHochwert = u"5933236.000"_s;
        start.sPunktattributAbwasser = u"SMP"_s;
        TGeoGridLine end = start;
        end.sRechtswert = u"32570406.311"_s;
        grids->SetGridLine(ggKanten, 1, start);
        grids->SetGridLine(ggKanten, 2, end);
    }

    // Owned for the whole test case; cleanupTestCase releases them frame first and environment
    // last, the reverse of the order initTestCase builds them in.
    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TPara> fPara;
    std::unique_ptr<TmodRef> fRef;
    std::unique_ptr<TdmProjekt> fProjekt;
    std::unique_ptr<TdmXML> fXML;
    std::unique_ptr<TfraXML> fTree;
    std::unique_ptr<TfraATA> fFrame;
    std::unique_ptr<TIsyFlds> fFlds;
};

void TestATAStore::initTestCase()
{
    // A skip in initTestCase skips every test of the class.
    if (sampleDir().isEmpty())
        QSKIP("The shared ISYBAU data (../shared/isybau) is not there.");
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    // The parameters are read from the docs folder of the freshly created test environment.
    fPara = std::make_unique<TPara>(fEnv->Root() + u"/docs"_s);
    fPara->LoadParams();
    fRef = std::make_unique<TmodRef>();
    fProjekt = std::make_unique<TdmProjekt>();
    fXML = std::make_unique<TdmXML>();
    // The check box of the switched-off field is written to the ini file before LoadFlds runs; the
    // check after LoadFlds confirms that no control was made for it.
    const int off = IsyFldIndex(csOffGroup, csOffField);
    QVERIFY(Env->fIniFile->WriteBool(csCheckBoxesSection.toString(), IsyFldCheckBoxKey(off), false));

    fTree = std::make_unique<TfraXML>();
    fFrame = std::make_unique<TfraATA>();
    fFrame->resize(1000, 800);
    fFlds = std::make_unique<TIsyFlds>();
    // The hosts give LoadFlds the frame's panel host and the frame itself as the places for its
    // panels.
    TIsyFldsHosts hosts;
    hosts.pATA = fFrame->PanelHost();
    hosts.aFraATA = fFrame.get();
    QVERIFY(fFlds->LoadFlds(hosts));
    QVERIFY(!fFlds->FldHasControl(csOffGroup, csOffField));
    fFrame->ConnectFields(fFlds.get());
    // The catalogue keeps no work state of its own: both callbacks forward to the tree, so the
    // catalogue and the tree always report the same state.
    fFlds->fOnGetWorkState = [this] { return fTree->GetWorkState(); };
    fFlds->fOnSetWorkState = [this](TWorkState state) { fTree->SetWorkState(state); };
    fFrame->SetTree(fTree.get());
    // Selecting in the tree loads the object into the fields, and the tree's ClearFldChanged
    // resets the catalogue's changed flag.
    connect(fTree.get(), &TfraXML::LoadATA, fFrame.get(), &TfraATA::LoadXMLToFlds);
    connect(fTree.get(), &TfraXML::ClearFldChanged, fFlds.get(), [this] { fFlds->SetFldChanged(false); });
    // Init runs only after the frame is wired to fields and tree. Both widgets are shown so that
    // panel visibility is real, which newObjectValidates tests with isHidden.
    fFrame->Init();
    fTree->show();
    fFrame->show();
}

void TestATAStore::init()
{
    // Resets what one test can leave behind for the next: messages, checks on, no copying of the
    // last object, no duplicate question, and both the tree and the button panel in browse. A
    // refused store, for example, leaves the tree in wsInsert.
    fEnv->Messages().ClearMessages();
    fFrame->bNoChkAtaBefPost = false;
    fPara->bCopyLast = false;
    fFrame->fDuplicateChecked = nullptr;
    fTree->SetWorkState(wsBrowse);
    fFlds->SetFldChanged(false);
    fFrame->VelaSnglBtns1->SetPnlState(psBrowse);
}

void TestATAStore::cleanupTestCase()
{
    fFrame.reset();
    fFlds.reset();
    fTree.reset();
    fXML.reset();
    fProjekt.reset();
    fRef.reset();
    fPara.reset();
    fEnv.reset();
}

// ---- loading ----------------------------------------------------------------------------------

void TestATAStore::loadsEveryValueOfTheSample_data()
{
    // Each row runs the test once with the working decimal separator set to this character.
    QTest::addColumn<QChar>("separator");
    QTest::newRow("point") << QChar(u'.');
    QTest::newRow("comma") << QChar(u',');
}

void TestATAStore::loadsEveryValueOfTheSample()
{
    QFETCH(QChar, separator);
    // The scope object switches the working decimal separator for the rest of this test; the
    // checks at the end look for this character in the shown values.
    const TDecimalSeparatorScope scope(separator);
    loadSample(TTestEnvironment::SampleFile());
    // The sample has no Haltung with connection data: one gets it.
    const std::pair<QString, int> haltung = firstOfKind({1, 0, -1, -1});
    TXMLNode h = object(haltung.first, 1).firstChildElement(u"Kante"_s).firstChildElement(u"Haltung"_s);
    TXMLNode anschluss = AddChildInOrder(h, u"Anschlussdaten"_s);
    // The Kommentar with leading and trailing blanks shows whether loading keeps the blanks.
    for (const auto& [name, value] : {std::pair{u"Objektbezeichnung"_s, u"L7"_s},
                                      {u"Kantentyp"_s, u"1"_s},
                                      {u"Entfernung"_s, u"12.35"_s},
                                      {u"Fixierung"_s, u"AB"_s},
                                      {u"Kommentar"_s, u" mit Blanks "_s}})
        SetChildStr(anschluss, name, value);

    // The sample must hold exactly 314 objects; the same count is checked again by
    // nameListsAreTheObjectsByKind and renameInPlace.
    const QHash<QString, int> byPath = catalogueByPath();
    QSet<QString> kinds;
    QSet<QString> withoutField;
    int values = 0;
    const QList<std::pair<QString, int>> list = objects();
    QCOMPARE(list.size(), 314);
    for (const auto& [nummer, objektart] : list) {
        select(nummer, objektart);
        const TXMLNode ata = object(nummer, objektart);
        const TATAKind kind = ReadATAKind(ata);
        // After each selection the frame's kind must equal the kind read from the element, the
        // tree must be in browse, and loading must not have set the changed flag.
        QCOMPARE(fFrame->ActKind(), kind);
        QCOMPARE(fTree->GetWorkState(), wsBrowse);
        QVERIFY(!fFlds->bFldChanged);
        // A key such as "1/0/-1/-1" per kind; the set collects the distinct kinds met, checked
        // against 8 after the loop.
        kinds.insert(u"%1/%2/%3/%4"_s.arg(kind.iObjektart)
                         .arg(kind.iKantenTyp)
                         .arg(kind.iKnotenTyp)
                         .arg(kind.iBauwerksTyp));

        // Every text element of the object (its geometry aside) shows in its field.
        QList<TXMLNode> stack{ata};
        // A depth-first walk with an explicit stack. Elements with children are expanded, and only
        // leaves are compared with their fields.
        while (!stack.isEmpty()) {
            const TXMLNode node = stack.takeLast();
            if (node.localName() == u"Geometriedaten")
                continue;
            const QList<TXMLNode> children = node.childElements();
            if (!children.isEmpty()) {
                stack.append(children);
                continue;
            }
            const QString path = ElementPath(node);
            const auto it = byPath.constFind(path);
            // A leaf whose path the catalogue does not know is recorded relative to the object
            // path instead of being compared.
            if (it == byPath.cend()) {
                withoutField.insert(path.mid(csObjektPath.size() + 1));
                continue;
            }
            const TIsyFld* f = fFlds->Fld(*it);
            // A field without control shows nothing and is left out; in this fixture that is the
            // switched-off field.
            if (!f->HasControl())
                continue;
            QCOMPARE(meaning(f, f->GetDocVal()), meaning(f, node.text()));
            ++values;
        }
    }
    // The sample holds manholes, connection points, Haltungen, Leitungen and structures of
    // four kinds; only Bauwerk/Kommentar has no field.
    QCOMPARE(kinds.size(), 8);
    // Exactly one path of the whole sample lacks a field, and more than 5000 leaf values must have
    // been compared.
    QCOMPARE(withoutField, QSet<QString>{u"Knoten/Bauwerk/Kommentar"_s});
    QVERIFY(values > 5000);
    // Numbers show with the working separator.
    select(firstOfKind({2, -1, 0, -1}).first, 2);
    // This relies on the first manhole's depth being shown with decimals.
    QVERIFY(fld(u"Schacht"_s, u"Schachttiefe"_s)->GetVal().contains(separator));
    select(haltung.first, 1);
    // The Entfernung of 12.35 set above must show as 12, the separator and 35, e.g. "12,35" in the
    // comma row.
    QCOMPARE(fld(u"Anschlussdaten"_s, u"Entfernung"_s)->GetVal(), u"12"_s + separator + u"35"_s);
    QCOMPARE(fld(u"Anschlussdaten"_s, u"Kommentar"_s)->GetVal(), u" mit Blanks "_s);
}

void TestATAStore::nameListsAreTheObjectsByKind()
{
    loadSample(TTestEnvironment::SampleFile());
    // The file read on its own, as a stream.
    QFile file(TTestEnvironment::SampleFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QHash<QString, QStringList> expected;
    QString nummer;
    QString objektart;
    QString typ;
    QStringList path;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // path holds the names of the open elements. At the start of each object the three
        // collected values are cleared.
        if (token == QXmlStreamReader::StartElement) {
            path << xml.name().toString();
            if (xml.name() == csATA) {
                nummer.clear();
                objektart.clear();
                typ.clear();
            }
        } else if (token == QXmlStreamReader::Characters && path.size() >= 2) {
            const QString parent = path.at(path.size() - 2);
            if (parent == csATA && path.last() == u"Objektbezeichnung")
                nummer += xml.text();
            else if (parent == csATA && path.last() == u"Objektart")
                objektart += xml.text();
            else if (path.last() == u"KantenTyp" || path.last() == u"KnotenTyp")
                typ = path.last() + xml.text().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            // Each object is filed under its key when its element closes; path is then popped so
            // it keeps matching the open elements.
            if (xml.name() == csATA)
                expected[objektart + u':' + typ].append(nummer);
            path.removeLast();
        }
    }
    // Seven lists by key; Bauwerk is the only one reached through a node type of 2.
    const QHash<QString, const QStringList*> lists = {
        {u"2:KnotenTyp0"_s, &fProjekt->slSchacht}, {u"2:KnotenTyp1"_s, &fProjekt->slAP},
        {u"2:KnotenTyp2"_s, &fProjekt->slBauwerk}, {u"1:KantenTyp0"_s, &fProjekt->slHaltung},
        {u"1:KantenTyp1"_s, &fProjekt->slLeitung}, {u"1:KantenTyp2"_s, &fProjekt->slRinne},
        {u"1:KantenTyp3"_s, &fProjekt->slGerinne}};
    int total = 0;
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        QStringList want = expected.value(it.key());
        // Sorted case-insensitively, and the project's list must match this order exactly.
        std::sort(want.begin(), want.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(*it.value(), want);
        total += int(want.size());
    }
    // A total of 314 shows that every object of the file ends up in one of the seven lists.
    QCOMPARE(total, 314);
}

void TestATAStore::olderNamesAreReadAndMoved()
{
    // A file of an older program: its values show, and storing the object moves them to the
    // schema's names and places, which the schema then accepts.
    const QString haltung =
        u"<AbwassertechnischeAnlage><Objektbezeichnung>H1</Objektbezeichnung><Objektart>1</Objektart>"
        "<Status>0</Status><ArtMassnahme>2</ArtMassnahme><Kante><KantenTyp>0</KantenTyp><KnotenZulauf>S1"
        "</KnotenZulauf><KnotenZulaufTyp>0</KnotenZulaufTyp><KnotenAblauf>S2</KnotenAblauf><KnotenAblaufTyp>0"
        "</KnotenAblaufTyp><SohlhoeheZulauf>50.10</SohlhoeheZulauf><SohlhoeheAblauf>50.00</SohlhoeheAblauf>"
        "<Laenge>12.50</Laenge><Haltung><RohrLaenge>2.00</RohrLaenge></Haltung></"
        "Kante><Geometrie><GeoObjektart>4"
        "</GeoObjektart><GeoObjekttyp>L</GeoObjekttyp><Geometriedaten/></Geometrie></AbwassertechnischeAnlage>"_s;
    QString schaechte;
    for (const QString& nummer : {u"S1"_s, u"S2"_s})
        schaechte +=
            u"<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung><Objektart>2</Objektart>"
            "<Knoten><KnotenTyp>0</KnotenTyp><Schacht><Schachttiefe>2.00</Schachttiefe></Schacht></Knoten>"
            "<Geometrie><Geometriedaten/></Geometrie></AbwassertechnischeAnlage>"_s.arg(nummer);
    fXML->XMLDoc.setXml(
        header(kollektiv(u"STA01"_s, QString()), u"<Stammdatenkollektiv><Kennung>STA01</Kennung>"_s +
                                                     schaechte + haltung + u"</Stammdatenkollektiv>"_s));
    fTree->Init();
    fFrame->LoadATAList();
    select(u"H1"_s, 1);
    // The old values already show in the fields under the schema's names.
    QCOMPARE(fFlds->GetVal(u"Haltung"_s, u"Rohrlaenge"_s), u"2.00"_s);
    QCOMPARE(fFlds->GetVal(u"Sanierung"_s, u"ArtMassnahme"_s), u"2"_s);
    // Before the store the document must fail validation because of the old names.
    QVERIFY(!fXML->XMLDoc.validate(TTestEnvironment::SchemaFile()).isEmpty());
    edit();
    edgeGeometry();
    save();
    QVERIFY2(fEnv->MessageTexts().isEmpty(), qPrintable(fEnv->MessageTexts().join(u'|')));
    const TXMLNode ata = object(u"H1"_s, 1);
    QCOMPARE(CompactXml(ata.firstChildElement(u"Kante"_s).firstChildElement(u"Haltung"_s)),
             u"<Haltung><Rohrlaenge>2.00</Rohrlaenge></Haltung>"_s);
    QCOMPARE(CompactXml(ata.firstChildElement(u"Sanierung"_s)),
             u"<Sanierung><ArtMassnahme>2</ArtMassnahme></Sanierung>"_s);
    // After the store ArtMassnahme is gone from the object's level, and the whole document passes
    // the schema.
    QVERIFY(ata.firstChildElement(u"ArtMassnahme"_s).isNull());
    const QStringList problems = SchemaProblems(fXML->XMLDoc);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// ---- storing without changes --------------------------------------------------------------------

void TestATAStore::unchangedStoreKeepsTheDocument_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QChar>("separator");
    // When checks is false, bNoChkAtaBefPost is set so the checks before storing are skipped for
    // that row.
    QTest::addColumn<bool>("checks");
    // The master data pass every check; the hydraulic files lack values the checks ask for,
    // so there the store is run without them.
    QTest::newRow("Stammdaten") << u"ISYBAU_XML-2013-Stammdaten.xml"_s << QChar(u'.') << true;
    QTest::newRow("Stammdaten, comma") << u"ISYBAU_XML-2013-Stammdaten.xml"_s << QChar(u',') << true;
    QTest::newRow("Sanierung und Abnahme")
        << u"ISYBAU_XML-2013-Stammdaten_Sanierung_Abnahme.xml"_s << QChar(u',') << false;
    QTest::newRow("Modellnetz Einzelregen")
        << u"ISYBAU_XML-2013_Modellnetz_und_Berechnungen_Einzelregen_1_Zielgroesse.xml"_s << QChar(u'.')
        << false;
    QTest::newRow("Modellnetz Seriensimulation")
        << u"ISYBAU_XML-2013-Modellnetz_und_Berechnungen_Seriensimulation_fuer_Klassifizierung.xml"_s
        << QChar(u',') << false;
}

void TestATAStore::unchangedStoreKeepsTheDocument()
{
    QFETCH(QString, file);
    QFETCH(QChar, separator);
    QFETCH(bool, checks);
    const TDecimalSeparatorScope scope(separator);
    const QString path = sampleDir() + u'/' + file;
    loadSample(path);
    // A byte snapshot: after storing every object unchanged, the document must match it byte for
    // byte, so element order, text and formatting must all survive.
    const QByteArray before = fXML->XMLDoc.toBytes();
    fFrame->bNoChkAtaBefPost = !checks;
    const QList<std::pair<QString, int>> list = objects();
    QVERIFY(!list.isEmpty());
    for (const auto& [nummer, objektart] : list) {
        select(nummer, objektart);
        edit();
        QCOMPARE(fTree->GetWorkState(), wsEdit);
        save();
        // The object's name is put in front of the messages, so a failure shows which object was
        // refused.
        QVERIFY2(fEnv->MessageTexts().isEmpty(),
                 qPrintable(nummer + u": "_s + fEnv->MessageTexts().join(u'|')));
        QCOMPARE(fTree->GetWorkState(), wsBrowse);
        // After each store the tree is back in browse and the same object is still the current
        // one.
        QCOMPARE(fFrame->sActNr, nummer);
    }
    QVERIFY(fXML->XMLDoc.toBytes() == before);
}

void TestATAStore::storeFromFieldsKeepsEveryValue_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::newRow("point") << QChar(u'.');
    QTest::newRow("comma") << QChar(u',');
}

void TestATAStore::storeFromFieldsKeepsEveryValue()
{
    // Every object is written anew from the fields alone (its element is gone from the
    // document when it is stored): every value travels through the fields and back, with the
    // decimal comma too.
    QFETCH(QChar, separator);
    const TDecimalSeparatorScope scope(separator);
    loadSample(TTestEnvironment::SampleFile());
    const QList<std::pair<QString, int>> list = objects();
    for (const auto& [nummer, objektart] : list) {
        select(nummer, objektart);
        // The element is changed to what the fields can reproduce, then taken out of the
        // collective, so the store has only the fields to write from.
        TXMLNode ata = object(nummer, objektart);
        // What the fields cannot hold is not expected back: the comment of a structure and the
        // switched-off field. The points of the geometry travel through the grids.
        TXMLNode bauwerk = ata.firstChildElement(u"Knoten"_s).firstChildElement(u"Bauwerk"_s);
        // An empty value drops the element, since the expected text must lack it; the switched-off
        // field's element goes the same way.
        SetChildStr(bauwerk, u"Kommentar"_s, QString());
        SetChildStr(ata.firstChildElement(u"Knoten"_s).firstChildElement(csOffGroup), csOffField, QString());
        const QString expected = CompactXml(ata);
        collective().removeChild(ata);

        edit();
        save();
        QVERIFY2(fEnv->MessageTexts().isEmpty(), qPrintable(fEnv->MessageTexts().join(u'|')));
        // The rewritten element must equal the expected text; the count check after the loop shows
        // that no object was lost or doubled.
        QCOMPARE(CompactXml(object(nummer, objektart)), expected);
    }
    QCOMPARE(objects().size(), list.size());
}

// ---- new objects ------------------------------------------------------------------------------

void TestATAStore::newSchachtInSchemaOrder()
{
    // An empty master-data collective, so the new manhole is the only object afterwards.
    fXML->XMLDoc.setXml(header(kollektiv(u"STA01"_s, QString()),
                               u"<Stammdatenkollektiv><Kennung>STA01</Kennung></Stammdatenkollektiv>"_s));
    fTree->Init();
    fFrame->LoadATAList();
    fFrame->NewSchacht();
    QCOMPARE(fTree->GetWorkState(), wsInsert);
    // Only six values are typed. Objektart, KnotenTyp, GeoObjekttyp P and the empty Geometriedaten
    // in the expected text come from the store itself, all in schema order.
    type(csATA, u"Objektbezeichnung"_s, u"S9"_s);
    type(csATA, u"Status"_s, u"0"_s);
    type(u"Schacht"_s, u"SchachtFunktion"_s, u"1"_s);
    type(u"Schacht"_s, u"Schachttiefe"_s, u"2.5"_s);
    type(u"Geometrie"_s, u"GeoObjektart"_s, u"6"_s);
    save();
    QVERIFY2(fEnv->MessageTexts().isEmpty(), qPrintable(fEnv->MessageTexts().join(u'|')));

    QCOMPARE(CompactXml(object(u"S9"_s, 2)),
             u"<AbwassertechnischeAnlage><Objektbezeichnung>S9</Objektbezeichnung><Objektart>2</Objektart>"
             "<Status>0</Status><Knoten><KnotenTyp>0</KnotenTyp><Schacht><SchachtFunktion>1</SchachtFunktion>"
             "<Schachttiefe>2.5</Schachttiefe></Schacht></Knoten><Geometrie><GeoObjektart>6</GeoObjektart>"
             "<GeoObjekttyp>P</GeoObjekttyp><Geometriedaten/></Geometrie></AbwassertechnischeAnlage>"_s);
    QCOMPARE(fTree->GetWorkState(), wsBrowse);
    QCOMPARE(fTree->GetActNrFromNode(), u"S9"_s);
    // The name list of manholes holds only the new object, the tree's current node is S9, and the
    // changed flag is cleared after the store.
    QCOMPARE(fProjekt->slSchacht, QStringList{u"S9"_s});
    QCOMPARE(fFrame->sActNr, u"S9"_s);
    QVERIFY(!fFlds->bFldChanged);
    QVERIFY(fXML->XMLDoc.validate(TTestEnvironment::SchemaFile()).isEmpty());
}

void TestATAStore::newCollective_data()
{
    QTest::addColumn<QString>("kennungen");
    QTest::addColumn<QString>("expected");
    // Without any Kennungen entry the identification STA01 is expected. In the second row the
    // first entry is turned into Kollektivart 2, so only STA07 counts as master data. In the third
    // row a description of 120 characters is expected cut to 100.
    QTest::newRow("without a collective") << QString() << u"<Kennung>STA01</Kennung>"_s;
    QTest::newRow("the master-data collective")
        << kollektiv(u"ZUS01"_s, u"Zustand"_s).replace(u"<Kollektivart>1"_s, u"<Kollektivart>2"_s) +
               kollektiv(u"STA07"_s, u"Netz Nord"_s)
        << u"<Kennung>STA07</Kennung><Beschreibung>Netz Nord</Beschreibung>"_s;
    QTest::newRow("a long description")
        << kollektiv(u"STA02"_s, QString(120, u'x'))
        << u"<Kennung>STA02</Kennung><Beschreibung>%1</Beschreibung>"_s.arg(QString(100, u'x'));
}

void TestATAStore::newCollective()
{
    // The first object makes the master-data collective: its identification and description
    // come from the collective's entry in Kennungen, at their schema places.
    QFETCH(QString, kennungen);
    QFETCH(QString, expected);
    // A header with no collective at all, so the first saved object must create the
    // Stammdatenkollektiv.
    fXML->XMLDoc.setXml(header(kennungen, QString()));
    fTree->Init();
    fFrame->LoadATAList();
    fFrame->NewAP();
    type(csATA, u"Objektbezeichnung"_s, u"AP1"_s);
    type(csATA, u"Status"_s, u"0"_s);
    type(u"Anschlusspunkt"_s, u"Punktkennung"_s, u"AP"_s);
    type(u"Geometrie"_s, u"GeoObjektart"_s, u"8"_s);
    save();
    QVERIFY2(fEnv->MessageTexts().isEmpty(), qPrintable(fEnv->MessageTexts().join(u'|')));
    const QString stamm = CompactXml(collective());
    // startsWith shows that identification and description come before the first object.
    QVERIFY2(stamm.startsWith(u"<Stammdatenkollektiv>"_s + expected + u"<AbwassertechnischeAnlage>"_s),
             qPrintable(stamm));
}

void TestATAStore::clearedFieldsAndGroupsGo()
{
    loadSample(TTestEnvironment::SampleFile());
    // A manhole with a value and a group to clear.
    QString nummer;
    for (const auto& [n, art] : objects()) {
        const TXMLNode s = object(n, art).firstChildElement(u"Knoten"_s).firstChildElement(u"Schacht"_s);
        if (!s.firstChildElement(u"ArtEinstieghilfe"_s).isNull() &&
            !s.firstChildElement(u"Aufbau"_s).isNull()) {
            nummer = n;
            break;
        }
    }
    QVERIFY(!nummer.isEmpty());
    // What is expected: the file without the cleared value and without the group whose every
    // value was cleared.
    TXMLDocument file;
    file.loadFromFile(TTestEnvironment::SampleFile());
    const TXMLNode original = FindATA(FindATACollective(file.root()), nummer, 2);
    TXMLNode s = original.firstChildElement(u"Knoten"_s).firstChildElement(u"Schacht"_s);
    SetChildStr(s, u"ArtEinstieghilfe"_s, QString());
    s.removeChild(s.firstChildElement(u"Aufbau"_s));

    select(nummer, 2);
    edit();
    type(u"Schacht"_s, u"ArtEinstieghilfe"_s, QString());
    // SetVal is used directly here, without type; the changed flag was already set by the type
    // call just before.
    for (int row : ATAGroupFields(u"Aufbau"))
        fFlds->Fld(row)->SetVal(QString());
    save();
    QVERIFY2(fEnv->MessageTexts().isEmpty(), qPrintable(fEnv->MessageTexts().join(u'|')));
    QCOMPARE(CompactXml(object(nummer, 2)), CompactXml(original));
}

void TestATAStore::switchedOffFieldStays()
{
    // A field without control leaves its element as it is, also when the object changes.
    loadSample(TTestEnvironment::SampleFile());
    // The first manhole must carry an Innenschutz, while its field shows empty because it has no
    // control.
    const std::pair<QString, int> schacht = firstOfKind({2, -1, 0, -1});
    select(schacht.first, 2);
    const TXMLNode s =
        object(schacht.first, 2).firstChildElement(u"Knoten"_s).firstChildElement(u"Schacht"_s);
    const QString innenschutz = GetChildStr(s, csOffField);
    QVERIFY(!innenschutz.isEmpty());
    QVERIFY(fFlds->GetVal(csOffGroup, csOffField).isEmpty());
    edit();
    // A different value is stored so the object really changes; the switched-off element must
    // still keep its text.
    type(u"Schacht"_s, u"Schachttiefe"_s, u"3.33"_s);
    save();
    const TXMLNode after =
        object(schacht.first, 2).firstChildElement(u"Knoten"_s).firstChildElement(u"Schacht"_s);
    QCOMPARE(GetChildStr(after, u"Schachttiefe"_s), u"3.33"_s);
    QCOMPARE(GetChildStr(after, csOffField), innenschutz);
}

void TestATAStore::anschlussdaten_data()
{
    // values is a list of "Field=Value" pairs split at ';'. Edge type 0 puts the data under
    // Haltung, 1 under Leitung. In the Leitung row Kommentar is typed first but expected last, so
    // element order follows the schema, not the typing.
    QTest::addColumn<int>("kantenTyp");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    QTest::newRow("Haltung without connection data") << 0 << QString() << QString() << QString();
    QTest::newRow("Haltung with connection data")
        << 0 << u"Objektbezeichnung=L1;Kantentyp=1;Entfernung=2.5"_s
        << u"<Anschlussdaten><Objektbezeichnung>L1</Objektbezeichnung><Kantentyp>1</Kantentyp><Entfernung>2.5"
           "</Entfernung></Anschlussdaten>"_s
        << QString();
    QTest::newRow("Leitung without connection data") << 1 << QString() << QString() << QString();
    QTest::newRow("Leitung with connection data")
        << 1 << u"Kommentar=am Ende;Objektbezeichnung=H1;Kantentyp=0"_s
        << u"<Anschlussdaten><Objektbezeichnung>H1</Objektbezeichnung><Kantentyp>0</Kantentyp><Kommentar>am "
           u"Ende"
           "</Kommentar></Anschlussdaten>"_s
        << QString();
    QTest::newRow("connection data without Kantentyp")
        << 1 << u"Objektbezeichnung=H1"_s << QString()
        << u"Der Kantentyp der Anschlussdaten darf nicht leer sein. Der Datensatz kann so nicht gespeichert "
           "werden!"_s;
}

void TestATAStore::anschlussdaten()
{
    // The schema requires Objektbezeichnung and Kantentyp of connection data: without any
    // value there is no element, and an incomplete one is refused.
    QFETCH(int, kantenTyp);
    QFETCH(QString, values);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    loadSample(TTestEnvironment::SampleFile());
    // The first two manholes of the name list serve as start and end of the new edge.
    const QString zulauf = fProjekt->slSchacht.at(0);
    const QString ablauf = fProjekt->slSchacht.at(1);
    fFrame->NewATA(1, kantenTyp, -1, -1);
    type(csATA, u"Objektbezeichnung"_s, u"NEU1"_s);
    type(csATA, u"Status"_s, u"0"_s);
    type(u"Kante"_s, u"KnotenZulauf"_s, zulauf);
    type(u"Kante"_s, u"KnotenZulaufTyp"_s, u"0"_s);
    type(u"Kante"_s, u"KnotenAblauf"_s, ablauf);
    type(u"Kante"_s, u"KnotenAblaufTyp"_s, u"0"_s);
    type(u"Kante"_s, u"SohlhoeheZulauf"_s, u"50.1"_s);
    type(u"Kante"_s, u"SohlhoeheAblauf"_s, u"50"_s);
    const QStringList parts = values.split(u';', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        type(u"Anschlussdaten"_s, part.section(u'=', 0, 0), part.section(u'=', 1));
    edgeGeometry();
    // Snapshot for the refused case: the document must stay byte for byte the same, and the tree
    // must stay in wsInsert.
    const QByteArray before = fXML->XMLDoc.toBytes();
    save();
    if (!message.isEmpty()) {
        QCOMPARE(fEnv->MessageTexts(), QStringList{message});
        QVERIFY(fXML->XMLDoc.toBytes() == before);
        QCOMPARE(fTree->GetWorkState(), wsInsert);
        return;
    }
    QVERIFY2(fEnv->MessageTexts().isEmpty(), qPrintable(fEnv->MessageTexts().join(u'|')));
    const TXMLNode group = object(u"NEU1"_s, 1)
                               .firstChildElement(u"Kante"_s)
                               .firstChildElement(kantenTyp == 0 ? u"Haltung"_s : u"Leitung"_s);
    QVERIFY(!group.isNull());
    // In the rows with no values expected is empty, so Anschlussdaten must be absent.
    QCOMPARE(CompactXml(group.firstChildElement(u"Anschlussdaten"_s)), expected);
}

void TestATAStore::negativeDepth_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::newRow("point") << QChar(u'.');
    QTest::newRow("comma") << QChar(u',');
}

void TestATAStore::negativeDepth()
{
    // A negative depth is stored as its absolute value with two decimals; the field shows it
    // with the working separator, the document with the point.
    QFETCH(QChar, separator);
    const TDecimalSeparatorScope scope(separator);
    loadSample(TTestEnvironment::SampleFile());
    const QString nummer = firstOfKind({2, -1, 0, -1}).first;
    select(nummer, 2);
    edit();
    // SetVal takes the value as shown, with the working separator, e.g. "-2,5" in the comma row.
    fld(u"Schacht"_s, u"Schachttiefe"_s)->SetVal(u"-2"_s + separator + u"5"_s);
    // BeforePost is called directly so the field can be read after the check has rewritten it;
    // save then runs the full path.
    QVERIFY(fFrame->BeforePost());
    QCOMPARE(fld(u"Schacht"_s, u"Schachttiefe"_s)->GetVal(), u"2"_s + separator + u"50"_s);
    save();
    const TXMLNode s = object(nummer, 2).firstChildElement(u"Knoten"_s).firstChildElement(u"Schacht"_s);
    // The document holds the value with a point and two decimals: "-2,5" becomes "2,50" in the
    // field and "2.50" in the file.
    QCOMPARE(GetChildStr(s, u"Schachttiefe"_s), u"2.50"_s);
}

void TestATAStore::refusedChecks_data()
{
    QTest::addColumn<int>("knotenTyp");
    QTest::addColumn<int>("bauwerkstyp");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("expected");
    // Every refusal message ends with this sentence.
    const QString tail = u" Der Datensatz kann so nicht gespeichert werden!"_s;
    // Each row gives node type and structure type for NewATA, typed values as "Group/Field=Value",
    // and the messages in the order they are expected. In the "existing" row %1 stands for the
    // name of the sample's first manhole.
    QTest::newRow("nothing given") << 0 << -1 << QString()
                                   << QStringList{u"Die Objektbezeichnung darf nicht leer sein."_s + tail,
                                                  u"Die GeoObjektart darf nicht leer sein."_s + tail,
                                                  u"Der Status darf nicht leer sein."_s + tail,
                                                  u"Die Schachtfunktion darf nicht leer sein."_s + tail,
                                                  u"Die Schachttiefe darf nicht leer sein."_s + tail};
    QTest::newRow("an existing Objektbezeichnung")
        << 0 << -1
        << u"AbwassertechnischeAnlage/Objektbezeichnung=%1;Schacht/SchachtFunktion=1;"
           "Schacht/Schachttiefe=1.2"_s
        << QStringList{
               u"Ein Objekt mit der Objektbezeichnung \"%1\" existiert bereits (Objektart 2 - Knoten)."_s +
               tail};
    QTest::newRow("two infiltration kinds")
        << 2 << 12
        << u"AbwassertechnischeAnlage/Objektbezeichnung=V1;Versickerungsanlage/Versickerungsanlagetyp=2;"
           "Mulde_Teich/Laenge=2.5;Rohr_Rigole/Laenge=3"_s
        << QStringList{u"Von den Abschnitten Mulde/Teich, Rohrrigole, Versickerungsschacht und "
                       "Versickerungsfläche darf nur einer ausgefüllt sein."_s +
                       tail};
    QTest::newRow("no infiltration kind")
        << 2 << 12 << u"AbwassertechnischeAnlage/Objektbezeichnung=V1"_s
        << QStringList{u"Der Versickerungsanlagetyp darf nicht leer sein."_s + tail,
                       u"Einer der Abschnitte Mulde/Teich, Rohrrigole, Versickerungsschacht oder "
                       "Versickerungsfläche muss ausgefüllt sein."_s +
                           tail};
    QTest::newRow("treatment plant")
        << 2 << 3
        << u"AbwassertechnischeAnlage/Objektbezeichnung=B1;Schlammfang/GesamtSpeicher=2;Fettabscheider/Nenngroesse=2"_s
        << QStringList{
               u"Die Behandlungsart darf nicht leer sein."_s + tail,
               u"Von den Abschnitten Schlammfang, Leichtflüssigkeitsabscheider, Stärkeabscheider, "
               "Fettabscheider, Emulsionspaltanlage, Stapelbecken und Neutralisationsanlage darf nur einer "
               "ausgefüllt sein."_s +
                   tail};
    QTest::newRow("superordinate structure")
        << 2 << 8 << u"AbwassertechnischeAnlage/Objektbezeichnung=D1;UebergeordnetesBauwerk/Anlagentyp=2"_s
        << QStringList{u"Die Objektbezeichnung des übergeordneten Bauwerks darf nicht leer sein."_s + tail};
}

void TestATAStore::refusedChecks()
{
    // Each failing check is told once; nothing is written and the new object stays in the
    // editor.
    QFETCH(int, knotenTyp);
    QFETCH(int, bauwerkstyp);
    QFETCH(QString, values);
    QFETCH(QStringList, expected);
    loadSample(TTestEnvironment::SampleFile());
    const QString existing = fProjekt->slSchacht.at(0);
    fFrame->NewATA(2, -1, bauwerkstyp, knotenTyp);
    // Only rows with values also get Status and GeoObjektart, so the "nothing given" row alone
    // expects messages for those two.
    const bool filled = !values.isEmpty();
    if (filled) {
        type(csATA, u"Status"_s, u"0"_s);
        type(u"Geometrie"_s, u"GeoObjektart"_s, u"6"_s);
    }
    // The placeholder is filled with the existing manhole's name before splitting; a key splits at
    // its first '/' into group and field.
    const QStringList parts = values.arg(existing).split(u';', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString key = part.section(u'=', 0, 0);
        type(key.section(u'/', 0, 0), key.section(u'/', 1), part.section(u'=', 1));
    }
    const QByteArray before = fXML->XMLDoc.toBytes();
    save();
    QStringList want;
    for (const QString& e : expected)
        want << e.arg(existing);
    // The exact list is compared, so each message must come once and in this order.
    QCOMPARE(fEnv->MessageTexts(), want);
    QVERIFY(fXML->XMLDoc.toBytes() == before);
    QCOMPARE(fTree->GetWorkState(), wsInsert);
}

void TestATAStore::noDocumentNoStore()
{
    // A project whose ISYBAU file could not be read has an empty document: a new object is
    // refused with a message and stays in the editor, nothing is lost without a word.
    fXML->XMLDoc.clear();
    fTree->Init();
    fFrame->NewATA(2, -1, -1, 0);
    type(csATA, u"Objektbezeichnung"_s, u"S1"_s);
    save();
    QCOMPARE(
        fEnv->MessageTexts(),
        QStringList{
            u"Das Projekt hat kein lesbares ISYBAU-Dokument. Der Datensatz kann so nicht gespeichert werden!"_s});
    QCOMPARE(fTree->GetWorkState(), wsInsert);
    // The typed name stays in its field and the document stays empty.
    QCOMPARE(fld(csATA, u"Objektbezeichnung"_s)->GetVal(), u"S1"_s);
    QVERIFY(fXML->XMLDoc.isEmpty());
}

void TestATAStore::renameInPlace()
{
    // A renamed object keeps its element and its place; the tree and the name lists follow.
    loadSample(TTestEnvironment::SampleFile());
    const std::pair<QString, int> schacht = firstOfKind({2, -1, 0, -1});
    // The manhole's position in document order before the rename.
    const qsizetype index = objects().indexOf(schacht);
    select(schacht.first, 2);
    edit();
    type(csATA, u"Objektbezeichnung"_s, u"ZZ-umbenannt"_s);
    save();
    QVERIFY2(fEnv->MessageTexts().isEmpty(), qPrintable(fEnv->MessageTexts().join(u'|')));
    const QList<std::pair<QString, int>> after = objects();
    QCOMPARE(after.size(), 314);
    // The same position now holds the new name, so the element was renamed in place, not removed
    // and appended.
    QCOMPARE(after.at(index), std::make_pair(u"ZZ-umbenannt"_s, 2));
    QVERIFY(object(schacht.first, 2).isNull());
    QVERIFY(fProjekt->slSchacht.contains(u"ZZ-umbenannt"_s));
    QVERIFY(!fProjekt->slSchacht.contains(schacht.first));
    // The project's manhole list must equal the lists read back from the stored collective.
    QCOMPARE(fProjekt->slSchacht, ReadATANameLists(collective()).slSchacht);
    QCOMPARE(fTree->GetActNrFromNode(), u"ZZ-umbenannt"_s);
    // Sorted: the renamed manhole is the last manhole of the tree.
    const QModelIndex node = fTree->ActNodeId();
    const TTreeData* next = fTree->Model()->Data(node.sibling(node.row() + 1, 0));
    QVERIFY(next && next->iObjektArt == 2 && next->iKnotentyp == 1);
}

void TestATAStore::cancelRestores()
{
    loadSample(TTestEnvironment::SampleFile());
    const QByteArray before = fXML->XMLDoc.toBytes();
    const std::pair<QString, int> schacht = firstOfKind({2, -1, 0, -1});
    select(schacht.first, 2);
    // The depth as shown before editing; it must come back both after a cancelled edit and after a
    // cancelled new object.
    const QString depth = fFlds->GetVal(u"Schacht"_s, u"Schachttiefe"_s);

    // An edit cancelled: the object is shown as stored.
    edit();
    type(u"Schacht"_s, u"Schachttiefe"_s, u"9.99"_s);
    fFrame->VelaSnglBtns1->btnCancel()->click();
    QCOMPARE(fFlds->GetVal(u"Schacht"_s, u"Schachttiefe"_s), depth);
    QCOMPARE(fTree->GetWorkState(), wsBrowse);
    QVERIFY(!fFlds->bFldChanged);

    // A new object cancelled: its node goes, the object before is shown again.
    const int nodes = fTree->Model()->NodeCount();
    fFrame->NewSchacht();
    QCOMPARE(fTree->Model()->NodeCount(), nodes + 1);
    type(csATA, u"Objektbezeichnung"_s, u"S-neu"_s);
    fFrame->VelaSnglBtns1->btnCancel()->click();
    QCOMPARE(fTree->Model()->NodeCount(), nodes);
    QCOMPARE(fFrame->sActNr, schacht.first);
    QCOMPARE(fFlds->GetVal(u"Schacht"_s, u"Schachttiefe"_s), depth);
    // Neither cancel touches the document.
    QVERIFY(fXML->XMLDoc.toBytes() == before);
}

void TestATAStore::duplicateNextNumber()
{
    // "Duplizieren": a new Haltung of the shown one's kind takes its values and the next
    // point number; what belongs to the single pipe is left empty.
    loadSample(TTestEnvironment::SampleFile());
    const std::pair<QString, int> haltung = firstOfKind({1, 0, -1, -1});
    // The first Haltung is renamed to "17" directly in the document, so the tree is rebuilt with
    // Init before selecting it.
    SetChildStr(object(haltung.first, 1), u"Objektbezeichnung"_s, u"17"_s);
    fTree->Init();
    // Two coordinates, numbered 17 and 18, are added to the project's points; the following point
    // number 18 is expected in sIncNum.
    TKoord k;
    EmptyKoordNotFound(k);
    for (const QString& nummer : {u"17"_s, u"18"_s}) {
        k.sNummer = nummer;
        fProjekt->arrKoord.append(k);
    }
    select(u"17"_s, 1);
    const QString material = fFlds->GetVal(u"Kante"_s, u"Material"_s);
    QVERIFY(!material.isEmpty());
    QVERIFY(!fFlds->GetVal(u"Kante"_s, u"Laenge"_s).isEmpty());
    // Copying the last object is switched on, and the duplicate question is answered yes through
    // the callback, so no dialog waits.
    fPara->bCopyLast = true;
    fFrame->fDuplicateChecked = [] { return true; };
    fFrame->NewHaltung();
    QCOMPARE(fFrame->sIncNum, u"18"_s);
    QCOMPARE(fFlds->GetVal(csATA, u"Objektbezeichnung"_s), u"18"_s);
    QCOMPARE(fFlds->GetVal(u"Kante"_s, u"Material"_s), material);
    for (const QString& name : {u"SohlhoeheZulauf"_s, u"SohlhoeheAblauf"_s, u"KnotenAblauf"_s, u"Laenge"_s})
        QVERIFY2(fFlds->GetVal(u"Kante"_s, name).isEmpty(), qPrintable(name));
    // The pipe is named after the manhole it starts at.
    QCOMPARE(fFlds->GetVal(u"Kante"_s, u"KnotenZulauf"_s), u"18"_s);
    QCOMPARE(fTree->GetWorkState(), wsInsert);
    // Cancel and clearing arrKoord undo this test's changes to the shared project; init does not
    // reset arrKoord.
    fFrame->VelaSnglBtns1->btnCancel()->click();
    fProjekt->arrKoord.clear();
}

// ---- a new object of every kind, every field filled ---------------------------------------------

void TestATAStore::newObjectValidates_data()
{
    QTest::addColumn<int>("objektart");
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("bauwerkstyp");
    // Six rows for nodes and edges, then structure types 1 to 13. Types 3 and 12 get one row for
    // each alternative panel, with every other alternative left empty. Type 12 also leaves A757
    // empty in all rows but the one keeping A754.
    QTest::addColumn<QStringList>("leaveEmpty"); // panels of the other alternatives of a choice

    QTest::newRow("Schacht") << 2 << 0 << -1 << QStringList();
    QTest::newRow("Anschlusspunkt") << 2 << 1 << -1 << QStringList();
    QTest::newRow("Haltung") << 1 << 0 << -1 << QStringList();
    QTest::newRow("Leitung") << 1 << 1 << -1 << QStringList();
    QTest::newRow("Rinne") << 1 << 2 << -1 << QStringList();
    QTest::newRow("Gerinne") << 1 << 3 << -1 << QStringList();
    const QStringList anlagen = {u"A735"_s, u"A736"_s, u"A737"_s, u"A738"_s, u"A739"_s, u"A740"_s, u"A741"_s};
    const QStringList versickerung = {u"A752"_s, u"A753"_s, u"A754"_s, u"A755"_s};
    for (int typ = 1; typ <= 13; ++typ) {
        if (typ == 3) {
            for (const QString& keep : anlagen) {
                QStringList others = anlagen;
                others.removeAll(keep);
                QTest::addRow("Bauwerk 3 with %s", qPrintable(keep)) << 2 << 2 << 3 << others;
            }
        } else if (typ == 12) {
            for (const QString& keep : versickerung) {
                QStringList others = versickerung;
                others.removeAll(keep);
                // The cover belongs to the infiltration shaft.
                if (keep != u"A754")
                    others << u"A757"_s;
                QTest::addRow("Bauwerk 12 with %s", qPrintable(keep)) << 2 << 2 << 12 << others;
            }
        } else {
            QTest::addRow("Bauwerk %d", typ) << 2 << 2 << typ << QStringList();
        }
    }
}

void TestATAStore::newObjectValidates()
{
    QFETCH(int, objektart);
    QFETCH(int, typ);
    QFETCH(int, bauwerkstyp);
    QFETCH(QStringList, leaveEmpty);
    // The comma is the working separator here, while values go in through type in the document's
    // notation, so every number also passes the conversion.
    const TDecimalSeparatorScope scope(u',');
    loadSample(TTestEnvironment::SampleFile());
    // A surrounding an infiltration plant can refer to.
    TXMLNode umfelder = AddChildInOrder(collective(), u"Umfelder"_s);
    SetChildStr(AddChildInOrder(umfelder, u"Umfeld"_s), u"Bezeichnung"_s, u"U1"_s);
    // Existing manholes, Haltung and Bauwerk of the sample, used as targets of the references.
    const QString schacht1 = fProjekt->slSchacht.at(0);
    const QString schacht2 = fProjekt->slSchacht.at(1);
    const QString haltung = fProjekt->slHaltung.at(0);
    const QString bauwerk = fProjekt->slBauwerk.at(0);

    // The edge type is passed only for Objektart 1 and the node type only for 2; the other
    // argument is -1.
    fFrame->NewATA(objektart, objektart == 1 ? typ : -1, bauwerkstyp, objektart == 2 ? typ : -1);
    // Values keyed by "PNode/Field" for fields that must name existing objects or need a specific
    // code; GeoObjekttyp is L for an edge and P for a node.
    const QHash<QString, QString> special = {
        {u"AbwassertechnischeAnlage/Objektbezeichnung"_s, u"NEU-1"_s},
        {u"Kante/KnotenZulauf"_s, schacht1},
        {u"Kante/KnotenZulaufTyp"_s, u"0"_s},
        {u"Kante/KnotenAblauf"_s, schacht2},
        {u"Kante/KnotenAblaufTyp"_s, u"0"_s},
        {u"Anschlussdaten/Objektbezeichnung"_s, haltung},
        {u"Anschlussdaten/Kantentyp"_s, u"0"_s},
        {u"UebergeordnetesBauwerk/Objektbezeichnung"_s, bauwerk},
        {u"UebergeordnetesBauwerk/Anlagentyp"_s, u"2"_s},
        {u"Versickerungsanlage/Umfeld"_s, u"U1"_s},
        {u"Geometrie/GeoObjekttyp"_s, objektart == 1 ? u"L"_s : u"P"_s},
    };
    int filled = 0;
    for (int i = ciIsyFldKollektivCount; i < fFlds->Count(); ++i) {
        TIsyFld* f = fFlds->Fld(i);
        const TIsyFldDef& def = IsyFldDefs()[std::size_t(i)];
        // Skips fields without control, fields with no element, fixed fields, fields whose panel
        // is missing or hidden, and fields on the panels listed in leaveEmpty.
        if (!f->HasControl() || def.svElement.isEmpty() || def.Fixed() || !f->aPnl || f->aPnl->isHidden() ||
            leaveEmpty.contains(def.svPanel.toString()))
            continue;
        const QString key = def.svPNode.toString() + u'/' + def.svFld.toString();
        QString value = special.value(key);
        // Fields of a reference list take the first non-empty code other than "-1". The list-type
        // test sits inside the loop, so other fields get nothing here.
        if (value.isEmpty()) {
            for (const QString& code : std::as_const(f->slRefVal))
                if (!code.isEmpty() && code != u"-1" && value.isEmpty() && def.aList == iflRef)
                    value = code;
        }
        // Anything still empty gets a value by type; for text, one character when the field's
        // length is 1, two otherwise.
        if (value.isEmpty()) {
            switch (def.aIft) {
            case iftDecimal:
            case iftDouble:
                value = u"1.5"_s;
                break;
            case iftBoolean:
                value = u"1"_s;
                break;
            case iftDate:
                value = u"2020-01-02"_s;
                break;
            case iftYear:
                value = u"2001"_s;
                break;
            case iftgYearMonth:
                value = u"2001-01"_s;
                break;
            case iftInteger:
                value = u"1"_s;
                break;
            default:
                value = def.iLen == 1 ? u"A"_s : u"AB"_s;
                break;
            }
        }
        type(def.svPNode.toString(), def.svFld.toString(), value);
        ++filled;
    }
    // More than 15 fields must have been filled, so an empty panel set cannot pass unnoticed.
    QVERIFY(filled > 15);
    if (objektart == 1)
        edgeGeometry();
    save();
    QVERIFY2(fEnv->MessageTexts().isEmpty(), qPrintable(fEnv->MessageTexts().join(u'|')));
    QVERIFY(!object(u"NEU-1"_s, objektart).isNull());

    // The document is written to a file in a temporary directory and validated from there, so
    // writing to disk is checked as well; the directory is removed at the end of the scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"neu.xml"_s);
    QString error;
    QVERIFY2(fXML->XMLDoc.saveToFile(file, &error), qPrintable(error));
    QStringList problems;
    const QList<TXMLValidationMessage> result = ValidateXMLFile(file, TTestEnvironment::SchemaFile());
    for (const TXMLValidationMessage& m : result)
        problems << m.text();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_MAIN(TestATAStore)
#include "tst_ata_store.moc"

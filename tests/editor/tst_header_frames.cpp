/*
 * Drives the editor's header sections (Identifikation, Admindaten meta fields, Datenkollektive and
 * a single collective) through their widgets with Qt Test, and checks what each action writes to
 * the ISYBAU document. The helpers flatten a document header into "path=value" lines so that a
 * test can compare the lines before and after an action as two list differences, and they simulate
 * typing for each kind of input widget. THeaderFixture extends TMainFixture with the catalogue,
 * opens byte copies of sample files with an optional text replacement, and resolves "frame:name"
 * strings to an input and its frame. Most tests follow one order: open a copy, show the frame's
 * tree node, type, press Save or Cancel, then compare document bytes or header lines, the panel
 * state and the tree's work state.
 */
#include <QtTest>

#include "common/test_env.h"
#include "editor/main_fixture.h"
#include "editor/ata_frame.h"
#include "editor/identifikation_frame.h"
#include "editor/kollektiv_frame.h"
#include "editor/kollektive_frame.h"
#include "editor/main_window.h"
#include "editor/meta_frame.h"
#include "editor/object_tree.h"
#include "frame/conversions.h"
#include "frame/ui/vela_sngl_btns.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "model/xml_header.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace {

// Returns the official 2013 sample files as full paths, sorted by name; a missing directory gives
// an empty list, which officialHeadersPostedUnchanged rejects.
QStringList officialSamples()
{
    QDir dir(TTestEnvironment::SharedFile(QStringLiteral("isybau/samples/official-2013")));
    QStringList files;
    const QStringList names = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        files << dir.filePath(name);
    return files;
}

// Every text element as "path=value", in document order: what a reader of the file sees.
void flatten(const TXMLNode& node, QStringList& lines)
{
    // A text element ends the descent, so an element with child elements contributes only through
    // its descendants, and the lines keep document order.
    if (node.isTextElement()) {
        lines << ElementPath(node) + QLatin1Char('=') + node.text();
        return;
    }
    for (TXMLNode c = node.firstChildElement(); c; c = c.nextSiblingElement())
        flatten(c, lines);
}

// The header of a document (Identifikation without the data collectives' objects).
QStringList header(const TXMLDocument& doc)
{
    QStringList lines;
    flatten(HeaderRoot(doc), lines);
    // The match is case-sensitive: lines below an element whose name ends in lowercase "kollektiv"
    // are dropped, while "Kennungen/Kollektiv/..." with a capital K stays, which the collective
    // rows of userEditsWriteExactlyTheirElements rely on.
    QStringList result;
    for (const QString& line : std::as_const(lines))
        if (!line.contains(QLatin1String("kollektiv/")))
            result << line;
    return result;
}

// Lines of a that appear nowhere in b, in a's order; position is ignored, so a = {x=1, y=2} and b
// = {y=2, x=3} give {x=1}.
QStringList minus(const QStringList& a, const QStringList& b)
{
    QStringList result;
    for (const QString& line : a)
        if (!b.contains(line))
            result << line;
    return result;
}

// Keeps only the message texts, so comparing against an empty QStringList means "no messages" and
// prints every text on failure.
QStringList validate(const QString& file)
{
    QStringList lines;
    const QList<TXMLValidationMessage> messages = ValidateXMLFile(file, TTestEnvironment::SchemaFile());
    for (const TXMLValidationMessage& m : messages)
        lines << m.text();
    return lines;
}

// Types `value` into an input as the user does: a line edit is replaced, a drop-down gets
// the entry of that code, a boolean box is clicked.
void userInput(QWidget* input, const QString& value)
{
    // QVERIFY, QVERIFY2 and QFAIL inside this void helper return from the helper only; the failure
    // is recorded, but the calling test goes on.
    QVERIFY(input);
    if (auto* edit = qobject_cast<QLineEdit*>(input)) {
        edit->setFocus();
        // Selecting everything first makes the typed keys replace the old text; an empty value is
        // sent as Backspace to delete the selection, because typing an empty string sends no keys.
        edit->selectAll();
        if (value.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, value);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(input)) {
        memo->setFocus();
        memo->selectAll();
        QTest::keyClicks(memo, value);
    } else if (auto* combo = qobject_cast<QComboBox*>(input); combo && combo->isEditable()) {
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), value);
    } else if (auto* combo = qobject_cast<QComboBox*>(input)) {
        // A fixed drop-down is matched on item data, the code, not on its display text; "4" picks
        // the item whose data is "4".
        const int index = combo->findData(value);
        QVERIFY2(index >= 0, qPrintable(value));
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for user interaction, so it
        // is emitted here for handlers that listen to it.
        Q_EMIT combo->activated(index);
    } else if (auto* box = qobject_cast<QAbstractButton*>(input)) {
        // The value is ignored: a click toggles the box, so the result depends on its previous
        // state.
        QTest::mouseClick(box, Qt::LeftButton);
    } else {
        QFAIL("unknown input");
    }
}

} // namespace

// The main window with the field catalogue, and the header sections' inputs by name.
struct THeaderFixture : TMainFixture
{
    THeaderFixture() { WithCatalogue(); }
    TXMLDocument& Doc() { return xml->XMLDoc; }
    QString OpenCopy(const QString& source, const QString& name, const std::pair<QString, QString>& replace = {})
    {
        // Every occurrence is replaced in the Latin-1 bytes; an empty search string, as in the
        // default argument, copies the file unchanged. The returned path is the one OpenBytes
        // gives, which tests reuse as the file on disk.
        QByteArray bytes = ReadAll(source);
        if (!replace.first.isEmpty())
            bytes.replace(replace.first.toLatin1(), replace.second.toLatin1());
        return OpenBytes(bytes, name);
    }
    // The input of a frame's value: "meta:Aktenzeichen", "kollektive:edKommentar",
    // "identifikation:edVersion", "kollektiv:Stammdaten/Sanierung".
    QWidget* Input(const QString& where)
    {
        // The frame prefix is the text before the first colon and the name is everything after it;
        // "kollektiv:Stammdaten/Sanierung" gives table "Stammdaten" and field "Sanierung" for
        // GetField.
        const QString frame = where.section(QLatin1Char(':'), 0, 0);
        const QString name = where.section(QLatin1Char(':'), 1);
        if (frame == QLatin1String("meta"))
            return frm->fraMeta->Input(name);
        if (frame == QLatin1String("kollektiv")) {
            TIsyFld* fld = flds->GetField(name.section(QLatin1Char('/'), 0, 0), name.section(QLatin1Char('/'), 1));
            // An unknown field gives nullptr, which userInput reports with its QVERIFY.
            return fld ? fld->InputControl() : nullptr;
        }
        // Any prefix other than meta or kollektiv lands here; only "kollektive" selects
        // fraKollektive and everything else selects fraIdentifikation. The static_cast gives both
        // branches of ?: one type. Only QLineEdit children are found, by object name such as
        // "edVersion".
        TfraHeader* owner = frame == QLatin1String("kollektive") ? static_cast<TfraHeader*>(frm->fraKollektive)
                                                                  : frm->fraIdentifikation;
        return owner->findChild<QLineEdit*>(name);
    }
    TfraHeader* Frame(const QString& where)
    {
        // Uses the same prefix mapping as Input, so Show and the Save button act on the frame
        // whose input received the text.
        const QString frame = where.section(QLatin1Char(':'), 0, 0);
        if (frame == QLatin1String("meta"))
            return frm->fraMeta;
        if (frame == QLatin1String("kollektiv"))
            return frm->fraKollektiv;
        if (frame == QLatin1String("kollektive"))
            return frm->fraKollektive;
        return frm->fraIdentifikation;
    }
    // Opens the frame's node in the tree, as a click does.
    void Show(TfraHeader* frame)
    {
        // The project page is switched to tsProjektXML before a node is selected; the closing
        // QCOMPARE checks that the selection brought the frame's page to the front.
        frm->pcProjekt->setCurrentWidget(frm->tsProjektXML);
        TfraXML* tree = frm->fraXML;
        // Identifikation is row 0, column 0 of the tree model, meta is Node2Admin, Datenkollektive
        // is the parent of Node3DKSt, and any other frame, including fraKollektiv, is Node3DKSt
        // itself.
        if (frame == frm->fraIdentifikation)
            tree->SelectNode(tree->Model()->index(0, 0));
        else if (frame == frm->fraMeta)
            tree->SelectNode(tree->Node2Admin);
        else if (frame == frm->fraKollektive)
            tree->SelectNode(tree->Node3DKSt.parent());
        else
            tree->SelectNode(tree->Node3DKSt);
        QCOMPARE(frm->pcXML->currentWidget(), frame->parentWidget());
    }
};

// Each slot builds its own THeaderFixture, so no window or document is carried between tests;
// every *_data slot supplies rows to the slot of the same name without that suffix.
class TestHeaderFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void foreignFormatIsReadOnly_data();
    void foreignFormatIsReadOnly();

    void newProjektHeader();
    void newProjektCarriesNothingOfTheOneBefore();
    void metaInputs();
    void userEditsWriteExactlyTheirElements_data();
    void userEditsWriteExactlyTheirElements();
    void invalidInputIsRefused_data();
    void invalidInputIsRefused();
    void officialHeadersPostedUnchanged();
    void openingConditionCollectiveWritesNothing();
    void savingKeepsTheHeader();
    void newProjektValidatesOnceLiegenschaftsnummerIsEntered();
};

void TestHeaderFrames::initTestCase()
{
    // QSKIP in initTestCase skips the whole test case, so every test depends on the shared sample
    // directory.
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there: the header frames are checked on the official samples");
}

void TestHeaderFrames::newProjektHeader()
{
    THeaderFixture f;
    f.New(QStringLiteral("Kanal Nord"));
    const TXMLDocument& doc = f.Doc();
    // The project name is read back from the window rather than taken from the argument, and the
    // meta field must carry that same text.
    const QString name = f.frm->edPROJEKT->text();
    QVERIFY(!name.isEmpty());
    const QStringList meta = ReadMeta(f.Doc(), false);
    QCOMPARE(meta.value(MetaFieldIndex(u"Kommentar")), QString("ISYBAU-Austauschformate Abwasser (XML)"));
    QCOMPARE(meta.value(MetaFieldIndex(u"Liegenschaftsbezeichnung")), name);
    const TDatenkollektiveValues collectives = ReadDatenkollektive(doc);
    QCOMPARE(collectives.sDatenstatus, QString("1"));
    // The creation date must be today's date, stored as ISO yyyy-MM-dd.
    QCOMPARE(collectives.sErstellungsdatum, QDate::currentDate().toString(Qt::ISODate));
    // The frames show what the document holds.
    QCOMPARE(f.frm->fraMeta->Value(u"Liegenschaftsbezeichnung"), name);
    QCOMPARE(f.frm->fraKollektive->edDatenstatus->text(), QString("1"));
    QCOMPARE(f.frm->fraIdentifikation->edVersion->text(), QString("2013-02"));
}

void TestHeaderFrames::newProjektCarriesNothingOfTheOneBefore()
{
    THeaderFixture f;
    // Proves that the sample's values reach the frames, so their absence after New means
    // something.
    f.OpenCopy(TTestEnvironment::SampleFile(), QStringLiteral("Muster"));
    QCOMPARE(f.frm->fraMeta->Value(u"Aktenzeichen"), QString("G35"));
    QCOMPARE(f.frm->fraKollektive->edKommentar->text(), QString("ISYBAU XML-2013 Beispieldatensatz"));

    f.New(QStringLiteral("Neu"));
    // After New, every meta field other than Liegenschaftsbezeichnung and Kommentar must be empty;
    // a failure names the field and its leftover value.
    for (const TMetaFieldDef& def : MetaFieldDefs()) {
        const QString value = f.frm->fraMeta->Value(def.svElement);
        if (def.svElement == u"Liegenschaftsbezeichnung" || def.svElement == u"Kommentar")
            QVERIFY(!value.isEmpty());
        else
            QVERIFY2(value.isEmpty(), qPrintable(def.svElement.toString() + QLatin1Char('=') + value));
    }
    QCOMPARE(f.frm->fraKollektive->edKommentar->text(), QString());
    // Both strings are searched in the header lines joined into one text, so any element holding
    // either one fails.
    const QStringList lines = header(f.Doc());
    QVERIFY2(!lines.join(QLatin1Char('\n')).contains(QLatin1String("G35")), qPrintable(lines.join('\n')));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1String("1234567890")));

    // Closing empties the header sections as well.
    f.frm->ProjektSchliessen();
    // Only Kommentar is checked after closing; it was non-empty after New.
    QCOMPARE(f.frm->fraMeta->Value(u"Kommentar"), QString());
}

void TestHeaderFrames::metaInputs()
{
    THeaderFixture f;
    auto* zustaendigkeit = qobject_cast<QComboBox*>(f.frm->fraMeta->Input(u"Zustaendigkeit"));
    QVERIFY(zustaendigkeit);
    QCOMPARE(zustaendigkeit->count(), 1 + 5); // no value, then the five of M103
    // With the empty entry at index 0, item 4 must hold the code "4".
    QCOMPARE(zustaendigkeit->itemData(4).toString(), QString("4"));
    QVERIFY(qobject_cast<QComboBox*>(f.frm->fraMeta->Input(u"Abwasserbeseitigungspflicht")));
    QVERIFY(f.frm->fraMeta->findChild<QLabel*>(QStringLiteral("edLiegenschaftsnummerPflicht")));
    QVERIFY(f.frm->fraMeta->findChild<QLineEdit*>(QStringLiteral("edCRSHoehe")));
}

void TestHeaderFrames::userEditsWriteExactlyTheirElements_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");

    // Prefixes for the expected lines; the collective lines sit below Kennungen/Kollektiv, which
    // header keeps.
    const QString admin = QStringLiteral("Identifikation/Admindaten/");
    const QString dk = QStringLiteral("Identifikation/Datenkollektive/");
    const QString sta = dk + QStringLiteral("Kennungen/Kollektiv/");
    QTest::newRow("Version") << "identifikation:edVersion" << "2013-03"
                             << QStringList{"Identifikation/Version=2013-02"}
                             << QStringList{"Identifikation/Version=2013-03"};
    QTest::newRow("Aktenzeichen") << "meta:Aktenzeichen" << "G35-7"
                                  << QStringList{admin + "Verwaltung/Aktenzeichen=G35"}
                                  << QStringList{admin + "Verwaltung/Aktenzeichen=G35-7"};
    // Clearing removes the element: no "Objektnummer=" line is expected among the added ones.
    QTest::newRow("Objektnummer cleared") << "meta:Objektnummer" << ""
                                          << QStringList{admin + "Liegenschaft/Objektnummer=9876"} << QStringList{};
    QTest::newRow("Zustaendigkeit chosen") << "meta:Zustaendigkeit" << "4"
                                           << QStringList{admin + "Verwaltung/Zustaendigkeit=1"}
                                           << QStringList{admin + "Verwaltung/Zustaendigkeit=4"};
    // An empty removed list means that the element only appears with this edit; "31.12.2030" is
    // stored as 2030-12-31.
    QTest::newRow("date typed the German way")
        << "meta:AblaufEinleitungsgenehmigung" << "31.12.2030" << QStringList{}
        << QStringList{admin + "Verwaltung/AblaufEinleitungsgenehmigung=2030-12-31"};
    QTest::newRow("CRSHoehe cleared") << "meta:CRSHoehe" << "" << QStringList{admin + "Geometrie/CRSHoehe=DE_DHHN92_NH"}
                                      << QStringList{};
    QTest::newRow("Datenstatus") << "kollektive:edDatenstatus" << "3" << QStringList{dk + "Datenstatus=1"}
                                 << QStringList{dk + "Datenstatus=3"};
    // Day before month, without leading zeros: "1.2.2026" becomes 2026-02-01.
    QTest::newRow("Erstellungsdatum typed the German way")
        << "kollektive:edErstellungsdatum" << "1.2.2026" << QStringList{dk + "Erstellungsdatum=2017-08-31"}
        << QStringList{dk + "Erstellungsdatum=2026-02-01"};
    QTest::newRow("collective comment") << "kollektiv:Kollektiv/Kommentar" << "Netz Nord"
                                        << QStringList{sta + "Kommentar=ISYBAU XML-2013 Stammdaten ohne Sanierungsdaten"}
                                        << QStringList{sta + "Kommentar=Netz Nord"};
    // The value is empty because a boolean box ignores it; one click turns the sample's 0 into 1.
    QTest::newRow("collective boolean 0 to 1")
        << "kollektiv:Stammdaten/Sanierung" << ""
        << QStringList{sta + "Kollektiveigenschaft/Stammdaten/Sanierung=0"}
        << QStringList{sta + "Kollektiveigenschaft/Stammdaten/Sanierung=1"};
}

void TestHeaderFrames::userEditsWriteExactlyTheirElements()
{
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);
    THeaderFixture f;
    f.OpenCopy(TTestEnvironment::SampleFile(), QStringLiteral("Muster"));
    // The frame is resolved and shown before the snapshot, so that only the typing and saving can
    // change the header.
    TfraHeader* frame = f.Frame(input);
    f.Show(frame);
    const QStringList before = header(f.Doc());

    userInput(f.Input(input), value);
    // The collective shows the edit state with its timer.
    QTRY_COMPARE(frame->VelaSnglBtns1->PnlState(), psEdit);
    QCOMPARE(f.frm->fraXML->GetWorkState(), wsEdit);
    QVERIFY(!f.projekt->bSaved);
    frame->VelaSnglBtns1->btnSave()->click();
    QCOMPARE(frame->VelaSnglBtns1->PnlState(), psBrowse);
    QCOMPARE(f.frm->fraXML->GetWorkState(), wsBrowse);

    const QStringList after = header(f.Doc());
    // Both differences must match the row exactly, so any other changed header line fails the row.
    QCOMPARE(minus(before, after), removed);
    QCOMPARE(minus(after, before), added);
    // The saved document must still have no schema messages.
    QCOMPARE(f.Doc().validate(TTestEnvironment::SchemaFile()).size(), qsizetype(0));
}

void TestHeaderFrames::invalidInputIsRefused_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    // Each row holds a value the frame must refuse; 31 February does not exist.
    QTest::newRow("impossible date") << "meta:AblaufEinleitungsgenehmigung" << "31.02.2030";
    QTest::newRow("no date") << "kollektive:edErstellungsdatum" << "gestern";
    QTest::newRow("collective date") << "kollektiv:Kollektiv/Bearbeitungsstand" << "2026-13-01";
    QTest::newRow("Kennung of four characters") << "kollektiv:Kollektiv/Kennung" << "STA1";
}

void TestHeaderFrames::invalidInputIsRefused()
{
    QFETCH(QString, input);
    QFETCH(QString, value);
    THeaderFixture f;
    f.OpenCopy(TTestEnvironment::SampleFile(), QStringLiteral("Muster"));
    TfraHeader* frame = f.Frame(input);
    f.Show(frame);
    // A byte snapshot, and cleared messages, so exactly one message counts as the refusal.
    const QByteArray before = f.Doc().toBytes();
    f.env.Messages().ClearMessages();

    userInput(f.Input(input), value);
    QTRY_COMPARE(frame->VelaSnglBtns1->PnlState(), psEdit);
    frame->VelaSnglBtns1->btnSave()->click();
    // A refused save gives one mtFehler message, keeps the panel in edit state and the tree
    // locked, and leaves the document unchanged.
    QCOMPARE(f.env.Messages().Messages().size(), qsizetype(1));
    QCOMPARE(f.env.Messages().Messages().first().typ, mtFehler);
    QCOMPARE(frame->VelaSnglBtns1->PnlState(), psEdit);
    QCOMPARE(f.frm->fraXML->GetWorkState(), wsEdit);
    QVERIFY(f.Doc().toBytes() == before);

    // "Abbrechen" shows the document's values again and unlocks the tree.
    frame->VelaSnglBtns1->btnCancel()->click();
    QCOMPARE(f.frm->fraXML->GetWorkState(), wsBrowse);
    // Cancelling must not write the refused value either.
    QVERIFY(f.Doc().toBytes() == before);
}

void TestHeaderFrames::officialHeadersPostedUnchanged()
{
    THeaderFixture f;
    const QStringList files = officialSamples();
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        QVERIFY(f.xml->LoadXMLFromFile(file));
        // Init runs after each load so the tree reflects the new document.
        f.frm->fraXML->Init();
        const QByteArray before = f.Doc().toBytes();
        // Kind 0 marks the three fixed sections; the loop below treats kind > 0 as a collective,
        // so a collective kind is added only when the document holds it.
        QList<std::pair<TfraHeader*, int>> sections{
            {f.frm->fraIdentifikation, 0}, {f.frm->fraMeta, 0}, {f.frm->fraKollektive, 0}};
        for (int kind = ciKollektivStamm; kind <= ciKollektivBetrieb; ++kind)
            if (!FindKollektiv(f.Doc(), kind).isNull())
                sections.append({f.frm->fraKollektiv, kind});
        for (const auto& [frame, kind] : sections) {
            if (kind > 0)
                f.frm->fraKollektiv->LoadXMLToFlds(kind);
            else if (frame == f.frm->fraIdentifikation)
                f.frm->fraIdentifikation->LoadXMLToFlds();
            else if (frame == f.frm->fraMeta)
                f.frm->fraMeta->LoadXMLToFlds();
            else
                f.frm->fraKollektive->LoadXMLToFlds();
            // Edit then Save without typing: the bytes must equal those of the loaded file. The
            // snapshot is taken once per file, so every section in turn must leave the document
            // byte-identical.
            frame->VelaSnglBtns1->btnEdit()->click();
            frame->VelaSnglBtns1->btnSave()->click();
            QVERIFY2(f.Doc().toBytes() == before,
                     qPrintable(QStringLiteral("%1: %2 %3").arg(file, frame->objectName()).arg(kind)));
        }
    }
}

void TestHeaderFrames::openingConditionCollectiveWritesNothing()
{
    THeaderFixture f;
    f.OpenCopy(TTestEnvironment::SampleFile(), QStringLiteral("Muster"));
    const QByteArray before = f.Doc().toBytes();
    // Only selecting the collective node: Kennung ZUS01, Kollektivart 2 and an empty comment must
    // be shown, with pnlA79 visible and pnlA78 hidden, and the bytes unchanged.
    f.frm->fraXML->SelectNode(f.frm->fraXML->Node3DKZd);
    QCOMPARE(f.frm->pcXML->currentWidget(), f.frm->tsKollektiv);
    QCOMPARE(f.flds->GetVal(QStringLiteral("Kollektiv"), QStringLiteral("Kennung")), QString("ZUS01"));
    QCOMPARE(f.flds->GetVal(QStringLiteral("Kollektiv"), QStringLiteral("Kollektivart")), QString("2"));
    QCOMPARE(f.flds->GetVal(QStringLiteral("Kollektiv"), QStringLiteral("Kommentar")), QString());
    QVERIFY(f.frm->fraKollektiv->pnlA79->isVisible());
    QVERIFY(!f.frm->fraKollektiv->pnlA78->isVisible());
    QVERIFY(f.Doc().toBytes() == before);
}

void TestHeaderFrames::savingKeepsTheHeader()
{
    // A valid file whose status is not the default: saving must keep every header value.
    THeaderFixture f;
    f.para->sSchemaPath = QStringLiteral(DRENOVA_BIN_DIR "/Schema"); // checked after saving, without a word
    // The Datenstatus element is changed from 1 to 3 in the copied bytes before opening, giving a
    // status other than the default.
    const QString file = f.OpenCopy(
        TTestEnvironment::SampleFile(), QStringLiteral("Status3"),
        {QStringLiteral("<Datenstatus>1</Datenstatus>"), QStringLiteral("<Datenstatus>3</Datenstatus>")});
    TXMLDocument original;
    // The unedited copy is read back from disk as the reference for the header.
    original.loadFromFile(file);
    // Looking at the collectives is not changing them.
    f.frm->fraXML->SelectNode(f.frm->fraXML->Node3DKZd);
    f.frm->fraXML->SelectAdminNode();
    f.env.Messages().ClearMessages();
    // One object edited and stored, as the user does.
    f.frm->fraXML->SeekNode(QStringLiteral("119001"), 2);
    QCOMPARE(f.frm->pcXML->currentWidget(), f.frm->tsATA);
    userInput(f.flds->GetField(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Baujahr"))->InputControl(),
              QStringLiteral("1980"));
    f.frm->fraATA->VelaSnglBtns1->btnSave()->click();
    QCOMPARE(f.frm->fraXML->GetWorkState(), wsBrowse);

    // Saving must produce no message, keep every header line of the reference, store the edited
    // Baujahr and leave the file valid against the schema.
    QVERIFY(f.frm->SaveProjekt());
    QCOMPARE(f.env.Messages().Messages().size(), qsizetype(0));
    TXMLDocument saved;
    saved.loadFromFile(file);
    QCOMPARE(header(saved), header(original));
    QVERIFY(ReadAll(file).contains("<Baujahr>1980</Baujahr>"));
    QCOMPARE(validate(file), QStringList());
}

void TestHeaderFrames::newProjektValidatesOnceLiegenschaftsnummerIsEntered()
{
    THeaderFixture f;
    f.New(QStringLiteral("Kanal Sued"));
    const QString file = f.projekt->sXMLFile;

    // The user is asked to fill in the collectives; the file still lacks the property number.
    f.env.Messages().QueueAnswer(mrYes);
    QVERIFY(f.frm->SaveProjekt());
    QStringList problems = validate(file);
    // The saved new project has exactly one schema problem, and it names Liegenschaftsnummer.
    QCOMPARE(problems.size(), qsizetype(1));
    QVERIFY2(problems.first().contains(QLatin1String("Liegenschaftsnummer")), qPrintable(problems.first()));

    f.Show(f.frm->fraMeta);
    // Entering the number and saving the frame, then the project, must leave no schema problem.
    userInput(f.frm->fraMeta->Input(u"Liegenschaftsnummer"), QStringLiteral("0815"));
    f.frm->fraMeta->VelaSnglBtns1->btnSave()->click();
    QVERIFY(f.frm->SaveProjekt());
    QCOMPARE(validate(file), QStringList());
}

void TestHeaderFrames::foreignFormatIsReadOnly_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("format");
    // The 2017 sample is copied unchanged; the second row swaps the namespace in the 2013 sample.
    QTest::newRow("official 2017 sample")
        << TTestEnvironment::SharedFile(
               QStringLiteral("isybau/samples/official-2017/ISYBAU_XML-2017-Stammdaten.xml"))
        << QString() << QString() << "das ISYBAU-Format 2017-07";
    QTest::newRow("unknown namespace")
        << TTestEnvironment::SampleFile() << "http://www.ofd-hannover.la/Identifikation"
        << "urn:kanal"
        << "das ISYBAU-Format 2013-02 (Namensraum \"urn:kanal\")";
}

void TestHeaderFrames::foreignFormatIsReadOnly()
{
    QFETCH(QString, source);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, format);
    THeaderFixture f;
    const QString file = f.OpenCopy(source, QStringLiteral("Fremd"), {from, to});
    const QByteArray before = ReadAll(file);
    // The expected text contains the path with native separators and the format that the row
    // names.
    const QString reason = QStringLiteral("Die Datei \"%1\" hat %2. Drenova bearbeitet ISYBAU 2013-02; die Datei wird "
                                          "angezeigt, aber nicht verändert oder überschrieben.")
                               .arg(QDir::toNativeSeparators(file), format);
    // Opening alone gives exactly this one message and a read-only document.
    QCOMPARE(f.env.Messages().Messages().size(), qsizetype(1));
    QCOMPARE(f.env.Messages().Messages().first().sText, reason);
    QVERIFY(f.xml->ReadOnly());

    // A header section: "Speichern" is refused with the reason, the input stays.
    f.env.Messages().ClearMessages();
    f.Show(f.frm->fraMeta);
    f.frm->fraMeta->VelaSnglBtns1->btnEdit()->click();
    userInput(f.frm->fraMeta->Input(u"Liegenschaftsnummer"), QStringLiteral("0815"));
    f.frm->fraMeta->VelaSnglBtns1->btnSave()->click();
    // Save is refused: the panel stays in edit state and the only message is the reason.
    QCOMPARE(f.frm->fraMeta->VelaSnglBtns1->PnlState(), psEdit);
    QCOMPARE(f.Texts(), QStringList{reason});
    f.frm->fraMeta->VelaSnglBtns1->btnCancel()->click();

    // An object: the same.
    f.env.Messages().ClearMessages();
    f.frm->fraXML->SeekNode(QStringLiteral("119001"), 2);
    QCOMPARE(f.frm->pcXML->currentWidget(), f.frm->tsATA);
    f.frm->fraATA->VelaSnglBtns1->btnEdit()->click();
    userInput(f.flds->GetField(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Baujahr"))->InputControl(),
              QStringLiteral("1980"));
    f.frm->fraATA->VelaSnglBtns1->btnSave()->click();
    QCOMPARE(f.frm->fraATA->VelaSnglBtns1->PnlState(), psEdit);
    // For an object the same reason is followed by one more sentence.
    QCOMPARE(f.Texts(), QStringList{reason + QStringLiteral(" Der Datensatz kann so nicht gespeichert werden!")});
    f.frm->fraATA->VelaSnglBtns1->btnCancel()->click();

    // "Projekt speichern" writes the project file, never the ISYBAU file.
    f.env.Messages().ClearMessages();
    // SaveProjekt reports success, yet the ISYBAU file keeps its bytes and no XML copy appears in
    // the backup directory next to it.
    QVERIFY(f.frm->SaveProjekt());
    QCOMPARE(f.Texts(), QStringList{reason + QStringLiteral(" Die XML-Datei wurde nicht gespeichert.")});
    QVERIFY(ReadAll(file) == before);
    QCOMPARE(QDir(QFileInfo(file).path() + QStringLiteral("/backup")).entryList({QStringLiteral("*.xml")}), QStringList());
}

// The test class is declared in this .cpp file, so its moc output is included here for Q_OBJECT.
QTEST_MAIN(TestHeaderFrames)
#include "tst_header_frames.moc"

/*
 * Checks how a catalogue of editor fields (TIsyFlds) behaves on live widgets: copying values to
 * and from a text buffer, the changed flag with its work-state and saved-project side effects,
 * moving focus, and how RelLoadRefItms refills dependent drop-downs from the project's coordinates
 * and name lists. initTestCase builds the environment, parameters, reference model, project and
 * shown editors once, and the field catalogue is loaded only after an ini key has switched one
 * field off. init then resets values, handlers, buffer, project lists, saved flag and snapping
 * parameters before each test function. Small helpers turn compact strings into name lists, grid
 * rows and object kinds so each data row stays readable.
 */
#include <QtTest>

#include "common/test_env.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/ui/vela_combo_box.h"
#include "model/field_catalogue.h"
#include "model/reference_lists.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

// Parent name of the object-level fields (Kommentar, Objektbezeichnung, Status, Objektart) that
// most tests read and write.
const QString csATA = QStringLiteral("AbwassertechnischeAnlage");

QStringList listOf(const QString& text)
{
    // split on an empty string would give one empty entry, so empty text is mapped to an empty
    // list; this lets an empty "offered" column compare equal to a drop-down with no items, while
    // "100,102" gives {"100", "102"}.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

QStringList itemsOf(const TIsyFld* fld)
{
    // A null field or a field without a drop-down yields an empty list, so such fields compare as
    // offering nothing.
    QStringList items;
    if (fld && fld->addFld)
        for (int i = 0; i < fld->addFld->count(); ++i)
            items << fld->addFld->itemText(i);
    return items;
}

// An object kind by name: Objektart, KnotenTyp, KantenTyp.
struct TKind
{
    // In all three members -1 stands for no value; the table in kindOf uses it to leave a kind
    // unset.
    int iObjektart = -1;
    int iKnotenTyp = -1;
    int iKantenTyp = -1;
};

TKind kindOf(const QString& name)
{
    // Per the table, edges carry Objektart 1 with KantenTyp 0 to 3 and nodes carry Objektart 2
    // with KnotenTyp 0 to 2; "Kante?" is an edge with no KantenTyp, and "keine" sets nothing.
    static const QHash<QString, TKind> kinds = {
        {QStringLiteral("Haltung"), {1, -1, 0}}, {QStringLiteral("Leitung"), {1, -1, 1}},
        {QStringLiteral("Rinne"), {1, -1, 2}},   {QStringLiteral("Gerinne"), {1, -1, 3}},
        {QStringLiteral("Kante?"), {1, -1, -1}}, {QStringLiteral("Schacht"), {2, 0, -1}},
        {QStringLiteral("AP"), {2, 1, -1}},      {QStringLiteral("Bauwerk"), {2, 2, -1}},
        {QStringLiteral("keine"), {-1, -1, -1}},
    };
    // QHash::value returns a default-built TKind for an unknown name, so it behaves like "keine"
    // with all three members at -1.
    return kinds.value(name);
}

TKoord koord(const QString& nummer, double x, double y)
{
    // Only number and position are set; callers switch on the one kind flag the point should
    // carry.
    TKoord k;
    k.sNummer = nummer;
    k.dX = x;
    k.dY = y;
    return k;
}

// "Schacht:P100,D1;AP:A1" -> the project's name lists.
void setNames(const QString& text)
{
    // Every list is emptied first, so each call replaces the names instead of adding to them and
    // setNames(QString()) in init leaves the project with no names.
    for (QStringList* list :
         {&dmProjekt->slSchacht, &dmProjekt->slAP, &dmProjekt->slBauwerk, &dmProjekt->slHaltung,
          &dmProjekt->slLeitung, &dmProjekt->slRinne, &dmProjekt->slGerinne})
        list->clear();
    // SkipEmptyParts drops empty text and a trailing ';', so neither makes an empty kind.
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // section(0, 0) is the text before the first ':' and section(1) everything after it, so
        // "Schacht:P100,D1" gives kind Schacht with names {P100, D1}.
        const QString kind = part.section(QLatin1Char(':'), 0, 0);
        const QStringList names = listOf(part.section(QLatin1Char(':'), 1));
        // Any kind without a branch below records a failure for the running test instead of being
        // silently ignored.
        if (kind == QLatin1String("Schacht"))
            dmProjekt->slSchacht = names;
        else if (kind == QLatin1String("AP"))
            dmProjekt->slAP = names;
        else if (kind == QLatin1String("Bauwerk"))
            dmProjekt->slBauwerk = names;
        else if (kind == QLatin1String("Haltung"))
            dmProjekt->slHaltung = names;
        else if (kind == QLatin1String("Leitung"))
            dmProjekt->slLeitung = names;
        else
            QTest::qFail(qPrintable(QStringLiteral("unknown kind ") + kind), __FILE__, __LINE__);
    }
}

// "P100@0/0;@1/1;P101@-/-" -> grid rows (number, easting/northing or "-" for not given).
QList<TIsyGeoGridPnt> gridOf(const QString& text)
{
    QList<TIsyGeoGridPnt> rows;
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        TIsyGeoGridPnt row;
        // The number is the text before '@', empty for a part like "@1/1".
        row.sNummer = part.section(QLatin1Char('@'), 0, 0);
        const QString pos = part.section(QLatin1Char('@'), 1);
        const QString x = pos.section(QLatin1Char('/'), 0, 0);
        const QString y = pos.section(QLatin1Char('/'), 1);
        // "-" leaves the coordinate as the row was built, so "P100@-/-" gives a row with number
        // P100 and no position.
        if (x != QLatin1String("-"))
            row.dX = x.toDouble();
        if (y != QLatin1String("-"))
            row.dY = y.toDouble();
        rows << row;
    }
    return rows;
}

} // namespace

// The catalogue is built once, on editors that are shown, with one optional field switched
// off (AbwassertechnischeAnlage/AlteObjektbezeichnung); every test starts from empty fields,
// an empty saved project and no handlers.
class TestFieldRelations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls initTestCase once before the first test function, init before each one, and
    // cleanupTestCase once after the last.
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Each slot ending in _data adds the rows that the test slot of the same name runs once per
    // row.
    void copyBufferRoundTrip();
    void copyFromBufferLines_data();
    void copyFromBufferLines();

    void typedChangeMarksProject_data();
    void typedChangeMarksProject();
    void refusedOrClearedChange();
    void setFocus();

    void objektNummern_data();
    void objektNummern();
    void objektNummernKeepText();
    void geoNummern_data();
    void geoNummern();
    void knotenAndStrang();

private:
    TIsyFld* fld(const QString& parent, const QString& name) const
    {
        // qFatal stops the whole run, because a catalogue field missing here means the setup
        // itself is wrong, and every caller would dereference the null pointer otherwise.
        TIsyFld* f = fFlds->GetField(parent, name);
        if (!f)
            qFatal("no field %s/%s", qPrintable(parent), qPrintable(name));
        return f;
    }

    // Owned here and released in cleanupTestCase in an explicit order rather than in reverse
    // member order.
    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TPara> fPara;
    std::unique_ptr<TmodRef> fRef;
    std::unique_ptr<TdmProjekt> fProjekt;
    // Top-level widget holding the two host widgets into which LoadFlds places the controls.
    std::unique_ptr<QWidget> fEditors;
    std::unique_ptr<TIsyFlds> fFlds;
};

void TestFieldRelations::initTestCase()
{
    fEnv = std::make_unique<TTestEnvironment>();
    // The environment has to exist before TPara loads its parameters from the docs folder below
    // its root.
    fEnv->CreateEnv();
    fPara = std::make_unique<TPara>(fEnv->Root() + QStringLiteral("/docs"));
    fPara->LoadParams();
    fRef = std::make_unique<TmodRef>();
    fProjekt = std::make_unique<TdmProjekt>();
    // Writing "0" for the checkbox key of AbwassertechnischeAnlage/AlteObjektbezeichnung before
    // LoadFlds is what switches that field off; the check at the end of this method confirms it
    // got no control.
    Env->fIniFile->WriteString(csCheckBoxesSection.toString(),
                               IsyFldCheckBoxKey(IsyFldIndex(csATA, u"AlteObjektbezeichnung")),
                               QStringLiteral("0"));

    fEditors = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(fEditors.get());
    TIsyFldsHosts hosts;
    // Two host widgets side by side, each with a vertical layout ending in a stretch.
    for (QWidget** host : {&hosts.pKollektiv, &hosts.pATA}) {
        *host = new QWidget(fEditors.get());
        auto* box = new QVBoxLayout(*host);
        box->addStretch(1);
        layout->addWidget(*host);
    }
    fFlds = std::make_unique<TIsyFlds>();
    // LoadFlds builds the controls into the hosts and reports failure through its return value.
    QVERIFY(fFlds->LoadFlds(hosts));
    fEditors->show();
    // Focus and key-click tests need shown, exposed widgets; a hidden control cannot take focus.
    QVERIFY(QTest::qWaitForWindowExposed(fEditors.get()));
    QVERIFY(!fFlds->GetField(csATA, QStringLiteral("AlteObjektbezeichnung"))->HasControl());
}

void TestFieldRelations::init()
{
    // Handlers are cleared because the lambdas a previous test set capture that test's local
    // variables by reference, which no longer exist.
    fFlds->fOnGetWorkState = nullptr;
    fFlds->fOnSetWorkState = nullptr;
    fFlds->fOnFldChange = nullptr;
    fFlds->fOnGetGeoGridPnts = nullptr;
    fFlds->fOnReloadGeoNums = nullptr;
    for (int i = 0; i < fFlds->Count(); ++i)
        fFlds->Fld(i)->SetVal(QString());
    // Cleared after the values are emptied, so each test starts with no change recorded.
    fFlds->SetFldChanged(false);
    fFlds->slBuf.clear();
    fProjekt->arrKoord.clear();
    setNames(QString());
    // Starting saved lets the tests see a user change turn bSaved off.
    fProjekt->SetSaved(true);
    // Snapping defaults that geoNummern overrides per row; the other tests rely on these values.
    fPara->bSchachtSohleFang = true;
    fPara->dSchachtFangRadius = 1.0;
    fPara->bBauwerkFang = true;
    fPara->dBauwerkFangRadius = 1.0;
}

void TestFieldRelations::cleanupTestCase()
{
    // Fields go before the editors widget that owns their controls, and the environment goes last
    // since the other objects were built on it.
    fFlds.reset();
    fEditors.reset();
    fProjekt.reset();
    fRef.reset();
    fPara.reset();
    fEnv.reset();
}

// ---- copy buffer --------------------------------------------------------------------------

void TestFieldRelations::copyBufferRoundTrip()
{
    // One value of each kind of control, with the separators of the buffer inside values.
    const QList<std::pair<std::pair<QString, QString>, QString>> values = {
        {{csATA, QStringLiteral("Kommentar")}, QStringLiteral("a=b")},         // memo
        {{csATA, QStringLiteral("Objektbezeichnung")}, QStringLiteral("S 1")}, // editable list
        {{csATA, QStringLiteral("Status")}, QStringLiteral("1")},              // fixed list, code
        {{QStringLiteral("Schacht"), QStringLiteral("Schachttiefe")}, QStringLiteral("2.35")},
        {{QStringLiteral("Profil"), QStringLiteral("SonderprofilVorhanden")}, QStringLiteral("0")},
        {{QStringLiteral("Knoten"), QStringLiteral("Strang")}, QStringLiteral("Str:1=2")},
    };
    // Each catalogue field other than these six is empty after init.
    for (const auto& [key, value] : values)
        fFlds->SetVal(key.first, key.second, value);

    // CopyToBuffer returns how many values it wrote, one buffer line per non-empty field.
    QCOMPARE(fFlds->CopyToBuffer(), int(values.size()));
    QCOMPARE(fFlds->slBuf.size(), values.size());
    // A line is "Parent:Name=Value"; the value may itself contain '=' and is kept whole.
    QVERIFY(fFlds->slBuf.contains(QStringLiteral("AbwassertechnischeAnlage:Kommentar=a=b")));
    QVERIFY(fFlds->slBuf.contains(QStringLiteral("Profil:SonderprofilVorhanden=0")));
    // Catalogue order: the object number (row 20) comes before the manhole depth (row 79).
    QVERIFY(fFlds->slBuf.indexOf(QStringLiteral("AbwassertechnischeAnlage:Objektbezeichnung=S 1")) <
            fFlds->slBuf.indexOf(QStringLiteral("Schacht:Schachttiefe=2.35")));

    // Values are emptied field by field without SetFldChanged, so restoring starts from blank
    // controls.
    for (int i = 0; i < fFlds->Count(); ++i)
        fFlds->Fld(i)->SetVal(QString());
    // CopyFromBuffer returns how many lines it applied, and the round trip yields the same six
    // values unchanged.
    QCOMPARE(fFlds->CopyFromBuffer(), int(values.size()));
    for (const auto& [key, value] : values)
        QCOMPARE(fFlds->GetVal(key.first, key.second), value);
    // Taking values from the buffer does not count as a change by the user.
    QVERIFY(!fFlds->bFldChanged);

    // A second copy replaces the buffer instead of adding to it.
    fFlds->SetVal(csATA, QStringLiteral("Kommentar"), QString());
    // The now empty Kommentar is skipped, so five values are copied.
    QCOMPARE(fFlds->CopyToBuffer(), int(values.size()) - 1);
}

void TestFieldRelations::copyFromBufferLines_data()
{
    // line is the single buffer line, set the expected count applied, kommentar the expected
    // Kommentar afterwards; it starts as "alt", so every rejected line leaves "alt".
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("kommentar");

    QTest::newRow("value with =") << "AbwassertechnischeAnlage:Kommentar=x=y" << 1 << "x=y";
    // Parent and name match regardless of case and surrounding blanks.
    QTest::newRow("key with blanks and other case") << " abwassertechnischeanlage :KOMMENTAR=z" << 1 << "z";
    QTest::newRow("no =") << "AbwassertechnischeAnlage:Kommentar" << 0 << "alt";
    // An empty value is not applied, so it cannot blank a field that holds a value.
    QTest::newRow("empty value") << "AbwassertechnischeAnlage:Kommentar=" << 0 << "alt";
    QTest::newRow("no name") << "AbwassertechnischeAnlage=x" << 0 << "alt";
    QTest::newRow("empty parent") << ":Kommentar=x" << 0 << "alt";
    QTest::newRow("unknown field") << "Nirgendwo:Kommentar=x" << 0 << "alt";
    // A field switched off by the ini key takes no value from the buffer.
    QTest::newRow("field switched off") << "AbwassertechnischeAnlage:AlteObjektbezeichnung=x" << 0 << "alt";
}

void TestFieldRelations::copyFromBufferLines()
{
    QFETCH(QString, line);
    QFETCH(int, set);
    QFETCH(QString, kommentar);
    fFlds->SetVal(csATA, QStringLiteral("Kommentar"), QStringLiteral("alt"));
    fFlds->slBuf = {line};
    QCOMPARE(fFlds->CopyFromBuffer(), set);
    QCOMPARE(fFlds->GetVal(csATA, QStringLiteral("Kommentar")), kommentar);
    // Holds for every row: the switched-off field stays empty, even for the row that names it.
    QCOMPARE(fFlds->GetVal(csATA, QStringLiteral("AlteObjektbezeichnung")), QString());
}

// ---- changed flag ---------------------------------------------------------------------------

void TestFieldRelations::typedChangeMarksProject_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    // Work states are passed as int because the data columns are declared as int.
    QTest::newRow("browse becomes edit") << int(wsBrowse) << int(wsEdit);
    QTest::newRow("insert stays insert") << int(wsInsert) << int(wsInsert);
    QTest::newRow("edit stays edit") << int(wsEdit) << int(wsEdit);
}

void TestFieldRelations::typedChangeMarksProject()
{
    QFETCH(int, before);
    QFETCH(int, after);
    TWorkState state = TWorkState(before);
    int sets = 0;
    // The catalogue reads the work state through fOnGetWorkState and changes it through
    // fOnSetWorkState; sets counts the changes.
    fFlds->fOnGetWorkState = [&] { return state; };
    fFlds->fOnSetWorkState = [&](TWorkState s) {
        state = s;
        ++sets;
    };
    TIsyFld* depth = fld(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"));
    // SetVal is no user change, so the project is still saved right after it.
    depth->SetVal(QStringLiteral("1.5")); // the shown object's value
    QVERIFY(fProjekt->bSaved);

    // Typing into the line edit is a user change: it marks the field and the catalogue and clears
    // the project's saved flag.
    QTest::keyClicks(depth->aedFld, QStringLiteral("7"));

    QVERIFY(depth->bChange);
    QVERIFY(fFlds->bFldChanged);
    QVERIFY(!fProjekt->bSaved);
    QCOMPARE(int(state), after);
    // The setter runs only when the state must change: once for browse, which becomes edit, and
    // never for insert or edit.
    QCOMPARE(sets, before == after ? 0 : 1);
}

void TestFieldRelations::refusedOrClearedChange()
{
    TWorkState state = wsBrowse;
    fFlds->fOnGetWorkState = [&] { return state; };
    fFlds->fOnSetWorkState = [&](TWorkState s) { state = s; };
    TIsyFld* depth = fld(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"));
    depth->SetVal(QStringLiteral("1.5"));

    // The editor does not allow changes now (say, while browsing a read-only node).
    fFlds->fOnFldChange = [](TIsyFld*) { return false; };
    QTest::keyClicks(depth->aedFld, QStringLiteral("7"));
    QVERIFY(!fFlds->bFldChanged);
    QVERIFY(fProjekt->bSaved);
    QCOMPARE(state, wsBrowse);

    // Loading an object clears the flag; it never makes the project saved again.
    fFlds->fOnFldChange = nullptr;
    // Setting the flag by hand clears the saved flag and, through fOnSetWorkState, turns browse
    // into edit.
    fFlds->SetFldChanged(true);
    QVERIFY(!fProjekt->bSaved);
    // Clearing the flag leaves bSaved as it is, so only a save restores it.
    fFlds->SetFldChanged(false);
    QVERIFY(!fFlds->bFldChanged);
    QVERIFY(!fProjekt->bSaved);
    QCOMPARE(state, wsEdit);
}

void TestFieldRelations::setFocus()
{
    // hasFocus is only true while the window is active.
    fEditors->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fEditors.get()));
    TIsyFld* depth = fld(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"));
    TIsyFld* kind = fld(csATA, QStringLiteral("Objektart")); // set by the editor: disabled
    TIsyFld* name = fld(csATA, QStringLiteral("Objektbezeichnung"));

    // Parent and name match regardless of case and surrounding blanks; QTRY_VERIFY retries because
    // focus arrives through the event loop.
    fFlds->SetFocus(QStringLiteral("schacht"), QStringLiteral(" schachttiefe "));
    QTRY_VERIFY(depth->aedFld->hasFocus());
    // These three calls must not move focus: Objektart is disabled, AlteObjektbezeichnung has no
    // control, and Nirgendwo/Nichts does not exist.
    fFlds->SetFocus(csATA, QStringLiteral("Objektart"));
    fFlds->SetFocus(csATA, QStringLiteral("AlteObjektbezeichnung")); // switched off
    fFlds->SetFocus(QStringLiteral("Nirgendwo"), QStringLiteral("Nichts"));
    QVERIFY(depth->aedFld->hasFocus());
    QVERIFY(!kind->addFld->hasFocus());

    // A hidden control is passed over and focus stays on the depth editor.
    name->addFld->hide();
    fFlds->SetFocus(csATA, QStringLiteral("Objektbezeichnung"));
    QVERIFY(depth->aedFld->hasFocus());
    name->addFld->show();
    fFlds->SetFocus(csATA, QStringLiteral("Objektbezeichnung"));
    QTRY_VERIFY(name->addFld->hasFocus());
}

// ---- dependent drop-downs ---------------------------------------------------------------------

void TestFieldRelations::objektNummern_data()
{
    // mode is the first argument of RelLoadRefItms, names the project's name lists, offered the
    // expected choices for Objektbezeichnung.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("offered");

    // The coordinates: 100 cover, 101 AP, 102 for every kind, 103 Haltung, 104 bottom,
    // 105 Bauwerk, 106 Leitung, 107 Rinne, 108 Gerinne.
    QTest::newRow("new Schacht") << "Schacht" << 0 << ""
                                 << "100,102,104";
    QTest::newRow("new AP") << "AP" << 0 << ""
                            << "101,102";
    QTest::newRow("new Bauwerk") << "Bauwerk" << 0 << ""
                                 << "102,105";
    QTest::newRow("new Haltung") << "Haltung" << 0 << ""
                                 << "100,102,103,104";
    QTest::newRow("new Leitung") << "Leitung" << 0 << ""
                                 << "100,102,104,106";
    QTest::newRow("new Rinne") << "Rinne" << 0 << ""
                               << "100,102,104,107";
    QTest::newRow("new Gerinne") << "Gerinne" << 0 << ""
                                 << "100,102,104,108";
    // With mode 0 a number already used by an object of the same kind is left out; mode 1 offers
    // it again.
    QTest::newRow("Schacht 100 exists, a further new Schacht") << "Schacht" << 0 << "Schacht:100"
                                                               << "102,104";
    QTest::newRow("Schacht 100 exists, reload for it") << "Schacht" << 1 << "Schacht:100"
                                                       << "100,102,104";
    // Only the name list of the same kind counts, so an AP named 100 does not remove manhole 100.
    QTest::newRow("an AP 100 does not take the number from manholes") << "Schacht" << 0 << "AP:100"
                                                                      << "100,102,104";
    QTest::newRow("Bauwerk 102 exists, new Bauwerk") << "Bauwerk" << 0 << "Bauwerk:102"
                                                     << "105";
    QTest::newRow("Haltung 103 exists, new Haltung") << "Haltung" << 0 << "Haltung:103"
                                                     << "100,102,104";
    QTest::newRow("no Objektart") << "keine" << 0 << ""
                                  << "";
    // Even in mode 1, an edge kind without a KantenTyp offers nothing.
    QTest::newRow("edge without KantenTyp") << "Kante?" << 1 << ""
                                            << "";
}

void TestFieldRelations::objektNummern()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(QString, names);
    QFETCH(QString, offered);

    // Adds a point at 0/0 with exactly one kind flag set through the pointer to member.
    auto add = [&](const QString& nummer, bool TKoord::*flag) {
        TKoord k = koord(nummer, 0, 0);
        k.*flag = true;
        fProjekt->arrKoord << k;
    };
    // Out of order on purpose: the picker shows them sorted.
    add(QStringLiteral("108"), &TKoord::IstGerinne);
    add(QStringLiteral("104"), &TKoord::IstSohle);
    add(QStringLiteral("100"), &TKoord::IstDeckel);
    add(QStringLiteral("102"), &TKoord::IstAll);
    add(QStringLiteral("106"), &TKoord::IstLeitung);
    add(QStringLiteral("101"), &TKoord::IstAP);
    add(QStringLiteral("105"), &TKoord::IstBauwerk);
    add(QStringLiteral("103"), &TKoord::IstHaltung);
    add(QStringLiteral("107"), &TKoord::IstRinne);
    add(QString(), &TKoord::IstAll);             // a point without number names nothing
    add(QStringLiteral("102"), &TKoord::IstAll); // a repeated number is offered once
    setNames(names);

    const TKind k = kindOf(kind);
    // Arguments are mode, the object's own number, KnotenTyp, KantenTyp and Objektart.
    fFlds->RelLoadRefItms(mode, QString(), k.iKnotenTyp, k.iKantenTyp, k.iObjektart);

    TIsyFld* nummer = fld(csATA, QStringLiteral("Objektbezeichnung"));
    // The drop-down items and slRefItm must hold the same list.
    QCOMPARE(itemsOf(nummer), listOf(offered));
    QCOMPARE(nummer->slRefItm, listOf(offered));
    // The project's list is left sorted.
    QCOMPARE(fProjekt->arrKoord.first().sNummer, QString());
    QCOMPARE(fProjekt->arrKoord.at(1).sNummer, QStringLiteral("100"));
    QCOMPARE(fProjekt->arrKoord.last().sNummer, QStringLiteral("108"));
}

void TestFieldRelations::objektNummernKeepText()
{
    // k is reused for the second point, so 101 is a cover point too.
    TKoord k = koord(QStringLiteral("100"), 0, 0);
    k.IstDeckel = true;
    fProjekt->arrKoord << k;
    k.sNummer = QStringLiteral("101");
    fProjekt->arrKoord << k;
    setNames(QStringLiteral("Schacht:100"));
    TIsyFld* nummer = fld(csATA, QStringLiteral("Objektbezeichnung"));
    nummer->SetVal(QStringLiteral("100"));

    // Loading Schacht 100: its own number is no longer among the choices, but it stays the
    // shown value, and new choices are no change by the user.
    fFlds->RelLoadRefItms(ciRelLoadObjekt, QStringLiteral("100"), 0, -1, 2);
    QCOMPARE(itemsOf(nummer), QStringList{QStringLiteral("101")});
    QCOMPARE(nummer->GetVal(), QStringLiteral("100"));
    QVERIFY(!fFlds->bFldChanged);
    QVERIFY(!nummer->bChange);
    QVERIFY(fProjekt->bSaved);

    // Another reload replaces the choices instead of adding to them.
    fFlds->RelLoadRefItms(ciRelLoadReload, QStringLiteral("100"), 0, -1, 2);
    QCOMPARE(itemsOf(nummer), (QStringList{QStringLiteral("100"), QStringLiteral("101")}));
    QCOMPARE(nummer->GetVal(), QStringLiteral("100"));
    QVERIFY(!fFlds->bFldChanged);
}

void TestFieldRelations::geoNummern_data()
{
    QTest::addColumn<QString>("kind");
    // grid is the text for gridOf, the two flags and radius set snapping, nummer is the own number
    // passed to RelLoadRefItms.
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("schachtFang");
    QTest::addColumn<bool>("bauwerkFang");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("offered");

    // The coordinates, in list order: A1 AP; B1 Bauwerk (0.5, 0.5); B2 Bauwerk (3, 0); D1
    // cover (0.8, 0.5); D2 cover (1.0, 0.5); D3 cover without position; G1 Gerinne; H1
    // Haltung; L1 Leitung; P100 cover (0, 0); R1 Rinne; S1 bottom (0, 0.9); X1 every kind
    // (0.2, 0.2); X2 every kind (10, 10).
    QTest::newRow("Schacht, empty grid") << "Schacht"
                                         << "" << true << true << 1.0 << ""
                                         << ""
                                         << "D1,D2,D3,P100,S1,X1,X2";
    // Around P100 at 0/0: D1 lies 0.94 m away (0.8 and 0.5), S1 0.9 m, X1 0.28 m, all inside 1 m;
    // D2 lies 1.12 m away, X2 14.1 m, and D3 has no position, so those three are left out.
    QTest::newRow("Schacht, grid holds P100 at (0, 0): radius 1 m") << "Schacht"
                                                                    << "P100@0/0" << true << true << 1.0 << ""
                                                                    << ""
                                                                    << "D1,P100,S1,X1";
    // A grid row without position takes the position of the point with its number, here P100 at
    // 0/0.
    QTest::newRow("Schacht, grid row without position: found by its number")
        << "Schacht"
        << "P100@-/-" << true << true << 1.0 << ""
        << ""
        << "D1,P100,S1,X1";
    QTest::newRow("Schacht, grid row without number: its position counts")
        << "Schacht"
        << "@0/0" << true << true << 1.0 << ""
        << ""
        << "D1,P100,S1,X1";
    // 1.12 m is inside 1.2 m, so D2 joins.
    QTest::newRow("Schacht, radius 1.2 m reaches D2") << "Schacht"
                                                      << "P100@0/0" << true << true << 1.2 << ""
                                                      << ""
                                                      << "D1,D2,P100,S1,X1";
    // With bSchachtSohleFang off the radius is not applied to manholes at all.
    QTest::newRow("Schacht, snapping off") << "Schacht"
                                           << "P100@0/0" << false << true << 1.0 << ""
                                           << ""
                                           << "D1,D2,D3,P100,S1,X1,X2";
    // Names of existing manholes are removed, except D1, the object's own number.
    QTest::newRow("Schacht, existing manholes left out, own number kept")
        << "Schacht"
        << "" << true << true << 1.0 << "Schacht:P100,D1,X2"
        << "D1"
        << "D1,D2,D3,S1,X1";
    // The own number is offered even 14.1 m from the centre.
    QTest::newRow("Schacht, own number outside the radius") << "Schacht"
                                                            << "P100@0/0" << true << true << 1.0 << ""
                                                            << "X2"
                                                            << "D1,P100,S1,X1,X2";
    // AP choices are not limited by the radius: A1 and X2 lie far away and are still offered.
    QTest::newRow("AP") << "AP"
                        << "P100@0/0" << true << true << 1.0 << ""
                        << ""
                        << "A1,X1,X2";
    QTest::newRow("AP, existing AP left out") << "AP"
                                              << "" << true << true << 1.0 << "AP:A1,X1"
                                              << ""
                                              << "X2";
    // Bauwerk follows its own flag: B1 is 0.71 m from P100 and kept, B2 is 3 m away and dropped.
    QTest::newRow("Bauwerk, radius around P100") << "Bauwerk"
                                                 << "P100@0/0" << false << true << 1.0 << ""
                                                 << ""
                                                 << "B1,X1";
    QTest::newRow("Bauwerk, its snapping off") << "Bauwerk"
                                               << "P100@0/0" << true << false << 1.0 << ""
                                               << ""
                                               << "B1,B2,X1,X2";
    QTest::newRow("Bauwerk, existing structure left out") << "Bauwerk"
                                                          << "" << true << true << 1.0 << "Bauwerk:B1"
                                                          << ""
                                                          << "B2,X1,X2";
    // Edge kinds are not limited by the radius; the manhole names follow the points, and H1,
    // already offered, is not repeated.
    QTest::newRow("Haltung, then the manholes") << "Haltung"
                                                << "P100@0/0" << true << true << 1.0 << "Schacht:M1,P100,H1"
                                                << ""
                                                << "H1,X1,X2,M1,P100";
    // Leitung appends manhole and AP names, M1 only once.
    QTest::newRow("Leitung, then manholes and connection points")
        << "Leitung"
        << "" << true << true << 1.0 << "Schacht:M1;AP:A1,M1"
        << ""
        << "L1,S1,X1,X2,M1,A1";
    // Rinne and Gerinne append no names, so M1 is missing here.
    QTest::newRow("Rinne") << "Rinne"
                           << "" << true << true << 1.0 << "Schacht:M1"
                           << ""
                           << "R1,S1,X1,X2";
    QTest::newRow("Gerinne") << "Gerinne"
                             << "" << true << true << 1.0 << ""
                             << ""
                             << "G1,S1,X1,X2";
    QTest::newRow("no kind: only the own number") << "keine"
                                                  << "" << true << true << 1.0 << ""
                                                  << "H1"
                                                  << "H1";
}

void TestFieldRelations::geoNummern()
{
    QFETCH(QString, kind);
    QFETCH(QString, grid);
    QFETCH(bool, schachtFang);
    QFETCH(bool, bauwerkFang);
    QFETCH(double, radius);
    QFETCH(QString, names);
    QFETCH(QString, nummer);
    QFETCH(QString, offered);

    // Points without a given position sit at 50/50, about 70.7 m from 0/0 and so outside every
    // radius used in the rows.
    auto add = [&](const QString& nr, bool TKoord::*flag, double x = 50, double y = 50) {
        TKoord k = koord(nr, x, y);
        k.*flag = true;
        fProjekt->arrKoord << k;
    };
    add(QStringLiteral("X2"), &TKoord::IstAll, 10, 10);
    add(QStringLiteral("A1"), &TKoord::IstAP);
    add(QStringLiteral("B1"), &TKoord::IstBauwerk, 0.5, 0.5);
    add(QStringLiteral("B2"), &TKoord::IstBauwerk, 3, 0);
    add(QStringLiteral("D1"), &TKoord::IstDeckel, 0.8, 0.5);
    add(QStringLiteral("D2"), &TKoord::IstDeckel, 1.0, 0.5);
    // crXEmpty marks a point with no position.
    add(QStringLiteral("D3"), &TKoord::IstDeckel, crXEmpty, crXEmpty);
    add(QStringLiteral("G1"), &TKoord::IstGerinne);
    add(QStringLiteral("H1"), &TKoord::IstHaltung);
    add(QStringLiteral("L1"), &TKoord::IstLeitung);
    add(QStringLiteral("P100"), &TKoord::IstDeckel, 0, 0);
    add(QStringLiteral("R1"), &TKoord::IstRinne);
    add(QStringLiteral("S1"), &TKoord::IstSohle, 0, 0.9);
    add(QStringLiteral("X1"), &TKoord::IstAll, 0.2, 0.2);
    setNames(names);
    fPara->bSchachtSohleFang = schachtFang;
    fPara->bBauwerkFang = bauwerkFang;
    fPara->dSchachtFangRadius = radius;
    fPara->dBauwerkFangRadius = radius;

    const TKind k = kindOf(kind);
    const QList<TIsyGeoGridPnt> rows = gridOf(grid);
    int askedFor = 0;
    // The grid is asked for with the Objektart of the object being loaded.
    fFlds->fOnGetGeoGridPnts = [&](int objektart) {
        askedFor = objektart;
        return rows;
    };
    QStringList got;
    QObject* sender = nullptr;
    int calls = 0;
    // For these kinds the numbers go to fOnReloadGeoNums, sent by the catalogue itself, once per
    // load.
    fFlds->fOnReloadGeoNums = [&](QObject* s, const QStringList& numbers) {
        sender = s;
        got = numbers;
        ++calls;
    };

    fFlds->RelLoadRefItms(ciRelLoadObjekt, nummer, k.iKnotenTyp, k.iKantenTyp, k.iObjektart);

    QCOMPARE(calls, 1);
    QCOMPARE(sender, fFlds.get());
    QCOMPARE(askedFor, k.iObjektart);
    QCOMPARE(got, listOf(offered));
}

void TestFieldRelations::knotenAndStrang()
{
    // List order is kept rather than sorted; S1 appears in two lists and the Bauwerk list ends
    // with an empty name.
    setNames(QStringLiteral("Schacht:S2,S1;AP:A1,S1;Bauwerk:B1,;Haltung:H2,H1;Leitung:L1,H1"));
    TIsyFld* zulauf = fld(QStringLiteral("Kante"), QStringLiteral("KnotenZulauf"));
    TIsyFld* ablauf = fld(QStringLiteral("Kante"), QStringLiteral("KnotenAblauf"));
    TIsyFld* strang = fld(QStringLiteral("Knoten"), QStringLiteral("Strang"));
    TIsyFld* kanteStrang = fld(QStringLiteral("Kante"), QStringLiteral("Strang"));
    // Kante/Strang is taken before the reload to show that the reload does not touch it.
    const QStringList kanteStrangBefore = itemsOf(kanteStrang);
    // S9 is in no list and must stay the shown value.
    zulauf->SetVal(QStringLiteral("S9"));
    kanteStrang->SetVal(QStringLiteral("Strang 4"));

    fFlds->RelLoadRefItms(ciRelLoadReload, QString(), -1, -1, -1);

    // Node choices are Schacht, AP and Bauwerk names in that order, each name once and the empty
    // name dropped.
    const QStringList nodes = {QStringLiteral("S2"), QStringLiteral("S1"), QStringLiteral("A1"),
                               QStringLiteral("B1")};
    QCOMPARE(itemsOf(zulauf), nodes);
    QCOMPARE(itemsOf(ablauf), nodes);
    // Knoten/Strang takes Haltung then Leitung names, H1 once.
    QCOMPARE(itemsOf(strang),
             (QStringList{QStringLiteral("H2"), QStringLiteral("H1"), QStringLiteral("L1")}));
    QCOMPARE(itemsOf(kanteStrang), kanteStrangBefore);
    QCOMPARE(zulauf->GetVal(), QStringLiteral("S9"));
    QCOMPARE(kanteStrang->GetVal(), QStringLiteral("Strang 4"));
    QVERIFY(!fFlds->bFldChanged);

    // An object that is gone is no longer offered.
    setNames(QStringLiteral("Schacht:S1"));
    fFlds->RelLoadRefItms(ciRelLoadReload, QString(), -1, -1, -1);
    QCOMPARE(itemsOf(zulauf), QStringList{QStringLiteral("S1")});
    // Haltung and Leitung lists are empty now, so Knoten/Strang offers nothing.
    QCOMPARE(itemsOf(strang), QStringList());
}

// QTEST_MAIN creates the application object the widgets need and runs every test slot.
QTEST_MAIN(TestFieldRelations)
#include "tst_field_relations.moc"

/*
 * Tests the content checks. A network is built as XML, parsed into a document, and its root is
 * handed to RunPlausiChecks with default or changed tolerances. Findings are compared as sorted
 * "code object level" strings. Data-driven tests tie each expected finding to a fragment of its
 * message and its level, and check that moving one tolerance adds or removes exactly one finding.
 * Further tests cover missing values, duplicate names, structures, line numbers, the one-line and
 * CSV output, and tolerances in an ini file, each test inside a fresh TTestEnvironment.
 */
#include "checks/plausi.h"
#include "checks/plausi_fixture.h"
#include "common/test_env.h"
#include "frame/ini_file.h"
#include "model/xml_dom.h"

#include <QtTest>

#include <memory>

using namespace plausi_fixture;

namespace {

// The findings as "code object level" lines, sorted, for comparing with a table.
QStringList keys(const QList<TPlausiFund>& funde)
{
    // Duplicates are kept, so two findings of one code on one object, such as the two P02 of H3,
    // count as two lines. Sorting makes the result independent of the order in which the checks
    // report.
    QStringList result;
    for (const TPlausiFund& f : funde)
        result << QStringLiteral("%1 %2 %3").arg(f.sCode, f.sObjektbezeichnung, PlausiStufeText(f.Stufe));
    result.sort();
    return result;
}

// A default TPlausiTol gives the default tolerances that the fixture's near misses and faults are
// placed around.
QList<TPlausiFund> run(const QByteArray& xml, const TPlausiTol& tol = TPlausiTol())
{
    TXMLDocument doc;
    doc.loadFromBytes(xml);
    return RunPlausiChecks(doc.root(), tol);
}

// Wraps loose objects in the same document header the fixture network uses.
QList<TPlausiFund> runObjects(const QStringList& objects, const TPlausiTol& tol = TPlausiTol())
{
    return run(document(objects).toUtf8(), tol);
}

} // namespace

class TestPlausi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test function gets its own environment, created before it runs and dropped after it.
    void init() { fEnv = std::make_unique<TTestEnvironment>(); }
    void cleanup() { fEnv.reset(); }

    void fixtureFindsExactlyTheFaults_data();
    void fixtureFindsExactlyTheFaults();
    void fixtureHasNoOtherFindings();
    void tolerancesMoveTheLimit_data();
    void tolerancesMoveTheLimit();
    void valuesNotGivenAreSkipped_data();
    void valuesNotGivenAreSkipped();
    void lastNodeOfANameCounts();
    void partOfAStructureSharesItsPlace();
    void outlineOfAStructureIsReached();
    void lineNumbersAndCliLine();
    void csv();
    void tolerancesInTheIniFile();
    void officialSample();

private:
    std::unique_ptr<TTestEnvironment> fEnv;
};

// The text column holds a fragment with the values involved. It picks one message where an object
// has several of the same code: H3 has two P02, and H7 and H8 each have two P04.
void TestPlausi::fixtureFindsExactlyTheFaults_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("objekt");
    QTest::addColumn<int>("stufe");
    QTest::addColumn<QString>("text"); // a part of the message with the values involved

    QTest::newRow("P01 node missing") << "P01" << "H2" << int(stFehler) << "KnotenAblauf \"GIBTSNICHT\"";
    QTest::newRow("P02 inlet above lid") << "P02" << "H3" << int(stFehler)
                                         << "SohlhoeheZulauf 100.500 liegt über der Deckelhöhe 100.000 von Schacht \"S2\"";
    QTest::newRow("P02 outlet below bottom") << "P02" << "H3" << int(stFehler)
                                             << "SohlhoeheAblauf 97.700 liegt 0.100 m unter der Sohle (SMP) 97.800";
    QTest::newRow("P03 rising") << "P03" << "H5" << int(stHinweis) << "SohlhoeheAblauf 98.000 liegt 0.300 m über";
    QTest::newRow("P04 Laenge") << "P04" << "H7" << int(stHinweis) << "Laenge 51.00 m weicht um 1.00 m";
    QTest::newRow("P04 Rohrlaenge longer") << "P04" << "H7" << int(stHinweis) << "Rohrlaenge 50.60 m ist um 0.60 m länger";
    QTest::newRow("P04 Laenge short pipe") << "P04" << "H8" << int(stHinweis) << "Laenge 10.15 m weicht um 0.15 m";
    QTest::newRow("P04 DMPLaenge") << "P04" << "H8" << int(stHinweis) << "DMPLaenge 10.20 m weicht um 0.20 m vom Abstand der Deckel (DMP) 10.00 m";
    QTest::newRow("P05 start beside node") << "P05" << "H10" << int(stFehler) << "Der Anfang der Geometrie liegt 0.60 m neben dem Zulaufknoten Schacht \"S1\"";
    QTest::newRow("P06 depth") << "P06" << "S3" << int(stHinweis) << "Schachttiefe 2.30 m";
    QTest::newRow("P07 nodes on each other") << "P07" << "S7" << int(stHinweis) << "0.008 m neben Schacht \"S6\"";
    QTest::newRow("P08 no coordinates") << "P08" << "B1" << int(stHinweis) << "keine Koordinaten";
    QTest::newRow("P09 no Profilhoehe") << "P09" << "H11" << int(stFehler) << "keine Profilhoehe";
    QTest::newRow("P09 Profilhoehe 0") << "P09" << "H12" << int(stFehler) << "Profilhoehe der Haltung ist 0";
    QTest::newRow("P10 AP without Leitung") << "P10" << "A2" << int(stHinweis) << "Keine Leitung";
}

// Searches the findings with the row's code and object for one whose message contains the
// fragment, then compares its level. When none matches, the failure lists every message of that
// code and object, so a changed wording shows up directly.
void TestPlausi::fixtureFindsExactlyTheFaults()
{
    QFETCH(QString, code);
    QFETCH(QString, objekt);
    QFETCH(int, stufe);
    QFETCH(QString, text);
    const QList<TPlausiFund> funde = run(network());
    QStringList candidates;
    for (const TPlausiFund& f : funde) {
        if (f.sCode != code || f.sObjektbezeichnung != objekt)
            continue;
        candidates << f.sMeldung;
        if (f.sMeldung.contains(text)) {
            QCOMPARE(int(f.Stufe), stufe);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("not found; messages of %1 %2: %3").arg(code, objekt, candidates.join(" | "))));
}

void TestPlausi::fixtureHasNoOtherFindings()
{
    // One finding per row of the table above: the near misses (S4, S9, H1, H4, H6 and the
    // inside-tolerance values of H7, H8, H10) and the clean objects give none.
    const QStringList expected{"P01 H2 Fehler",   "P02 H3 Fehler",  "P02 H3 Fehler",  "P03 H5 Hinweis",
                               "P04 H7 Hinweis",  "P04 H7 Hinweis", "P04 H8 Hinweis", "P04 H8 Hinweis",
                               "P05 H10 Fehler",  "P06 S3 Hinweis", "P07 S7 Hinweis", "P08 B1 Hinweis",
                               "P09 H11 Fehler",  "P09 H12 Fehler", "P10 A2 Hinweis"};
    // The expected list is written in table order. Sorting it the same way keys() sorts lets the
    // comparison ignore report order, while the repeated entries keep the counts exact.
    QStringList sorted = expected;
    sorted.sort();
    const QList<TPlausiFund> funde = run(network());
    QCOMPARE(keys(funde), sorted);
    QVERIFY(PlausiHatFehler(funde));
    // Every check of the table found its case.
    for (const TPlausiCheck& check : PlausiChecks())
        QVERIFY2(std::any_of(funde.cbegin(), funde.cend(), [&](const TPlausiFund& f) { return f.sCode == check.svCode; }),
                 qPrintable(check.svCode.toString()));
}

void TestPlausi::tolerancesMoveTheLimit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("gone");  // this finding disappears
    QTest::addColumn<QString>("added"); // this one appears ("" none)

    QTest::newRow("depth 0.20: S3 fits") << "Schachttiefe" << 0.20 << "P06 S3 Hinweis" << "";
    QTest::newRow("depth 0.03: S4 too") << "Schachttiefe" << 0.03 << "" << "P06 S4 Hinweis";
    QTest::newRow("close 0.02: S9 too") << "KnotenNah" << 0.02 << "" << "P07 S9 Hinweis";
    QTest::newRow("node distance 0.30: H10 end too") << "KnotenAbstand" << 0.30 << "" << "P05 H10 Fehler";
    QTest::newRow("rise 0.50: H5 fits") << "Gegengefaelle" << 0.50 << "P03 H5 Hinweis" << "";
    QTest::newRow("below bottom 0.03: H4 too") << "SohleUnterSMP" << 0.03 << "" << "P02 H4 Fehler";
    QTest::newRow("length minimum 0.18: H8 Laenge fits") << "LaengeMin" << 0.18 << "P04 H8 Hinweis" << "";
    QTest::newRow("length 0.7 per cent: H1 too") << "LaengeProzent" << 0.7 << "" << "P04 H1 Hinweis";
}

// A row's field must be one of this hash's keys; value() of any other name gives a null pointer.
// Counts are compared rather than whole lists because "P04 H8 Hinweis" occurs twice and only one
// of them goes. The size check then shows that nothing else changed.
void TestPlausi::tolerancesMoveTheLimit()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, gone);
    QFETCH(QString, added);
    TPlausiTol tol;
    const QHash<QString, double*> fields{{"Schachttiefe", &tol.dSchachttiefe},   {"KnotenNah", &tol.dKnotenNah},
                                         {"KnotenAbstand", &tol.dKnotenAbstand}, {"Gegengefaelle", &tol.dGegengefaelle},
                                         {"SohleUnterSMP", &tol.dSohleUnterSMP}, {"LaengeMin", &tol.dLaengeMin},
                                         {"LaengeProzent", &tol.dLaengeProzent}};
    *fields.value(field) = value;
    const QStringList before = keys(run(network()));
    const QStringList after = keys(run(network(), tol));
    if (!gone.isEmpty())
        QCOMPARE(after.count(gone), before.count(gone) - 1);
    if (!added.isEmpty())
        QCOMPARE(after.count(added), before.count(added) + 1);
    QCOMPARE(after.size(), before.size() + (added.isEmpty() ? 0 : 1) - (gone.isEmpty() ? 0 : 1));
}

// Each row leaves values empty or unreadable where they would otherwise cause a finding. In "depth
// -1", the heights 5.00 apart would not match a depth. The inlet height 120.000 would lie above a
// lid if S1 had one, or would name a missing node if the edge named nodes.
void TestPlausi::valuesNotGivenAreSkipped_data()
{
    QTest::addColumn<QStringList>("objects");

    const QString s1 = knoten("S1", 0, "2.00", {"0/0/100.00/DMP", "0/0/98.00/SMP"});
    const QString s2 = knoten("S2", 0, "2.10", {"30/40/100.00/DMP", "30/40/97.90/SMP"});
    const QString geo = QStringLiteral("0/0/>30/40/");
    const QString p = QStringLiteral("Profil/Profilhoehe=300");
    QTest::newRow("empty heights and lengths")
        << QStringList{s1, s2, kante("H", 0, "S1", "S2", {"SohlhoeheZulauf=", "SohlhoeheAblauf=", "Laenge=", p}, {geo})};
    QTest::newRow("unreadable numbers")
        << QStringList{s1, s2,
                       kante("H", 0, "S1", "S2",
                             {"SohlhoeheZulauf=abc", "SohlhoeheAblauf=9x", "Laenge=lang", p, "Haltung/DMPLaenge=?"},
                             {geo})};
    QTest::newRow("depth -1 and empty")
        << QStringList{knoten("S1", 0, "-1", {"0/0/100.00/DMP", "0/0/95.00/SMP"}),
                       knoten("S2", 0, "", {"30/40/100.00/DMP", "30/40/95.00/SMP"})};
    QTest::newRow("manhole without heights")
        << QStringList{knoten("S1", 0, "2.00", {"0/0//DMP", "0/0//SMP"}), s2,
                       kante("H", 0, "S1", "S2", {"SohlhoeheZulauf=120.000", p}, {geo})};
    QTest::newRow("edge without node names")
        << QStringList{s1, kante("H", 0, "", "", {"SohlhoeheZulauf=120.000", p}, {geo})};
    QTest::newRow("edge geometry without positions")
        << QStringList{s1, s2, kante("H", 0, "S1", "S2", {"Laenge=12.00", p}, {"//100>//99"}),
                       knoten("A", 1, "", {"1/1/"}), kante("L", 1, "A", "S1", {}, {"1/1/>0/0/"})};
}

// Any finding other than the allowed one fails the row and is named in the message.
void TestPlausi::valuesNotGivenAreSkipped()
{
    QFETCH(QStringList, objects);
    const QList<TPlausiFund> funde = runObjects(objects);
    // "edge geometry without positions" has no coordinates in H: that alone is found.
    QStringList allowed{"P08 H Hinweis"};
    for (const QString& k : keys(funde))
        QVERIFY2(allowed.contains(k), qPrintable(k));
}

// H's inlet 95.000 gives exactly one P02 against whichever S1 the edge is checked with. P07 shows
// that both S1 stay in the network as separate nodes at one place.
void TestPlausi::lastNodeOfANameCounts()
{
    // Two manholes "S1": the later one (lid at 90.00) is the node the edge names.
    const QList<TPlausiFund> funde = runObjects(
        {knoten("S1", 0, "", {"0/0/100.00/DMP", "0/0/98.00/SMP"}), knoten("S1", 0, "", {"0/0/90.00/DMP"}),
         knoten("S2", 0, "", {"30/40/100.00/DMP"}),
         kante("H", 0, "S1", "S2", {"SohlhoeheZulauf=95.000", "Profil/Profilhoehe=300"}, {"0/0/>30/40/"})});
    QStringList codes;
    for (const TPlausiFund& f : funde)
        if (f.sObjektbezeichnung == QLatin1String("H"))
            codes << f.sCode;
    QCOMPARE(codes, QStringList{"P02"});
    // The two "S1" are different objects on one place.
    QCOMPARE(keys(funde).count("P07 S1 Hinweis"), 1);
}

// The lambda places a structure at 10/10; its Bauwerkstyp is 5 when inner content is given and 1
// otherwise. The pump names PW as its superior structure, so the two share the place without a
// P07.
void TestPlausi::partOfAStructureSharesItsPlace()
{
    auto bauwerk = [](const QString& nr, const QString& inner) {
        return QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung><Objektart>2</Objektart>"
                              "<Knoten><KnotenTyp>2</KnotenTyp><Bauwerk><Bauwerkstyp>%2</Bauwerkstyp>%3</Bauwerk></Knoten>"
                              "<Geometrie><Geometriedaten><Knoten>%4</Knoten></Geometriedaten></Geometrie>"
                              "</AbwassertechnischeAnlage>")
            .arg(nr, inner.isEmpty() ? "1" : "5", inner, point("Punkt", "10/10/"));
    };
    const QString pumpe = QStringLiteral("<Pumpe><UebergeordnetesBauwerk><Objektbezeichnung>PW</Objektbezeichnung>"
                                         "<Anlagentyp>2</Anlagentyp></UebergeordnetesBauwerk></Pumpe>");
    QCOMPARE(keys(runObjects({bauwerk("PW", ""), bauwerk("PU", pumpe)})), QStringList());
    // A structure of another name on the same place is found.
    QCOMPARE(keys(runObjects({bauwerk("PW", ""), bauwerk("PX", "")})), QStringList{"P07 PX Hinweis"});
}

// The pipe ends at 99.8/5, which is 0.20 from the wall between 100/0 and 100/10 but about 5.0 from
// its nearest corner. No P05 therefore shows that the distance is measured to the outline's edges.
void TestPlausi::outlineOfAStructureIsReached()
{
    // A pipe ends at the wall of a 10 m wide structure drawn as a polygon, far from its corners.
    const QString bauwerk = QStringLiteral(
        "<AbwassertechnischeAnlage><Objektbezeichnung>B</Objektbezeichnung><Objektart>2</Objektart>"
        "<Knoten><KnotenTyp>2</KnotenTyp></Knoten><Geometrie><Geometriedaten><Polygone><Polygon>"
        "<Polygonart>2</Polygonart><Kante>%1%2</Kante><Kante>%3%4</Kante></Polygon></Polygone>"
        "</Geometriedaten></Geometrie></AbwassertechnischeAnlage>")
                                  .arg(point("Start", "100/0/"), point("Ende", "100/10/"), point("Start", "100/10/"),
                                       point("Ende", "110/10/"));
    const QList<TPlausiFund> funde =
        runObjects({knoten("S", 0, "", {"0/5/100/DMP"}), bauwerk,
                    kante("H", 0, "S", "B", {"Profil/Profilhoehe=300"}, {"0/5/>99.8/5/"})});
    QCOMPARE(keys(funde), QStringList());
}

// PlausiLine gives "line: object: code level message". PlausiFehlerObjekte counts objects, not
// findings: there are six Fehler findings, but H3's two count once, which gives 5.
void TestPlausi::lineNumbersAndCliLine()
{
    const QList<TPlausiFund> funde = run(network());
    const auto it = std::find_if(funde.cbegin(), funde.cend(), [](const TPlausiFund& f) { return f.sCode == "P09"; });
    QVERIFY(it != funde.cend());
    // The fixture writes one object per line after three header lines.
    QVERIFY(it->iLine > 3);
    QCOMPARE(it->sArt, QStringLiteral("Haltung"));
    QCOMPARE(PlausiLine(*it), QStringLiteral("%1: H11: P09 Fehler Die Haltung hat keine Profilhoehe.").arg(it->iLine));
    QCOMPARE(PlausiFehlerObjekte(funde).size(), 5); // H2, H3, H10, H11, H12
}

// The CSV is UTF-8 with a BOM, uses semicolons and CRLF, and has a header row. A field holding a
// semicolon or a quote is quoted, with inner quotes doubled. Writing into a folder that does not
// exist returns false and sets the German error text.
void TestPlausi::csv()
{
    TPlausiFund f;
    f.sCode = QStringLiteral("P01");
    f.Stufe = stFehler;
    f.sObjektbezeichnung = QStringLiteral("H;1");
    f.sArt = QStringLiteral("Haltung");
    f.iLine = 12;
    f.sMeldung = QStringLiteral("KnotenAblauf \"Ä\" fehlt");
    const QByteArray bytes = PlausiCSV({f});
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             QStringLiteral("Zeile;Objektbezeichnung;Art;Code;Stufe;Meldung\r\n"
                            "12;\"H;1\";Haltung;P01;Fehler;\"KnotenAblauf \"\"Ä\"\" fehlt\"\r\n"));
    QTemporaryDir dir;
    QString error;
    QVERIFY(WritePlausiCSV(dir.filePath("p.csv"), {f}, error));
    QCOMPARE(ReadAll(dir.filePath("p.csv")), bytes);
    QVERIFY(!WritePlausiCSV(dir.filePath("no/such/folder/p.csv"), {f}, error));
    QVERIFY(error.contains("kann nicht geschrieben werden"));
}

// KnotenNah=-1 and LaengeMin=viel keep their defaults. WritePlausiTol stores values with three
// decimals, and reading the written file back gives the same tolerances.
void TestPlausi::tolerancesInTheIniFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Drenova.ini");
    WriteAll(file, "[Plausi]\r\nSchachttiefe=0.200\r\nKnotenNah=-1\r\nLaengeMin=viel\r\n");
    TVelaIniFile ini(file);
    TPlausiTol expected;
    expected.dSchachttiefe = 0.2; // negative and unreadable values keep their defaults
    QCOMPARE(ReadPlausiTol(ini), expected);
    expected.dKnotenAbstand = 0.75;
    WritePlausiTol(ini, expected);
    QCOMPARE(ReadPlausiTol(TVelaIniFile(file)), expected);
    QVERIFY(QString::fromUtf8(ReadAll(file)).contains("KnotenAbstand=0.750"));
}

// Each finding is printed for inspection. Only P01 and P09 must be absent; other findings are
// allowed in the sample file.
void TestPlausi::officialSample()
{
    const QString sample = TTestEnvironment::SampleFile();
    if (sample.isEmpty())
        QSKIP("../shared/isybau is not there");
    TXMLDocument doc;
    doc.loadFromFile(sample);
    const QList<TPlausiFund> funde = RunPlausiChecks(doc.root());
    for (const TPlausiFund& f : funde)
        qInfo().noquote() << PlausiLine(f);
    // The sample validates, so every node an edge names exists; and every Haltung has a
    // profile height.
    for (const TPlausiFund& f : funde) {
        QVERIFY2(f.sCode != QLatin1String("P01"), qPrintable(PlausiLine(f)));
        QVERIFY2(f.sCode != QLatin1String("P09"), qPrintable(PlausiLine(f)));
    }
}

QTEST_GUILESS_MAIN(TestPlausi)
#include "tst_plausi.moc"

// The K-LK-ST reader over lines, and what its records become as catalogue values and
// geometry rows.

#include "common/fixed_columns.h"
#include "common/test_env.h"
#include "imports/klkst.h"
#include "imports/klkst_objects.h"
#include "model/reference_lists.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Reads a sample from the klkst test data directory and splits it with KLKSTLines, the same path
// the lines test covers byte by byte.
QStringList fixture(const QString& name)
{
    return KLKSTLines(ReadAll(QStringLiteral(DRENOVA_TEST_DATA "/klkst/") + name));
}

// A manhole group: name, lid height (cols 49-56) and bottom height (cols 56-63 of KS 2).
QStringList ks(const QString& name, const QString& lid = QString(), const QString& sohle = QString())
{
    // FixedColumns places each text at a 1-based column. Blank lid or bottom strings right-justify
    // to eight spaces, and the bare "KS 3" line closes the three-line group.
    return {FixedColumns({{1, u"KS 1"_s}, {5, name}, {49, lid.rightJustified(8)}}),
            FixedColumns({{1, u"KS 2"_s}, {15, u"R"_s}, {56, sohle.rightJustified(8)}}), u"KS 3"_s};
}

} // namespace

class TestKLKST : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test slot gets a fresh environment and fresh reference lists, and cleanup destroys them
    // in reverse order of creation.
    void init()
    {
        fEnv = std::make_unique<TTestEnvironment>();
        fEnv->CreateEnv();
        fRef = std::make_unique<TmodRef>();
    }
    void cleanup()
    {
        fRef.reset();
        fEnv.reset();
    }

    void lines_data();
    void lines();
    void fixtureK();
    void fixtureLK();
    void integers_data();
    void integers();
    void malformed_data();
    void malformed();
    void overwrite_data();
    void overwrite();
    void secondHeaderAndUnknownLines();
    void apCodes_data();
    void apCodes();
    void schachtObject();
    void haltungObject();
    void leitungObject();
    void notGivenAndOutOfRange();
    void pointLimits_data();
    void pointLimits();
    void metaValues();

private:
    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TmodRef> fRef;
};

// Rows give raw bytes and the lines KLKSTLines must return. CR LF, LF and a lone CR each end a
// line, and an empty middle line is kept as a null string. Bytes are read as Windows-1252, so a
// no-break space stays in the text.
void TestKLKST::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("CR LF") << "KS 1\r\nKS 2\r\n"_ba << QStringList{u"KS 1"_s, u"KS 2"_s};
    QTest::newRow("LF, no final break") << "KS 1\nKS 2"_ba << QStringList{u"KS 1"_s, u"KS 2"_s};
    QTest::newRow("empty line kept") << "a\n\nb\n"_ba << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("Windows-1252") << "Stra\xDF" "e \x80\r\n"_ba << QStringList{u"Straße €"_s};
    QTest::newRow("lone CR") << "KS 1\rKS 2\r"_ba << QStringList{u"KS 1"_s, u"KS 2"_s};
    QTest::newRow("no-break space kept") << "S\xA0" "1\r\n"_ba << QStringList{u"S\u00A0" "1"_s};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestKLKST::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(KLKSTLines(bytes), expected);
}

void TestKLKST::fixtureK()
{
    TKLKSTReader reader;
    QStringList log;
    reader.fProt = [&log](const QString& line) { log.append(line); };
    QCOMPARE(reader.Run(fixture(u"netz.k"_s)), krOk);
    // TKLKSTCounts is compared as a whole, so every counter not set here must be zero after the
    // run; only ST type index 0 is counted.
    TKLKSTCounts counts;
    counts.iRecAB = 1;
    counts.iSchacht = 3;
    counts.iHaltung = 2;
    counts.iTeileinzug = 1;
    counts.iST[0] = 1;
    QCOMPARE(reader.Counts(), counts);

    // Texts keep the padding of their fixed columns, so the trailing blank is part of the value.
    QCOMPARE(reader.a_RecordA.sLiegenschaft, u"Kaserne N "_s);
    QCOMPARE(reader.a_RecordB.sFrei, u"Altbestand"_s);
    QCOMPARE(reader.a_K_ListSchacht.size(), 3);
    const T_K_Schacht& s1 = reader.a_K_ListSchacht.at(0);
    QCOMPARE(s1.sSchachtBezeichnung, u"S1"_s);
    QCOMPARE(s1.rRechtsWert, 3512345.12);
    QCOMPARE(s1.rDeckelHoehe, 102.5);
    QCOMPARE(s1.rSchachtSohle, 100.0);
    // The depth 2.5 is the lid 102.5 minus the bottom 100.0.
    QCOMPARE(s1.rSchachtTiefe, 2.5);
    QCOMPARE(s1.iBaujahr, 1975);
    QCOMPARE(s1.sAbdeckplatte, u"N"_s);
    QCOMPARE(s1.sBemerkung2, u"Beton"_s);
    // Without lid height there is no depth.
    QCOMPARE(reader.a_K_ListSchacht.at(1).rSchachtTiefe, crKLKSTNone);
    // KS 2 without its tag is not read.
    const T_K_Schacht& s3 = reader.a_K_ListSchacht.at(2);
    QCOMPARE(s3.sDeckelForm, QString());
    QCOMPARE(s3.rSchachtSohle, crKLKSTNone);
    QCOMPARE(s3.rSchachtTiefe, crKLKSTNone);

    const T_K_Haltung& h1 = reader.a_K_ListHaltung.at(0);
    QCOMPARE(h1.sSchacht[0], u"S1"_s);
    // A pipe end takes its coordinates from the manhole it names, so H1's start equals S1's
    // position.
    QCOMPARE(h1.rX[0], s1.rRechtsWert);
    QCOMPARE(h1.rY[0], s1.rHochwert);
    QCOMPARE(h1.iProfilHoehe, 300);
    QCOMPARE(h1.sStrasse.trimmed(), u"Hauptstraße"_s);
    const T_K_Haltung& h2 = reader.a_K_ListHaltung.at(1);
    // H2's second manhole S9999 is not in the list, so its end coordinates become
    // crKLKSTMissingKoord and the reader logs the missing manhole.
    QCOMPARE(h2.rX[1], crKLKSTMissingKoord);
    QCOMPARE(h2.rY[1], crKLKSTMissingKoord);
    QVERIFY(log.contains(u"Import: Haltung H1002: Schacht 2 S9999 nicht vorhanden"_s));
    QCOMPARE(reader.a_K_TeilEinzug.sTeileinzugNr, u"T1   "_s);
    QCOMPARE(reader.a_ST_List.size(), 1);
    QCOMPARE(reader.a_ST_List.at(0).ST1.iTyp, 1);
    QCOMPARE(reader.a_ST_List.at(0).ST3_1.rVolumen, 450.0);
    QCOMPARE(reader.a_ST_List.at(0).ST5_1.sHersteller.trimmed(), u"Betonbau GmbH"_s);
    // An "ST 1" line of type 9 is no group.
    QVERIFY(std::any_of(log.cbegin(), log.cend(), [](const QString& l) {
        return l.startsWith(u"Import: Zeile mit falschen Parametern ST 1XX1"_s);
    }));
}

// A reader keeps its lists across runs: the LK run adds points and lines while the three manholes
// remain. Counts holds only the last run's numbers, hence iSchacht is 0.
void TestKLKST::fixtureLK()
{
    // The LK file after the K file: the lists grow, lines find their points.
    TKLKSTReader reader;
    QCOMPARE(reader.Run(fixture(u"netz.k"_s)), krOk);
    // The log is attached after the K run, so it gathers only the LK run's messages.
    QStringList log;
    reader.fProt = [&log](const QString& line) { log.append(line); };
    QCOMPARE(reader.Run(fixture(u"netz.lk"_s)), krOk);
    QCOMPARE(reader.Counts().iAP, 4);
    QCOMPARE(reader.Counts().iAL, 2);
    QCOMPARE(reader.Counts().iSchacht, 0);
    QCOMPARE(reader.a_K_ListSchacht.size(), 3);
    const T_LK_Stamm& hr = reader.a_LK_ListStamm.at(0);
    QCOMPARE(hr.sAnschlBez, u"H1001HR01"_s);
    QCOMPARE(hr.sPunktkennung, u"HR"_s);
    QCOMPARE(hr.iLfdNr, 1);
    QCOMPARE(hr.sHaltung, u"H1001"_s);
    QCOMPARE(hr.iBaujahr, 1990);
    QCOMPARE(hr.sBemerkung.trimmed(), u"Regenfallrohr am Giebel"_s);
    const T_LK_Leitung& l1 = reader.a_LK_ListLeitung.at(0);
    QCOMPARE(l1.rX[0], 3512355.0);
    QCOMPARE(l1.rY[1], 5812355.0);
    QCOMPARE(l1.rCalcHaltungslaenge, 5.83);
    // L2's missing second point leaves its end at crKLKSTNone, unlike a pipe's missing manhole,
    // which gets crKLKSTMissingKoord.
    QCOMPARE(reader.a_LK_ListLeitung.at(1).rX[1], crKLKSTNone);
    QVERIFY(log.contains(u"Import: Leitung L2: AP2 FEHLT01 nicht vorhanden"_s));
    // Lookups ignore surrounding blanks and case, and return the list index, or -1 for an empty
    // name.
    QCOMPARE(reader.K_SeekSchacht(u" s1 "_s), 0);
    QCOMPARE(reader.K_SeekSchacht(QString()), -1);
    QCOMPARE(reader.LK_SeekStamm(u"h1001ga01"_s), 2);
}

void TestKLKST::integers_data()
{
    // KH 1 columns 65-68: Profilhoehe.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // A value counts only as right-aligned digits with an optional sign. A trailing blank, all
    // blanks, a letter or a line too short give -1.
    QTest::newRow("right-aligned") << u" 300"_s << 300;
    QTest::newRow("trailing blank") << u"300 "_s << -1;
    QTest::newRow("blank") << u"    "_s << -1;
    QTest::newRow("line ends before") << QString() << -1;
    QTest::newRow("sign") << u"  -3"_s << -3;
    QTest::newRow("letter") << u"3x00"_s << -1;
}

void TestKLKST::integers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    TKLKSTReader reader;
    // Only the first line of the group varies; the bare "KH 2" and "KH 3" tags complete it.
    const QString first = FixedColumns({{1, u"KH 1"_s}, {5, u"H1"_s}, {65, text}});
    QCOMPARE(reader.Run({first, u"KH 2"_s, u"KH 3"_s}), krOk);
    QCOMPARE(reader.a_K_ListHaltung.at(0).iProfilHoehe, expected);
}

// Each row is a group cut short. The run reports krMalformed, and kept shows that groups completed
// before the broken one stay in the list. An ST group of type 1 needs more than three lines.
void TestKLKST::malformed_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("kept"); // manholes in the list afterwards
    QTest::newRow("KH 1 last") << (ks(u"S1"_s) << u"KH 1H1"_s) << 1;
    QTest::newRow("KS cut after two lines") << (ks(u"S1"_s) << u"KS 1S2"_s << u"KS 2"_s) << 1;
    QTest::newRow("header without record B") << QStringList{u"K 2001 Kaserne"_s} << 0;
    QTest::newRow("AP 1 last") << QStringList{u"AP 1H1001SE01"_s} << 0;
    QTest::newRow("ST type 1 with three lines") << QStringList{FixedColumns({{1, u"ST 1"_s}, {24, u"1"_s}}), u"ST 2"_s, u"ST 3"_s}
                                                << 0;
}

void TestKLKST::malformed()
{
    QFETCH(QStringList, lines);
    QFETCH(int, kept);
    TKLKSTReader reader;
    QCOMPARE(reader.Run(lines), krMalformed);
    QCOMPARE(reader.a_K_ListSchacht.size(), kept);
}

// The lines name S1, S2, S1, S2 and S4, so the second S1 and the second S2 may each raise a
// question. Without the box ticked, the answers are given in order.
void TestKLKST::overwrite_data()
{
    QTest::addColumn<bool>("overwriteAll");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("lidS1");   // S1's lid height afterwards
    QTest::addColumn<int>("manholes");    // records in the list
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("overwriteAfter");
    // With the box ticked no question is asked and each duplicate replaces the earlier record, so
    // S1 ends with lid 2 and the list holds S1, S2 and S4.
    QTest::newRow("box ticked") << true << QList<int>() << int(krOk) << u"2"_s << 3 << 0 << true;
    QTest::newRow("Ja") << false << QList<int>{mrYes, mrYes} << int(krOk) << u"2"_s << 3 << 2 << false;
    QTest::newRow("Nein") << false << QList<int>{mrNo, mrNo} << int(krOk) << u"1"_s << 3 << 2 << false;
    // Answering Alle to the first question sets bOverwriteAll, so the second duplicate is replaced
    // without asking.
    QTest::newRow("Alle") << false << QList<int>{mrAll} << int(krOk) << u"2"_s << 3 << 1 << true;
    // Cancelled on the second question: the walk stops, S4 after it is never read.
    QTest::newRow("Abbrechen") << false << QList<int>{mrYes, mrCancel} << int(krCancelled) << u"2"_s << 2 << 2
                               << false;
}

void TestKLKST::overwrite()
{
    QFETCH(bool, overwriteAll);
    QFETCH(QList<int>, answers);
    QFETCH(int, result);
    QFETCH(QString, lidS1);
    QFETCH(int, manholes);
    QFETCH(int, questions);
    QFETCH(bool, overwriteAfter);
    TKLKSTReader reader;
    reader.bOverwriteAll = overwriteAll;
    QStringList asked;
    // Records every question and returns the answer at the same position, falling back to mrNo
    // once the list runs out; the buttons are not checked.
    reader.fAsk = [&](const QString& question, TMeldButtons buttons) {
        asked.append(question);
        Q_UNUSED(buttons);
        return answers.value(asked.size() - 1, mrNo);
    };
    QStringList log;
    reader.fProt = [&log](const QString& line) { log.append(line); };
    const QStringList lines = ks(u"S1"_s, u"1"_s) + ks(u"S2"_s, u"1"_s) + ks(u"S1"_s, u"2"_s) + ks(u"S2"_s, u"2"_s) +
                              ks(u"S4"_s, u"1"_s);
    QCOMPARE(int(reader.Run(lines)), result);
    QCOMPARE(asked.size(), questions);
    if (questions > 0)
        QCOMPARE(asked.first(), u"Soll der Schacht S1 überschrieben werden?"_s);
    QCOMPARE(reader.a_K_ListSchacht.size(), manholes);
    QCOMPARE(reader.a_K_ListSchacht.at(0).rDeckelHoehe, lidS1.toDouble());
    QCOMPARE(reader.bOverwriteAll, overwriteAfter);
    // Counts every KS group read, whether replaced or not: five, or four when the run stops before
    // S4.
    QCOMPARE(reader.Counts().iSchacht, result == krCancelled ? 4 : 5);
    // The replacement is logged only when S1 was actually replaced.
    if (lidS1 == u"2")
        QVERIFY(log.contains(u"Import: KS 0 S1 überschreiben"_s));
}

void TestKLKST::secondHeaderAndUnknownLines()
{
    TKLKSTReader reader;
    QStringList log;
    reader.fProt = [&log](const QString& line) { log.append(line); };
    // The first K line of a pair carries sLiegenschaft from column 8, the second sNutzer from
    // column 3.
    const QStringList lines = {FixedColumns({{1, u"K "_s}, {8, u"Erste"_s}}), FixedColumns({{1, u"K "_s}, {3, u"Nutzer1"_s}}),
                               QString(),
                               FixedColumns({{1, u"K "_s}, {8, u"Zweite"_s}}), FixedColumns({{1, u"K "_s}, {3, u"Nutzer2"_s}}),
                               u"QQ 1 unbekannt"_s};
    QCOMPARE(reader.Run(lines), krOk);
    // The second header pair neither replaces the first nor is counted.
    QCOMPARE(reader.Counts().iRecAB, 1);
    QCOMPARE(reader.a_RecordA.sLiegenschaft.trimmed(), u"Erste"_s);
    QCOMPARE(reader.a_RecordB.sNutzer.trimmed(), u"Nutzer1"_s);
    const QString prefix = u"Import: Zeile mit falschen Parametern "_s;
    QCOMPARE(log.filter(prefix).size(), 4); // the empty line, the second pair, the unknown line
}

// Rows relate an AP name, the code the reader takes from it, the Punktkennung written and the
// GeoObjektart. HR is kept as a code but written as AP with no GeoObjektart. A name too short or
// with an unknown code gives no code at all.
void TestKLKST::apCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");       // read from the name
    QTest::addColumn<QString>("kennung");    // written as Punktkennung
    QTest::addColumn<QString>("geoObjektart");
    QTest::newRow("HR") << u"H1001HR01"_s << u"HR"_s << u"AP"_s << QString();
    QTest::newRow("SE") << u"H1001SE01"_s << u"SE"_s << u"SE"_s << u"12"_s;
    QTest::newRow("NN") << u"H2NN07"_s << u"NN"_s << u"NN"_s << u"9"_s;
    // SN and SV are not in the schema's list of point codes.
    QTest::newRow("SN") << u"H1SN01"_s << u"SN"_s << u"AP"_s << u"8"_s;
    QTest::newRow("unknown") << u"H1XY01"_s << QString() << u"AP"_s << QString();
    QTest::newRow("short name") << u"SE"_s << QString() << u"AP"_s << QString();
}

void TestKLKST::apCodes()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, kennung);
    QFETCH(QString, geoObjektart);
    TKLKSTReader reader;
    // An AP group is two lines, and the name follows directly after the four-character tag.
    QCOMPARE(reader.Run({u"AP 1"_s + name, u"AP 2"_s}), krOk);
    const T_LK_Stamm& p = reader.a_LK_ListStamm.at(0);
    QCOMPARE(p.sPunktkennung, code);
    const TKLKSTObject o = KLKSTAPObject(p);
    QCOMPARE(o.Value(u"Anschlusspunkt"_s, u"Punktkennung"_s), kennung);
    QCOMPARE(o.Value(u"Geometrie"_s, u"GeoObjektart"_s), geoObjektart);
}

void TestKLKST::schachtObject()
{
    TKLKSTReader reader;
    QCOMPARE(reader.Run(fixture(u"netz.k"_s)), krOk);
    // Values are the texts the object will write: the depth with two decimals, Kommentar joining
    // two fixed-width remarks, and Abdeckplatte N written as 0.
    const TKLKSTObject s1 = KLKSTSchachtObject(reader.a_K_ListSchacht.at(0));
    QCOMPARE(s1.Value(u"Schacht"_s, u"Schachttiefe"_s), u"2.50"_s);
    // GeoObjektart is 1 for S1 with both heights, 2 for S2 without lid height and 3 for S3 without
    // its KS 2 data, as the checks below show.
    QCOMPARE(s1.Value(u"Geometrie"_s, u"GeoObjektart"_s), u"1"_s);
    QCOMPARE(s1.Value(u"AbwassertechnischeAnlage"_s, u"Kommentar"_s), u"Kontrollschacht     Beton"_s);
    QCOMPARE(s1.Value(u"Aufbau"_s, u"Abdeckplatte"_s), u"0"_s);
    QCOMPARE(s1.Value(u"Abdeckung"_s, u"LaengeDeckel"_s), u"0.62"_s);
    // A manhole gets two points: the lid point (DMP) at lid height and the bottom point (SMP) at
    // bottom height.
    QCOMPARE(s1.uGeo.arrKnoten.size(), 2);
    QCOMPARE(s1.uGeo.arrKnoten.at(0).sPunktattributAbwasser, u"DMP"_s);
    QCOMPARE(s1.uGeo.arrKnoten.at(0).dZ, 102.5);
    QCOMPARE(s1.uGeo.arrKnoten.at(1).sPunktattributAbwasser, u"SMP"_s);
    QCOMPARE(s1.uGeo.arrKnoten.at(1).dZ, 100.0);
    QVERIFY2(s1.slNotes.isEmpty(), qPrintable(s1.slNotes.join(u'|')));

    // No lid height: no depth, no heights, and nothing written as -1.
    const TKLKSTObject s2 = KLKSTSchachtObject(reader.a_K_ListSchacht.at(1));
    QCOMPARE(s2.Value(u"Schacht"_s, u"Schachttiefe"_s), QString());
    QCOMPARE(s2.Value(u"Geometrie"_s, u"GeoObjektart"_s), u"2"_s);
    // A missing height is marked by a value at or below -1e10.
    QVERIFY(s2.uGeo.arrKnoten.at(0).dZ <= -1e10);
    QVERIFY(s2.uGeo.arrKnoten.at(1).dZ <= -1e10);
    // KS 2 without its tag: "3".
    QCOMPARE(KLKSTSchachtObject(reader.a_K_ListSchacht.at(2)).Value(u"Geometrie"_s, u"GeoObjektart"_s), u"3"_s);
}

void TestKLKST::haltungObject()
{
    TKLKSTReader reader;
    QCOMPARE(reader.Run(fixture(u"netz.k"_s)), krOk);
    const TKLKSTObject h1 = KLKSTHaltungObject(reader.a_K_ListHaltung.at(0), reader);
    QCOMPARE(h1.Value(u"Kante"_s, u"KnotenZulauf"_s), u"S1"_s);
    QCOMPARE(h1.Value(u"Kante"_s, u"KnotenAblaufTyp"_s), u"0"_s);
    // Invert heights are written with three decimals, lengths with two.
    QCOMPARE(h1.Value(u"Kante"_s, u"SohlhoeheZulauf"_s), u"100.100"_s);
    QCOMPARE(h1.Value(u"Haltung"_s, u"DMPLaenge"_s), u"33.41"_s);
    QCOMPARE(h1.Value(u"Haltung"_s, u"Rohrlaenge"_s), u"33.41"_s);
    QCOMPARE(h1.Value(u"Kante"_s, u"Material"_s), u"B"_s);
    QCOMPARE(h1.Value(u"Lage"_s, u"Strassenname"_s), u"Hauptstraße"_s);
    QCOMPARE(h1.uGeo.arrKanten.size(), 1);
    const TKante& k = h1.uGeo.arrKanten.at(0);
    // Centre to centre at invert height: both ends SMP.
    QCOMPARE(k.sPunktattributAbwasser, u"SMP"_s);
    QCOMPARE(k.uKaEnde.sPunktattributAbwasser, u"SMP"_s);
    QCOMPARE(k.dX, 3512345.12);
    // The start point takes the pipe's own inlet invert of 100.1 as its height, not S1's bottom of
    // 100.0.
    QCOMPARE(k.dZ, 100.1);
    QCOMPARE(k.uKaEnde.dX, 3512375.0);
    QVERIFY(h1.slMissing.isEmpty());

    // A missing end manhole still appears in the Kante value and is named in slMissing, but no
    // geometry edge is built.
    const TKLKSTObject h2 = KLKSTHaltungObject(reader.a_K_ListHaltung.at(1), reader);
    QCOMPARE(h2.slMissing, QStringList{u"Schacht 2 S9999 nicht vorhanden"_s});
    QCOMPARE(h2.Value(u"Kante"_s, u"KnotenAblauf"_s), u"S9999"_s);
    QVERIFY(h2.uGeo.arrKanten.isEmpty());
    // A manhole the document holds is no missing one.
    const TKLKSTObject h2doc = KLKSTHaltungObject(reader.a_K_ListHaltung.at(1), reader, [](const QString& name) {
        TKoord k = TKoord();
        k.sNummer = name;
        k.dX = 3512390.0;
        k.dY = 5812370.0;
        return std::optional<TKoord>(k);
    });
    QVERIFY(h2doc.slMissing.isEmpty());
    QCOMPARE(h2doc.uGeo.arrKanten.size(), 1);
    QCOMPARE(h2doc.uGeo.arrKanten.at(0).uKaEnde.dX, 3512390.0);
}

void TestKLKST::leitungObject()
{
    TKLKSTReader reader;
    // Only the LK file is read, so no manholes exist; the line still gets its edge from its two
    // connection points.
    QCOMPARE(reader.Run(fixture(u"netz.lk"_s)), krOk);
    const TKLKSTObject l1 = KLKSTLeitungObject(reader.a_LK_ListLeitung.at(0), reader);
    QCOMPARE(l1.Value(u"Kante"_s, u"Laenge"_s), u"5.83"_s);
    // DMPLaenge stays empty for a line.
    QCOMPARE(l1.Value(u"Haltung"_s, u"DMPLaenge"_s), QString());
    QCOMPARE(l1.Value(u"Kante"_s, u"KnotenZulauf"_s), u"H1001SE01"_s);
    // The inlet type is 1 for a connection point, where the pipe's manhole end above gave 0.
    QCOMPARE(l1.Value(u"Kante"_s, u"KnotenZulaufTyp"_s), u"1"_s);
    QCOMPARE(l1.uGeo.arrKanten.size(), 1);
    // The edge ends carry the codes of the two connection points, SE and GA.
    QCOMPARE(l1.uGeo.arrKanten.at(0).sPunktattributAbwasser, u"SE"_s);
    QCOMPARE(l1.uGeo.arrKanten.at(0).uKaEnde.sPunktattributAbwasser, u"GA"_s);

    const TKLKSTObject l2 = KLKSTLeitungObject(reader.a_LK_ListLeitung.at(1), reader);
    QCOMPARE(l2.slMissing, QStringList{u"AP2 FEHLT01 nicht vorhanden"_s});
    QVERIFY(l2.uGeo.arrKanten.isEmpty());
}

void TestKLKST::notGivenAndOutOfRange()
{
    // Values the schema does not take are left out and named; values not given are absent.
    T_K_Schacht s;
    s.sSchachtBezeichnung = u"S7"_s;
    s.iStatus = 9;
    s.iGerinneForm = 7;
    s.sAbdeckungsKlasse = u"Q"_s;
    s.rLaengeDeckel = 123.0;
    // A two-digit year of 75 is left out, not expanded.
    s.iBaujahr = 75;
    s.rRechtsWert = 3512345.0;
    s.rHochwert = 5812345.0;
    s.iLageGenauDeckel = 9;
    s.iHoeheGenauDeckel = 8;
    const TKLKSTObject o = KLKSTSchachtObject(s);
    // Every value text is checked, so a -1 written for any field fails with that field's name.
    for (const TKLKSTValue& v : o.values)
        QVERIFY2(!v.sValue.startsWith(u"-1"_s), qPrintable(v.sName));
    QCOMPARE(o.Value(u"AbwassertechnischeAnlage"_s, u"Status"_s), QString());
    QCOMPARE(o.Value(u"Unterteil"_s, u"Gerinneform"_s), QString());
    QCOMPARE(o.Value(u"Abdeckung"_s, u"Abdeckungsklasse"_s), QString());
    QCOMPARE(o.Value(u"Abdeckung"_s, u"LaengeDeckel"_s), QString());
    QCOMPARE(o.Value(u"AbwassertechnischeAnlage"_s, u"Baujahr"_s), QString());
    QCOMPARE(o.slNotes.size(), 6);
    QVERIFY(o.slNotes.contains(u"Status \"9\" nicht übernommen: kein Wert der Liste G105"_s));
    // The position accuracy 9 is kept on the point, the height accuracy 8 becomes -1, and with no
    // heights given the point's height is -1e10.
    QCOMPARE(o.uGeo.arrKnoten.at(0).iLagegenauigkeitsstufe, 9);
    QCOMPARE(o.uGeo.arrKnoten.at(0).iHoehengenauigkeitsstufe, -1);
    QCOMPARE(o.uGeo.arrKnoten.at(0).dZ, -1e10);
}

void TestKLKST::pointLimits_data()
{
    // A point value the schema does not take is left out with a note; the other values stay.
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("note");
    // The largest values fit their digit limits, three decimals included: 8+3=11 digits for
    // Rechtswert, 7+3=10 for Hochwert and 4+3=7 for Punkthoehe.
    QTest::newRow("all at their largest") << 99999999.999 << 9999999.999 << 9999.999 << QString();
    QTest::newRow("Rechtswert 1e8") << 1e8 << 5812345.0 << 50.0
                                    << u"Rechtswert \"100000000.000\" nicht übernommen: mehr als 11 Stellen"_s;
    QTest::newRow("Hochwert 1e7") << 3512345.0 << 1e7 << 50.0
                                  << u"Hochwert \"10000000.000\" nicht übernommen: mehr als 10 Stellen"_s;
    // 9999999.9996 rounded to three decimals is 10000000.000, eleven digits and one over the
    // Hochwert limit.
    QTest::newRow("Hochwert rounds up to 1e7") << 3512345.0 << 9999999.9996 << 50.0
                                               << u"Hochwert \"10000000.000\" nicht übernommen: mehr als 10 Stellen"_s;
    QTest::newRow("Hochwert 5e7") << 3512345.0 << 5e7 << 50.0
                                  << u"Hochwert \"50000000.000\" nicht übernommen: mehr als 10 Stellen"_s;
    QTest::newRow("Punkthoehe 1e4") << 3512345.0 << 5812345.0 << 1e4
                                    << u"Punkthoehe \"10000.000\" nicht übernommen: mehr als 7 Stellen"_s;
}

void TestKLKST::pointLimits()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QString, note);
    T_LK_Stamm p;
    p.sAnschlBez = u"A1"_s;
    p.sPunktkennung = u"AP"_s;
    p.rRechtsWert = x;
    p.rHochWert = y;
    p.rPunktHoehe = z;
    const TKLKSTObject o = KLKSTAPObject(p);
    // Without its position the point is not written at all.
    const bool positioned = !note.startsWith(u"Rechtswert"_s) && !note.startsWith(u"Hochwert"_s);
    QStringList notes;
    if (!note.isEmpty())
        notes << note;
    // A refused coordinate adds a second note that no geometry is written.
    if (!positioned)
        notes << u"keine Koordinaten, keine Geometrie übernommen"_s;
    QCOMPARE(o.slNotes, notes);
    QCOMPARE(o.uGeo.arrKnoten.size(), positioned ? 1 : 0);
    if (positioned) {
        QCOMPARE(o.uGeo.arrKnoten.at(0).dX, x);
        // A refused height leaves the point's height at -1e10 while its x stays as given.
        QCOMPARE(o.uGeo.arrKnoten.at(0).dZ, note.isEmpty() ? z : -1e10);
    }
}

void TestKLKST::metaValues()
{
    TKLKSTReader reader;
    QCOMPARE(reader.Run(fixture(u"netz.k"_s)), krOk);
    QStringList notes;
    // Header values come out in a fixed order and trimmed (Kaserne N without its trailing blank),
    // with record B's free text as Kommentar.
    const QList<TKLKSTMetaValue> values = KLKSTMetaValues(reader, &notes);
    QStringList texts;
    for (const TKLKSTMetaValue& v : values)
        texts.append(v.sElement + u'=' + v.sValue);
    QCOMPARE(texts, (QStringList{u"Liegenschaftsbezeichnung=Kaserne N"_s, u"Liegenschaftsnummer=4711"_s,
                                 u"Aktenzeichen=AZ-17/3"_s, u"Zustaendigkeit=1"_s, u"Liegenschaftsnutzung=Kaserne"_s,
                                 u"Objektnummer=0815"_s, u"NummerDienststelleBaudurchfuehrung=12345"_s,
                                 u"Zustaendigkeitsbereich=60.3"_s, u"DienststelleVerwaltend=StBA Nord"_s,
                                 u"Kommentar=Altbestand"_s}));
    QVERIFY(notes.isEmpty());
    // A code that is not in the list and a text too long for its element are named.
    reader.a_RecordA.sZustaendig = u"Bund"_s;
    reader.a_RecordB.sLiegenschaftNr = u"123456"_s;
    // notes was empty before this call, so its two entries come from this call alone.
    KLKSTMetaValues(reader, &notes);
    QCOMPARE(notes.size(), 2);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestKLKST)
#include "tst_klkst.moc"

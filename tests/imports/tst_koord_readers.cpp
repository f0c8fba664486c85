/*
 * Checks the coordinate import from raw bytes to the user's point list. Each reader (fixed-column,
 * CSV, GSI, LandXML, ISYBAU) returns a TKoordReadResult: points in arrKoord, their source lines in
 * the parallel arrLine, and problems and notes. MergeKoord then folds that result into an existing
 * TKoordArray. KoordImportReport turns both results into the closing text. The helpers build one
 * shared point-code table and render flags and problems as strings, so most cases compare a whole
 * list at once, and tests that need shared sample files skip when those files are absent.
 */
#include "common/test_env.h"
#include "imports/koord_csv.h"
#include "imports/koord_fixed.h"
#include "imports/koord_formats.h"
#include "imports/koord_gsi.h"
#include "imports/koord_isybau.h"
#include "imports/koord_landxml.h"
#include "model/xml_document.h"

#include <QtTest>

// The coordinate readers: numbers with the separators of the settings, the point codes, the
// fixed-column, CSV, Leica GSI, LandXML and ISYBAU readers, taking points into the list and
// the closing report.
class TestKoordReaders : public QObject
{
    Q_OBJECT

private:
    // Builds the point-code table that every reader test shares. Each entry is a
    // semicolon-separated list. "12" is in both the Deckel and the Sohle lists, so one code can
    // set two flags. The blank in "11; 12" is there so the "Sohle" row of pointCodes_data shows
    // that list entries are still matched with a blank before them.
    static TPunktCodes codes()
    {
        TPunktCodes c;
        c.SetList(TPunktCodes::pcDeckel, QStringLiteral("10;12"));
        c.SetList(TPunktCodes::pcSohle, QStringLiteral("11; 12"));
        c.SetList(TPunktCodes::pcAP, QStringLiteral("AP"));
        c.SetList(TPunktCodes::pcBauwerk, QStringLiteral("BW"));
        c.SetList(TPunktCodes::pcHaltung, QStringLiteral("H"));
        c.SetList(TPunktCodes::pcLeitung, QStringLiteral("L"));
        c.SetList(TPunktCodes::pcRinne, QStringLiteral("R"));
        c.SetList(TPunktCodes::pcGerinne, QStringLiteral("G"));
        return c;
    }
    // Fixed-column options with the KoordColDemo column layout and the shared codes.
    // fixedColumnsOutsideTheLine starts from these and moves single columns.
    static TKoordFixedOptions demoOptions()
    {
        TKoordFixedOptions o;
        o.uCols = KoordColDemo();
        o.uCodes = codes();
        return o;
    }
    // Renders the nine type flags as a 0/1 string in the order All, Deckel, Sohle, AP, Bauwerk,
    // Haltung, Leitung, Rinne, Gerinne, so a Deckel-only point gives "010000000". This order must
    // match the member-pointer list in pointCodes and the column comment in pointCodes_data, or
    // every expected string shifts.
    static QString flags(const TKoord& k)
    {
        QString s;
        for (bool f : {k.IstAll, k.IstDeckel, k.IstSohle, k.IstAP, k.IstBauwerk, k.IstHaltung, k.IstLeitung,
                       k.IstRinne, k.IstGerinne})
            s += f ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Renders each problem as "line:text", for example "3:Rechtswert '35704x0.1' ist keine Zahl".
    // Comparing the whole list therefore checks order and count as well as wording.
    static QStringList problemLines(const TKoordReadResult& r)
    {
        QStringList lines;
        for (const TKoordProblem& p : r.problems)
            lines.append(QStringLiteral("%1:%2").arg(p.iLine).arg(p.sText));
        return lines;
    }

private Q_SLOTS:
    // Each row gives the decimal and thousands characters as one-character strings, the input
    // text, whether it must parse and the value. Rows named "no thousands" pass a blank as the
    // thousands character, and the "blank inside" row expects a blank then not to group digits.
    // Non-finite results (inf, nan and the overflowing 1e999) must be rejected. On failing rows
    // the value column is not checked.
    void numbers_data()
    {
        QTest::addColumn<QString>("dec");
        QTest::addColumn<QString>("thousand");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("point, no thousands") << "."
                                             << " "
                                             << "3456789.12" << true << 3456789.12;
        QTest::newRow("comma decimals, point thousands") << ","
                                                         << "."
                                                         << "3.456.789,12" << true << 3456789.12;
        QTest::newRow("comma decimals without thousands") << ","
                                                          << "."
                                                          << "3456789,12" << true << 3456789.12;
        QTest::newRow("point decimals, comma thousands") << "."
                                                         << ","
                                                         << "3,456,789.12" << true << 3456789.12;
        QTest::newRow("blanks around, sign") << "."
                                             << " "
                                             << "  -12.5 " << true << -12.5;
        QTest::newRow("plus sign") << "."
                                   << " "
                                   << "+7.25" << true << 7.25;
        QTest::newRow("exponent") << "."
                                  << " "
                                  << "1.5e3" << true << 1500.0;
        QTest::newRow("comma where the point is the separator") << "."
                                                                << " "
                                                                << "3456789,12" << false << 0.0;
        QTest::newRow("point where the comma is the separator") << ","
                                                                << " "
                                                                << "3456789.12" << false << 0.0;
        QTest::newRow("blank inside without thousands") << "."
                                                        << " "
                                                        << "3 456.5" << false << 0.0;
        QTest::newRow("letter inside") << "."
                                       << " "
                                       << "35704x0.1" << false << 0.0;
        QTest::newRow("empty") << "."
                               << " "
                               << "" << false << 0.0;
        QTest::newRow("only a sign") << "."
                                     << " "
                                     << "-" << false << 0.0;
        QTest::newRow("two signs") << "."
                                   << " "
                                   << "--1" << false << 0.0;
        QTest::newRow("infinity") << "."
                                  << " "
                                  << "inf" << false << 0.0;
        QTest::newRow("overflow") << "."
                                  << " "
                                  << "1e999" << false << 0.0;
        QTest::newRow("not a number") << "."
                                      << " "
                                      << "nan" << false << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, dec);
        QFETCH(QString, thousand);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        TKoordNumberFormat f;
        // Only the first character of each column is used, so every row must give a non-empty
        // string; the blank counts as one.
        f.cDecimal = dec.at(0);
        f.cThousand = thousand.at(0);
        // Preset to a value that no passing row expects, so a successful parse has to write v for
        // the comparison to pass.
        double v = -1.0;
        QCOMPARE(ReadKoordNumber(text, f, v), ok);
        if (ok)
            QCOMPARE(v, value);
    }

    // importFlags is what InterpretKoordLine sets from the code as read. assignFlags is the state
    // after AssignFlags runs on a record whose nine flags all start true. For example, "ap"
    // matches nothing on import because the match is exact there. AssignFlags ignores case, so it
    // sets only AP and returns 1. An unknown code clears the eight type flags but keeps All and
    // returns 0. An empty code changes nothing.
    void pointCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("importFlags"); // All Deckel Sohle AP Bauwerk Haltung Leitung Rinne Gerinne
        QTest::addColumn<QString>("assignFlags"); // "Punktcodes zuordnen" on a record with All set
        QTest::addColumn<int>("assigned");
        QTest::newRow("Deckel") << "10"
                                << "010000000"
                                << "010000000" << 1;
        QTest::newRow("Sohle (entry with a blank before it)") << "11"
                                                              << "001000000"
                                                              << "001000000" << 1;
        QTest::newRow("Deckel and Sohle") << "12"
                                          << "011000000"
                                          << "011000000" << 2;
        QTest::newRow("AP") << "AP"
                            << "000100000"
                            << "000100000" << 1;
        QTest::newRow("Bauwerk") << "BW"
                                 << "000010000"
                                 << "000010000" << 1;
        QTest::newRow("Haltung") << "H"
                                 << "000001000"
                                 << "000001000" << 1;
        QTest::newRow("Leitung") << "L"
                                 << "000000100"
                                 << "000000100" << 1;
        QTest::newRow("Rinne") << "R"
                               << "000000010"
                               << "000000010" << 1;
        QTest::newRow("Gerinne") << "G"
                                 << "000000001"
                                 << "000000001" << 1;
        QTest::newRow("other case: exact on import, not on assigning") << "ap"
                                                                       << "000000000"
                                                                       << "000100000" << 1;
        QTest::newRow("unknown code clears and keeps All") << "99"
                                                           << "000000000"
                                                           << "100000000" << 0;
        QTest::newRow("no code") << ""
                                 << "000000000"
                                 << "111111111" << 0;
    }
    void pointCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, importFlags);
        QFETCH(QString, assignFlags);
        QFETCH(int, assigned);
        // A negative field width left-aligns the code padded to two characters, so an empty code
        // still gives a line of the same length, and sPCodeImp is then expected to come back
        // empty.
        const QString line = QStringLiteral("P1        3456789.12  5678901.23   100.50  %1").arg(code, -2);
        TKoord k;
        QString problem, warning;
        // QVERIFY2 prints the reader's problem text if the line is rejected, which makes a failing
        // row readable.
        QVERIFY2(InterpretKoordLine(line, demoOptions(), k, problem, warning), qPrintable(problem));
        QCOMPARE(k.sPCodeImp, code);
        QCOMPARE(flags(k), importFlags);

        // Sets all nine flags through member pointers so AssignFlags starts from a fully set
        // record; the returned count is the number of type flags it left set.
        TKoord all;
        for (bool TKoord::*f :
             {&TKoord::IstAll, &TKoord::IstDeckel, &TKoord::IstSohle, &TKoord::IstAP, &TKoord::IstBauwerk,
              &TKoord::IstHaltung, &TKoord::IstLeitung, &TKoord::IstRinne, &TKoord::IstGerinne})
            all.*f = true;
        QCOMPARE(codes().AssignFlags(all, code), assigned);
        QCOMPARE(flags(all), assignFlags);
    }

    void fixedDemoFile()
    {
        QFile f(QStringLiteral(DRENOVA_TEST_DATA "/koord/demo.kor"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const TKoordReadResult r = ReadKoordFixed(f.readAll(), demoOptions());
        QVERIFY(!r.bFileError);
        QStringList numbers;
        for (const TKoord& k : r.arrKoord)
            numbers.append(k.sNummer);
        QCOMPARE(numbers, QStringList({"S1", "S2", "S6"}));
        QCOMPARE(r.arrLine, QList<int>({1, 2, 8}));

        const TKoord& s1 = r.arrKoord.at(0);
        QCOMPARE(s1.sNummerImp, QStringLiteral("S1"));
        QCOMPARE(s1.dX, 3456789.12);
        QCOMPARE(s1.dY, 5678901.23);
        QCOMPARE(s1.dZ, 100.5);
        QCOMPARE(s1.sPCodeImp, QStringLiteral("10"));
        QCOMPARE(s1.sBem, QStringLiteral("Gärten")); // Windows-1252 in the file
        QCOMPARE(s1.dTiefe, 2.35);
        QCOMPARE(s1.sSM, QStringLiteral("B"));
        QCOMPARE(s1.iDM, 1000);
        QCOMPARE(s1.sHM, QStringLiteral("STZ"));
        QCOMPARE(s1.iHD, 300);
        QCOMPARE(flags(s1), QStringLiteral("010000000"));
        QCOMPARE(s1.sPunktattributAbwasser, QString());
        // The fixed format carries no accuracy levels, so both stay at -1.
        QCOMPARE(s1.iLagegenauigkeitsstufe, -1);
        QCOMPARE(s1.iHoehengenauigkeitsstufe, -1);

        const TKoord& s2 = r.arrKoord.at(1);
        QCOMPARE(s2.dZ, crFloatEmpty); // no height is "not given", never 0
        QCOMPARE(s2.sBem, QStringLiteral("Straße"));
        // The empty markers differ by field: a missing diameter is -1, a missing depth is 0.0 and
        // a missing height is crFloatEmpty.
        QCOMPARE(s2.iDM, -1);
        QCOMPARE(s2.dTiefe, 0.0);
        QCOMPARE(flags(s2), QStringLiteral("001000000"));

        const TKoord& s6 = r.arrKoord.at(2);
        QCOMPARE(s6.sBem, QStringLiteral("Öl"));
        QCOMPARE(s6.dTiefe, 0.0);

        QCOMPARE(
            problemLines(r),
            QStringList({"3:Rechtswert '35704x0.1' ist keine Zahl", "4:keine Punktnummer", "6:Hochwert fehlt",
                         "7:Höhe 'abc' ist keine Zahl", "8:Schachttiefe 'x.y' ist keine Zahl",
                         "9:Rechtswert 999999999.0 ist nicht plausibel (Betrag über 100000000)"}));
        // Index 4 is the line-8 depth problem. The point was still taken, so the problem is not
        // marked as a skipped row.
        QVERIFY(!r.problems.at(4).bRowSkipped);
    }

    // A tab is expanded to five blanks so the numbers still fall into their columns, and the tab
    // earns a note. A line that stops before the easting field is "Rechtswert fehlt". A height
    // above 10000 in magnitude rejects the whole row.
    void fixedLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<double>("x");
        QTest::newRow("tab read as five blanks")
            << "S1\t   3456789.12  5678901.23" << true << "" << 3456789.12;
        QTest::newRow("line ends inside the number field") << "S1" << false << "Rechtswert fehlt" << 0.0;
        QTest::newRow("height too large") << "S1        1.0         2.0          12345.0" << false
                                          << "Höhe 12345.0 ist nicht plausibel (Betrag über 10000)" << 0.0;
    }
    void fixedLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        QFETCH(QString, problem);
        QFETCH(double, x);
        const TKoordReadResult r = ReadKoordFixed(line.toUtf8(), demoOptions());
        QCOMPARE(r.arrKoord.size(), ok ? 1 : 0);
        if (ok) {
            QCOMPARE(r.arrKoord.first().dX, x);
            // Exactly one note when the line holds a tab, none otherwise.
            QCOMPARE(r.slNotes.size(), line.contains(QLatin1Char('\t')) ? 1 : 0);
        } else {
            QCOMPARE(problemLines(r), QStringList(QStringLiteral("1:") + problem));
        }
    }

    // Remark columns far past the line's end, and a code range of 0..0, must leave the remark and
    // code empty without rejecting the point, which is still read from its other columns.
    void fixedColumnsOutsideTheLine()
    {
        TKoordFixedOptions o = demoOptions();
        o.uCols.iBem1 = 200000; // beyond any line
        o.uCols.iBem2 = 2000000;
        o.uCols.iPC1 = 0;
        o.uCols.iPC2 = 0;
        const TKoordReadResult r = ReadKoordFixed("S1        3456789.12  5678901.23   100.50  10 Rem", o);
        QCOMPARE(r.arrKoord.size(), 1);
        QCOMPARE(r.arrKoord.first().sBem, QString());
        QCOMPARE(r.arrKoord.first().sPCodeImp, QString());
    }

    // Points are rendered as "nr x y z code" with 12 significant digits, so 3456789.12 prints
    // exactly. An empty height prints as -10000000000, the rendering of crFloatEmpty.
    void csvRows_data()
    {
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("dec");
        QTest::addColumn<QString>("thousand");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("points"); // "nr x y z code"
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("the classic row") << ";"
                                         << "."
                                         << " " << QByteArray("S1;3456789.12;5678901.23;100.5;10\r\n")
                                         << QStringList{"S1 3456789.12 5678901.23 100.5 10"} << QStringList{};
        QTest::newRow("row without separator is reported, the one before not taken twice")
            << ";"
            << "."
            << " " << QByteArray("S1;1;2;3;10\nS2 1 2 3\n") << QStringList{"S1 1 2 3 10"}
            << QStringList{"2:kein Trennzeichen ';'"};
        // The quoted remark contains the separator. Quoting keeps it one field, so the column
        // count does not shift, and the empty code column leaves the trailing blank in the
        // expected string.
        QTest::newRow("comma decimals, point thousands, quoted remark")
            << ";"
            << ","
            << "." << QByteArray("S1;3.456.789,12;5.678.901,23;100,5;;\"Rand; Nord\"\n")
            << QStringList{"S1 3456789.12 5678901.23 100.5 "} << QStringList{};
        QTest::newRow("missing height is not given, empty number and bad values reported")
            << ";"
            << "."
            << " " << QByteArray("S1;1;2\n;1;2;3\nS3;1x;2;3\nS4;1;2;z\n\nS5;1\n")
            << QStringList{"S1 1 2 -10000000000 "}
            << QStringList{"2:keine Punktnummer", "3:Rechtswert '1x' ist keine Zahl",
                           "4:Höhe 'z' ist keine Zahl", "6:nur 2 Spalten, erwartet mindestens 3"};
        QTest::newRow("tab separated") << "TAB"
                                       << "."
                                       << " " << QByteArray("P9\t10.5\t20.25\t1\tAP\n")
                                       << QStringList{"P9 10.5 20.25 1 AP"} << QStringList{};
        // A quote still open at the end of the file rejects the row that holds it, and no point is
        // taken.
        QTest::newRow("quote left open") << ";"
                                         << "."
                                         << " " << QByteArray("S1;1;2;3;\"open\n") << QStringList{}
                                         << QStringList{"1:ein Anführungszeichen wird nicht geschlossen"};
    }
    void csvRows()
    {
        QFETCH(QString, sep);
        QFETCH(QString, dec);
        QFETCH(QString, thousand);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, points);
        QFETCH(QStringList, problems);
        TKoordCSVOptions o;
        // "TAB" stands for the tab character because the data column holds one visible character
        // per row.
        o.cSep = sep == QLatin1String("TAB") ? QLatin1Char('\t') : sep.at(0);
        o.uFormat.cDecimal = dec.at(0);
        o.uFormat.cThousand = thousand.at(0);
        o.uCodes = codes();
        const TKoordReadResult r = ReadKoordCSV(file, o);
        QStringList got;
        for (const TKoord& k : r.arrKoord)
            got.append(QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(k.sNummer)
                           .arg(k.dX, 0, 'g', 12)
                           .arg(k.dY, 0, 'g', 12)
                           .arg(k.dZ, 0, 'g', 12)
                           .arg(k.sPCodeImp));
        QCOMPARE(got, points);
        QCOMPARE(problemLines(r), problems);
    }

    void csvHintsAndHeading()
    {
        TKoordCSVOptions o;
        o.bIgnore1 = true;
        o.uCodes = codes();
        const QByteArray file = "Nr;X;Y;Z;Code;Bem;Tiefe;SM;SD;FS;HM;HD\n"
                                "S1;1;2;3;10;Schacht Nord;2.5;B;1000;S2;STZ;300\n"
                                "S2;1;2;3;;;tief;;DN;;;\n";
        const TKoordReadResult r = ReadKoordCSV(file, o);
        QCOMPARE(r.arrKoord.size(), 2);
        const TKoord& s1 = r.arrKoord.at(0);
        QCOMPARE(s1.sBem, QStringLiteral("Schacht Nord"));
        QCOMPARE(s1.dTiefe, 2.5);
        QCOMPARE(s1.sSM, QStringLiteral("B"));
        QCOMPARE(s1.iDM, 1000);
        QCOMPARE(s1.sNummerFS, QStringLiteral("S2"));
        QCOMPARE(s1.sHM, QStringLiteral("STZ"));
        QCOMPARE(s1.iHD, 300);
        QCOMPARE(flags(s1), QStringLiteral("010000000"));
        QCOMPARE(r.arrKoord.at(1).iDM, -1);
        QCOMPARE(problemLines(r),
                 QStringList({"3:Schachttiefe 'tief' ist keine Zahl; Schachtdurchmesser 'DN' ist keine "
                              "ganze Zahl"}));
    }

    // Counts raw lines holding a word 81 (target coordinates) or 84 (station set-up) to derive the
    // expected totals. Each point line must give one point. Every other CRLF-ended line must give
    // exactly one problem, and the station lines' problems start with "Standpunkt".
    void gsiRealFile()
    {
        const QString file = TTestEnvironment::SharedFile(
            QStringLiteral("coordinates/gsi/totalopenstation_leica_gsi8_ertola.gsi"));
        if (file.isEmpty() || !QFile::exists(file))
            QSKIP("the shared survey files are not there");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const TKoordReadResult r = ReadKoordGSI(bytes, codes());
        // Blocks with target coordinates are points; station set-ups and bare observations
        // are named, not taken.
        const QList<QByteArray> lines = bytes.split('\n');
        qsizetype points = 0, stations = 0;
        for (const QByteArray& line : lines) {
            points += line.contains(" 81..") ? 1 : 0;
            stations += line.contains(" 84..") ? 1 : 0;
        }
        // Makes sure the file really holds many points, so the count comparisons below cannot pass
        // trivially on an empty or truncated file.
        QVERIFY(points > 600);
        QCOMPARE(r.arrKoord.size(), points);
        QCOMPARE(r.problems.size(), bytes.count("\r\n") - points);
        qsizetype stationProblems = 0;
        for (const TKoordProblem& p : r.problems)
            stationProblems += p.sText.startsWith(QStringLiteral("Standpunkt")) ? 1 : 0;
        QCOMPARE(stationProblems, stations);
        const TKoord& first = r.arrKoord.first();
        QCOMPARE(first.sNummer, QStringLiteral("1"));
        QCOMPARE(first.dX, 515.836);
        QCOMPARE(first.dY, 525.871);
        QCOMPARE(first.dZ, 3.079); // word 83..00+00003079: millimetres
        QCOMPARE(first.sPCodeImp, QStringLiteral("1"));
        QCOMPARE(r.arrKoord.at(29).sNummer, QStringLiteral("30"));
        QCOMPARE(r.arrKoord.at(29).dZ, 9.734);
    }

    void gsiWords_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("point"); // "nr x y z"
        QTest::addColumn<QString>("problem");
        QTest::newRow("GSI-16, tenths of millimetres")
            << QByteArray("*110001+000000000000PA12 81..06+0000000003456789 82..06-0000000000012345\r\n")
            << "PA12 345.6789 -1.2345 -10000000000"
            << "";
        QTest::newRow("hundredths of millimetres")
            << QByteArray("110002+00000007 81..08+12345678 82..08+00000001 83..08-00100000")
            << "7 123.45678 1e-05 -1"
            << "";
        QTest::newRow("feet") << QByteArray("110003+00000008 81..01+00010000 82..01+00000000")
                              << "8 3.04800609601 0 -10000000000"
                              << "";
        QTest::newRow("no number") << QByteArray("81..00+00001000 82..00+00001000") << ""
                                   << "1:keine Punktnummer (Wort 11)";
        QTest::newRow("no northing") << QByteArray("110004+00000004 81..00+00001000") << ""
                                     << "1:keine Koordinaten (Wörter 81 und 82)";
        QTest::newRow("angle unit") << QByteArray("110005+00000005 81..02+00001000 82..00+00001000") << ""
                                    << "1:Rechtswert: Einheit '2' ist keine Längeneinheit";
        QTest::newRow("letters in a value")
            << QByteArray("110006+00000006 81..00+0000A000 82..00+00001000") << ""
            << "1:Rechtswert '0000A000' ist keine Zahl";
    }
    // An empty point column selects the failure branch, which expects no point and exactly the one
    // problem.
    void gsiWords()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, point);
        QFETCH(QString, problem);
        const TKoordReadResult r = ReadKoordGSI(file, codes());
        if (point.isEmpty()) {
            QCOMPARE(r.arrKoord.size(), 0);
            QCOMPARE(problemLines(r), QStringList(problem));
            return;
        }
        QCOMPARE(r.arrKoord.size(), 1);
        const TKoord& k = r.arrKoord.first();
        QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                     .arg(k.sNummer)
                     .arg(k.dX, 0, 'g', 12)
                     .arg(k.dY, 0, 'g', 12)
                     .arg(k.dZ, 0, 'g', 12),
                 point);
    }

    // Reads a real LandXML sample that must give exactly two points and no problems.
    void landXMLRealFile()
    {
        const QString file = TTestEnvironment::SharedFile(
            QStringLiteral("coordinates/landxml/totalopenstation_sample_landxml.xml"));
        if (file.isEmpty() || !QFile::exists(file))
            QSKIP("the shared survey files are not there");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const TKoordReadResult r = ReadKoordLandXML(f.readAll(), codes());
        QVERIFY(!r.bFileError);
        QVERIFY(r.problems.isEmpty());
        QCOMPARE(r.arrKoord.size(), 2);
        QCOMPARE(r.arrKoord.at(0).sNummer, QStringLiteral("STAZLIB3"));
        QCOMPARE(r.arrKoord.at(0).dY, 519.659); // north first
        QCOMPARE(r.arrKoord.at(0).dX, 465.244);
        QCOMPARE(r.arrKoord.at(0).dZ, -0.588);
        QCOMPARE(r.arrKoord.at(1).sNummer, QStringLiteral("STAZLIB4"));
        QCOMPARE(r.arrKoord.at(1).dX, 445.069);
        QVERIFY(r.arrKoord.at(1).IstAll);
    }

    void landXMLVariants()
    {
        const QByteArray file = ReadAll(QStringLiteral(DRENOVA_TEST_DATA "/koord/variants.landxml"));
        QVERIFY(!file.isEmpty());
        const TKoordReadResult r = ReadKoordLandXML(file, codes());
        QVERIFY(!r.bFileError);
        QStringList got;
        for (const TKoord& k : r.arrKoord)
            got.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                           .arg(k.sNummer, k.sPCodeImp, k.sPunktattributAbwasser)
                           .arg(k.dX, 0, 'g', 12)
                           .arg(k.dY, 0, 'g', 12)
                           .arg(k.dZ, 0, 'g', 12)
                           .arg(k.sBem));
        QCOMPARE(got, QStringList({"A1 DMP DMP 3456789.1 5678901.2 101.25 Deckel Süd",
                                   "B2 10  3456790 5678902 -10000000000 ", "LX1   3456791 5678903 99 ",
                                   "17   3456789.1 5678901.2 -10000000000 ", "171 SMP SMP 1 2 3 "}));
        // generated holds 0-based indices into arrKoord, not source lines; here index 2 is LX1.
        QCOMPARE(r.generated, QSet<qsizetype>({2}));
        QVERIFY(r.arrKoord.at(1).IstDeckel);
        QCOMPARE(r.problems.size(), 1);
        QVERIFY(r.problems.first().sText.contains(QStringLiteral("Rechtswert 'x' ist keine Zahl")));
        QCOMPARE(r.problems.first().iLine, 9);
        QCOMPARE(r.slNotes.size(), 1); // the reference-only point
    }

    // ReadKoordBytes dispatches on the format. Malformed, empty or plain-text input must fail the
    // whole file with a message, not produce line problems, and must yield no points.
    void xmlFilesThatAreNot_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("LandXML not well-formed")
            << int(kfLandXML) << QByteArray("<LandXML><CgPoint>1 2</LandXML>");
        QTest::newRow("LandXML empty") << int(kfLandXML) << QByteArray();
        QTest::newRow("ISYBAU not well-formed") << int(kfISYBAU) << QByteArray("<Identifikation><Punkt>");
        QTest::newRow("ISYBAU as text") << int(kfISYBAU) << QByteArray("S1;1;2;3");
    }
    void xmlFilesThatAreNot()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, file);
        const TKoordReadResult r = ReadKoordBytes(file, TKoordFormat(format), TKoordReadOptions());
        QVERIFY(r.arrKoord.isEmpty());
        QVERIFY(r.bFileError);
        QVERIFY(!r.sFileError.isEmpty());
    }

    void isybauOfficialSample()
    {
        const QString file = TTestEnvironment::SampleFile();
        if (file.isEmpty() || !QFile::exists(file))
            QSKIP("the shared ISYBAU samples are not there");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const TKoordReadResult r = ReadKoordISYBAU(bytes);
        QVERIFY2(r.problems.isEmpty(), qPrintable(problemLines(r).join(QLatin1Char('\n'))));
        QCOMPARE(r.arrKoord.size(), bytes.count("<Punkt>"));
        QSet<QString> numbers;
        for (const TKoord& k : r.arrKoord)
            numbers.insert(k.sNummer.toUpper());
        QCOMPARE(numbers.size(), r.arrKoord.size());
        const TKoord& first = r.arrKoord.first();
        QCOMPARE(first.sNummer, QStringLiteral("119001.DMP"));
        QCOMPARE(first.dX, 32570396.311);
        QCOMPARE(first.dY, 5827963.145);
        QCOMPARE(first.dZ, 38.48);
        QCOMPARE(first.sPunktattributAbwasser, QStringLiteral("DMP"));
        QCOMPARE(first.PntType, ptDMP);
        // The ground levels of the sample have a height and no position.
        QCOMPARE(
            r.slNotes,
            QStringList({"14 Punkte haben nur eine Höhe und keine Lage; sie erscheinen nicht im Plan."}));
        const TKoord gok = r.arrKoord.at(r.arrLine.indexOf(9694));
        QCOMPARE(gok.sNummer, QStringLiteral("120015RR01.GOK"));
        QCOMPARE(gok.dX, crFloatEmpty);
        QCOMPARE(gok.dZ, 38.56);
        QCOMPARE(first.iLagegenauigkeitsstufe, 0);
        QCOMPARE(first.iHoehengenauigkeitsstufe, 1);
        QVERIFY(first.IstAll);
        // The log must carry a summary line with the number of geometry points read.
        QVERIFY(r.slLog.contains(QStringLiteral("Geometrie-Punkte : %1").arg(r.arrKoord.size())));
    }

    // dZ is formatted with the default arg, so an empty height prints as -1e+10, and -1 marks
    // absent accuracy levels. The one rejected point is reported at its source line with a "Punkt
    // S1001.3:" prefix, and no note is expected.
    void isybauNumbering()
    {
        const QByteArray file = ReadAll(QStringLiteral(DRENOVA_TEST_DATA "/koord/numbering.xml"));
        QVERIFY(!file.isEmpty());
        const TKoordReadResult r = ReadKoordISYBAU(file);
        QStringList got;
        for (const TKoord& k : r.arrKoord)
            got.append(QStringLiteral("%1 %2 %3 %4")
                           .arg(k.sNummer)
                           .arg(k.dZ)
                           .arg(k.iLagegenauigkeitsstufe)
                           .arg(k.iHoehengenauigkeitsstufe));
        QCOMPARE(got, QStringList(
                          {"DMP -1e+10 -1 -1", "DMP1 3 -1 -1", "S1001.DMP 30 2 -1", "S1001.2 -1e+10 -1 -1"}));
        QCOMPARE(problemLines(r), QStringList({"10:Punkt S1001.3: Rechtswert fehlt"}));
        QVERIFY(r.slNotes.isEmpty());
    }

    // list is the point list after the merge, without the original LX1. Without overwriting, "s1"
    // clashes with S1 despite the different case, and the second N1 clashes with the first; both
    // are reported with their file lines. With overwriting, both replace the earlier entries and
    // count as changes, and s1 keeps the file's case. Either way N1, LX1_2 and LX2 are inserted,
    // giving 3.
    void merge_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QStringList>("list"); // "nr:x" after the merge
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("changed");
        QTest::addColumn<QStringList>("existing");
        QTest::newRow("without overwriting: reported and left out")
            << false << QStringList{"S1:1", "P2:2", "N1:4", "LX1_2:6", "LX2:7"} << 3 << 0
            << QStringList{"3:Punkt s1 ist bereits vorhanden und wurde nicht überschrieben",
                           "5:Punkt N1 ist bereits vorhanden und wurde nicht überschrieben"};
        QTest::newRow("overwriting") << true << QStringList{"s1:3", "P2:2", "N1:5", "LX1_2:6", "LX2:7"} << 3
                                     << 2 << QStringList{};
    }
    void merge()
    {
        QFETCH(bool, overwrite);
        QFETCH(QStringList, list);
        QFETCH(int, inserted);
        QFETCH(int, changed);
        QFETCH(QStringList, existing);
        TKoordArray arr;
        // EmptyKoord first, so all fields except the number and x hold their empty markers.
        auto point = [](const QString& nr, double x) {
            TKoord k;
            EmptyKoord(k);
            k.sNummer = nr;
            k.dX = x;
            return k;
        };
        arr << point(QStringLiteral("S1"), 1) << point(QStringLiteral("P2"), 2)
            << point(QStringLiteral("LX1"), 0);
        TKoordReadResult read;
        read.Add(point(QStringLiteral("s1"), 3), 3); // the same number in another case
        read.Add(point(QStringLiteral("N1"), 4), 4);
        read.Add(point(QStringLiteral("N1"), 5), 5); // twice in the file
        read.Add(point(QStringLiteral("LX1"), 6), 6);
        read.Add(point(QStringLiteral("LX2"), 7), 7);
        read.generated = {3, 4};
        const TKoordMergeResult m = MergeKoord(arr, read, overwrite);
        QStringList got;
        // Leaves out the original LX1, which has x 0, so list shows only what the merge added or
        // changed around it.
        for (const TKoord& k : arr)
            if (k.sNummer != QLatin1String("LX1"))
                got.append(QStringLiteral("%1:%2").arg(k.sNummer).arg(k.dX));
        QCOMPARE(got, list);
        QCOMPARE(m.iInserted, inserted);
        QCOMPARE(m.iChanged, changed);
        QStringList gotExisting;
        for (const TKoordProblem& p : m.existing)
            gotExisting.append(QStringLiteral("%1:%2").arg(p.iLine).arg(p.sText));
        QCOMPARE(gotExisting, existing);
        QCOMPARE(m.slNumbered, QStringList({"Zeile 6: Punkt ohne Nummer erhielt die Nummer LX1_2",
                                            "Zeile 7: Punkt ohne Nummer erhielt die Nummer LX2"}));
    }

    // A read with no problems and 3 inserted points must give the success text with counts.
    void report()
    {
        TKoordReadResult clean;
        TKoordMergeResult merged;
        merged.iInserted = 3;
        TKoordImportReport ok = KoordImportReport(clean, merged);
        QVERIFY(ok.bSuccess);
        QCOMPARE(
            ok.sText,
            QStringLiteral("Das Einlesen ist beendet. Es wurden 3 Koordinaten eingefügt, 0 wurden geändert. "
                           "Es sind 0 Fehler aufgetreten!\nDer Import war erfolgreich."));

        TKoordReadResult bad;
        // Adds 25 skipped rows in descending line order, 30 down to 6, to show that the report
        // sorts by line.
        for (int line = 30; line > 5; --line)
            bad.Skip(line, QStringLiteral("keine Punktnummer"));
        bad.Warn(2, QStringLiteral("Schachttiefe 'x' ist keine Zahl"));
        const TKoordImportReport r = KoordImportReport(bad, merged);
        QVERIFY(!r.bSuccess);
        QCOMPARE(r.iSkipped, 25);
        QCOMPARE(r.iIncomplete, 1);
        QCOMPARE(r.slAll.size(), 26);
        QCOMPARE(r.slAll.first(), QStringLiteral("Zeile 2: Schachttiefe 'x' ist keine Zahl"));
        QCOMPARE(r.slAll.at(1), QStringLiteral("Zeile 6: keine Punktnummer"));
        QVERIFY(r.sText.contains(QStringLiteral("Es sind 25 Fehler aufgetreten!")));
        QVERIFY(r.sText.contains(QStringLiteral("Zeile 24: keine Punktnummer")));
        QVERIFY(!r.sText.contains(QStringLiteral("Zeile 25:")));
        QVERIFY(r.sText.contains(QStringLiteral("... und 6 weitere (alle im Protokoll)")));
        QVERIFY(!r.sText.contains(QStringLiteral("erfolgreich")));
    }

    // A missing file and a directory path must both end as file errors. The report text must then
    // start "Die Datei ", and the list passed in keeps its one point.
    void importFileErrors()
    {
        QTemporaryDir dir;
        TKoordArray list;
        TKoord k;
        k.sNummer = QStringLiteral("KEEP");
        list << k;
        const TKoordImportOutcome o = ImportKoordFile(dir.filePath(QStringLiteral("missing.kor")), kfFixed,
                                                      TKoordReadOptions(), list, true);
        QVERIFY(o.read.bFileError);
        QVERIFY(!o.report.bSuccess);
        QVERIFY(o.report.sText.startsWith(QStringLiteral("Die Datei ")));
        QCOMPARE(list.size(), 1);
        const TKoordImportOutcome d = ImportKoordFile(dir.path(), kfCSV, TKoordReadOptions(), list, true);
        QVERIFY(d.read.bFileError);
    }

    // An empty file column means no file is written, so the import meets a missing path.
    void importDeleteExisting_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no such file
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("points read: the list is emptied first")
            << QByteArray("N1;1;2;3\r\nN2;4;5;6\r\n") << QStringList({"N1", "N2"});
        QTest::newRow("no point read: the list is kept")
            << QByteArray("N1;x;2;3\r\n") << QStringList({"ALT"});
        QTest::newRow("no file: the list is kept") << QByteArray() << QStringList({"ALT"});
    }
    // The final true asks for the list to be emptied first. The test expects that only when at
    // least one point was read, and then with exactly one "Alle Koordinaten gelöscht" log line.
    // With default read options the semicolon rows are read, while a row whose easting is "x"
    // yields no point and keeps "ALT".
    void importDeleteExisting()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, numbers);
        // The environment provides the root directory for the file and the log lines checked at
        // the end.
        TTestEnvironment env;
        env.CreateEnv();
        const QString name = env.Root() + QStringLiteral("/punkte.csv");
        if (!file.isEmpty())
            QVERIFY(WriteAll(name, file));
        TKoordArray list(1);
        EmptyKoord(list[0]);
        list[0].sNummer = QStringLiteral("ALT");
        ImportKoordFile(name, kfCSV, TKoordReadOptions(), list, false, true);
        QStringList got;
        for (const TKoord& k : list)
            got << k.sNummer;
        QCOMPARE(got, numbers);
        QCOMPARE(env.LogLines().filter(QStringLiteral("Alle Koordinaten gelöscht")).size(),
                 numbers.contains(QStringLiteral("ALT")) ? 0 : 1);
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestKoordReaders)
#include "tst_koord_readers.moc"

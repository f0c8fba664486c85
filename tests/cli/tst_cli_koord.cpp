/*
 * Runs drenova-cli import-coords against a fresh project in a folder of its own, then checks the
 * printed counts, the row messages on stderr and the coordinate numbers stored in the project
 * file. Before each test, init writes an ini with the fixed-column layout, a comma CSV separator
 * and an empty schema folder. koordNummern reads the stored numbers back through XMLContent. usage
 * feeds bad argument lists to CheckUsage, all with exit 2. fixedWithBadRows takes one file through
 * a first import and through repeat runs without and with --overwrite. formats covers every format
 * from written or shared files, and missingCoordinateFile checks that an input that does not exist
 * leaves the project untouched.
 */
#include "common/cli_run.h"
#include "common/test_env.h"

#include <QDir>
#include <QtTest>

#include <memory>

// drenova-cli import-coords: the coordinate imports without a window, as a user runs them,
// in a working folder with a home of its own (the ini file holds the column layout).
class TestCliKoord : public QObject
{
    Q_OBJECT

    std::unique_ptr<TCliFolder> fCli;

    // The numbers of the coordinates the project file holds, in file order.
    QStringList koordNummern(const QString& projekt)
    {
        QStringList numbers;
        // XMLContent yields path=value lines. Only Nummer entries under DRENOVA/Koords/Koord are
        // kept, and their order is the order of the file.
        for (const QString& line : XMLContent(projekt))
            if (line.startsWith(QLatin1String("DRENOVA/Koords/Koord/Nummer=")))
                numbers.append(line.section(QLatin1Char('='), 1));
        return numbers;
    }

private Q_SLOTS:
    void init()
    {
        fCli = std::make_unique<TCliFolder>();
        // The sample project's layout, and the CSV section with a comma as separator.
        // No schema folder: the files written here are checked against the schema elsewhere;
        // this test is about the coordinates in the project file.
        QDir(fCli->Path()).mkpath(QStringLiteral("noschema"));
        QByteArray text =
            "[Path]\r\nSchemaPath=" + fCli->Path(QStringLiteral("noschema")).toUtf8() +
            "\r\n"
            "[KoordCol]\r\nNr1=1\r\nNr2=10\r\nX1=11\r\nX2=21\r\nY1=23\r\nY2=33\r\nZ1=36\r\nZ2=42\r\n"
            "PC1=44\r\nPC2=45\r\nBem1=47\r\nBem2=52\r\nNrFSch1=50\r\nNrFSch2=50\r\nKSTyp1=51\r\n"
            "KSTyp2=52\r\n[Params]\r\nSchachtDeckelCodes=10\r\n[CSV]\r\nCSVSep=,\r\n";
        fCli->WriteIni(text);
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no format") << QStringList{"import-coords", "p.xmlprj", "a.kor"} << "braucht --format";
        QTest::newRow("unknown format")
            << QStringList{"import-coords", "p.xmlprj", "a.kor", "--format", "dxf"}
            << "Unbekanntes Koordinatenformat \"dxf\"";
        QTest::newRow("one file") << QStringList{"import-coords", "p.xmlprj", "--format", "gsi"}
                                  << "braucht genau zwei Dateien";
        // --overwrite belongs to import-coords only, so another command must reject it as foreign.
        QTest::newRow("--overwrite elsewhere")
            << QStringList{"stats", "p.xmlprj", "--overwrite"} << "gehört nicht zum Befehl";
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Every usage row expects exit 2 together with its message.
        fCli->CheckUsage(arguments, 2, message);
    }

    void fixedWithBadRows()
    {
        const QString projekt = fCli->NewProjekt(QStringLiteral("p.xmlprj"));
        QVERIFY(!projekt.isEmpty());
        const TRun r = fCli->Run({QStringLiteral("import-coords"), projekt,
                            QStringLiteral(DRENOVA_TEST_DATA "/koord/demo.kor"), QStringLiteral("--format"),
                            QStringLiteral("fixed")});
        // Of the rows in demo.kor, 3 are taken and 5 are not, and rejected rows make the exit code
        // 1 although the good points are saved. Three of the five rejections are checked by their
        // line numbers below.
        QCOMPARE(r.iExit, 1);
        QVERIFY2(r.sOut.contains(
                     QStringLiteral("Koordinaten: 3 gelesen, 3 eingefügt, 0 geändert, 5 nicht übernommen")),
                 qPrintable(r.sOut + r.sErr));
        QVERIFY(r.sErr.contains(QStringLiteral("demo.kor: Zeile 3: Rechtswert '35704x0.1' ist keine Zahl")));
        QVERIFY(r.sErr.contains(QStringLiteral("demo.kor: Zeile 4: keine Punktnummer")));
        QVERIFY(r.sErr.contains(QStringLiteral("demo.kor: Zeile 8: Schachttiefe 'x.y' ist keine Zahl")));
        // Only S1, S2 and S6 are stored, in the order of the file.
        QCOMPARE(koordNummern(projekt), QStringList({"S1", "S2", "S6"}));
        const QStringList content = XMLContent(projekt);
        // At least one imported point is stored as a lid (IstDeckel=1).
        QVERIFY(content.contains(QStringLiteral("DRENOVA/Koords/Koord/IstDeckel=1")));

        // Again: every point is there already and is left out, nothing is saved.
        const QByteArray before = ReadAll(projekt);
        const TRun again = fCli->Run({QStringLiteral("import-coords"), projekt,
                                QStringLiteral(DRENOVA_TEST_DATA "/koord/demo.kor"),
                                QStringLiteral("--format"), QStringLiteral("fixed")});
        // The exit code stays 1, and stderr names each point that already exists by its row, e.g.
        // Zeile 1 for S1.
        QCOMPARE(again.iExit, 1);
        QVERIFY(again.sErr.contains(
            QStringLiteral("Zeile 1: Punkt S1 ist bereits vorhanden und wurde nicht überschrieben")));
        QCOMPARE(ReadAll(projekt), before);
        // With --overwrite they are changed.
        const TRun over = fCli->Run(
            {QStringLiteral("import-coords"), projekt, QStringLiteral(DRENOVA_TEST_DATA "/koord/demo.kor"),
             QStringLiteral("--format"), QStringLiteral("fixed"), QStringLiteral("--overwrite")});
        // With --overwrite the same three points count as changed, not inserted. The number list
        // stays S1, S2, S6, so no duplicates are added.
        QVERIFY(over.sOut.contains(QStringLiteral("0 eingefügt, 3 geändert")));
        QCOMPARE(koordNummern(projekt), QStringList({"S1", "S2", "S6"}));
    }

    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // written when not empty
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("firstNumber");
        // Comma-separated as set in the ini. The second row has no height and is still inserted: 2
        // of 2, exit 0.
        QTest::newRow("csv with the separator of the ini file")
            << "csv"
            << "punkte.csv" << QByteArray("A1,3456789.1,5678901.2,100\r\nA2,3456790,5678902\r\n") << 0
            << "Koordinaten: 2 gelesen, 2 eingefügt, 0 geändert, 0 nicht übernommen"
            << "A1";
        // The second row uses semicolons, which the comma separator does not split. Only A1 is
        // inserted, and the exit code is 1.
        QTest::newRow("csv with a bad row")
            << "csv"
            << "punkte.csv" << QByteArray("A1,1,2\r\nA2;1;2\r\n") << 1 << "1 eingefügt"
            << "A1";
        // The "shared:" prefix marks a file taken from the shared data folder; the row is skipped
        // when that folder is absent.
        QTest::newRow("landxml") << "landxml"
                                 << "shared:coordinates/landxml/totalopenstation_sample_landxml.xml"
                                 << QByteArray() << 0 << "Koordinaten: 2 gelesen, 2 eingefügt"
                                 << "STAZLIB3";
        // For GSI only the exit code 1 and at least one insert are required, with point "1" among
        // the stored numbers.
        QTest::newRow("gsi") << "gsi"
                             << "shared:coordinates/gsi/totalopenstation_leica_gsi8_ertola.gsi"
                             << QByteArray() << 1 << "eingefügt"
                             << "1";
        // The official 2013 sample gives 312 coordinates, all inserted.
        QTest::newRow("isybau") << "isybau"
                                << "shared:isybau/samples/official-2013/ISYBAU_XML-2013-Stammdaten.xml"
                                << QByteArray() << 0 << "Koordinaten: 312 gelesen, 312 eingefügt"
                                << "119001.DMP";
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, exit);
        QFETCH(QString, summary);
        QFETCH(QString, firstNumber);
        if (file.startsWith(QLatin1String("shared:"))) {
            // mid(7) strips the seven characters of "shared:".
            file = TTestEnvironment::SharedFile(file.mid(7));
            if (file.isEmpty())
                QSKIP("the shared data are not there");
        } else {
            file = fCli->Path(file);
            QVERIFY(WriteAll(file, content));
        }
        const QString projekt = fCli->NewProjekt(QStringLiteral("p.xmlprj"));
        QVERIFY(!projekt.isEmpty());
        const TRun r =
            fCli->Run({QStringLiteral("import-coords"), projekt, file, QStringLiteral("--format"), format});
        QVERIFY2(r.sOut.contains(summary), qPrintable(r.sOut + r.sErr));
        QCOMPARE(r.iExit, exit);
        // On exit 0, stderr may hold text but no row message containing "Zeile". On any other
        // exit, stderr must not be empty.
        QVERIFY(exit == 0 ? r.sErr.trimmed().isEmpty() || !r.sErr.contains(QStringLiteral("Zeile"))
                          : !r.sErr.isEmpty());
        // firstNumber only needs to be among the stored numbers, not at the first position.
        QVERIFY(koordNummern(projekt).contains(firstNumber));
    }

    void missingCoordinateFile()
    {
        const QString projekt = fCli->NewProjekt(QStringLiteral("p.xmlprj"));
        QVERIFY(!projekt.isEmpty());
        const QByteArray before = ReadAll(projekt);
        const TRun r = fCli->Run({QStringLiteral("import-coords"), projekt, fCli->Path(QStringLiteral("fehlt.kor")),
                            QStringLiteral("--format"), QStringLiteral("fixed")});
        // The coordinate file does not exist: exit 2, a "existiert nicht" message, and the project
        // file byte for byte as before.
        QCOMPARE(r.iExit, 2);
        QVERIFY(r.sErr.contains(QStringLiteral("existiert nicht")));
        QCOMPARE(ReadAll(projekt), before);
    }
};

QTEST_GUILESS_MAIN(TestCliKoord)
#include "tst_cli_koord.moc"

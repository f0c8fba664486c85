/*
 * Runs the drenova-cli check command with --content on small XML networks built by plausi_fixture,
 * and compares the exit code and stdout lines with what each case expects. initTestCase first
 * requires the built binary to be executable. init gives every test function and every data row a
 * fresh TCliFolder, so each run sees only its own netz.xml and ini. content works through a table
 * of document, extra arguments, exit code and expected lines. tolerancesFromTheIniFile shows an
 * ini tolerance removing one hint, and officialSample runs the shared sample when that folder
 * exists.
 */
#include "checks/plausi_fixture.h"
#include "common/cli_run.h"
#include "common/test_env.h"

#include <QDir>
#include <QtTest>

#include <memory>

// "drenova-cli check --content" run as a user runs it: in a working folder, home and temporary
// folder of its own.
class TestCliChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void content_data();
    void content();
    void tolerancesFromTheIniFile();
    void officialSample();

private:
    std::unique_ptr<TCliFolder> fCli;
};

void TestCliChecks::initTestCase()
{
    // Stops the whole class up front when the binary is absent, instead of letting every row fail
    // on a run error.
    QVERIFY(QFileInfo(QStringLiteral(DRENOVA_BIN_DIR "/drenova-cli")).isExecutable());
}

void TestCliChecks::init()
{
    // QtTest calls init before each test function and each data row. Replacing the pointer drops
    // the previous folder, so no file or ini carries over between rows.
    fCli = std::make_unique<TCliFolder>();
}

void TestCliChecks::content_data()
{
    using namespace plausi_fixture;
    QTest::addColumn<QByteArray>("xml"); // empty: no file
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines"); // stdout, in order ("*" matches any line number)

    // The expected message in the next rows gives a geometry length of 50.00 m, which matches the
    // 30/40 offset of S2 from S1 (√(30²+40²)=50).
    const QString s1 = knoten("S1", 0, "2.00", {"0/0/100.00/DMP", "0/0/98.00/SMP"});
    const QString s2 = knoten("S2", 0, "2.10", {"30/40/100.00/DMP", "30/40/97.90/SMP"});
    const QString p = QStringLiteral("Profil/Profilhoehe=300");
    QTest::newRow("clean") << document({s1, s2, kante("H", 0, "S1", "S2", {p}, {"0/0/>30/40/"})}).toUtf8()
                           << QStringList() << 0 << QStringList();
    // A stated Laenge of 55.00 differs by 5.00 m from the 50.00 m geometry, more than the 0.50 m
    // allowed. That is reported as a Hinweis only, and hints alone keep the exit code at 0.
    QTest::newRow("hints only give 0")
        << document({s1, s2, kante("H", 0, "S1", "S2", {p, "Laenge=55.00"}, {"0/0/>30/40/"})}).toUtf8()
        << QStringList() << 0
        << QStringList{"*: H: P04 Hinweis Laenge 55.00 m weicht um 5.00 m von der Länge der Geometrie 50.00 m ab "
                       "(erlaubt 0.50 m)."};
    // The edge ends at S9, which no knoten in this document defines, so one Fehler line appears
    // and the exit code is 1.
    QTest::newRow("a Fehler gives 1")
        << document({s1, kante("H", 0, "S1", "S9", {p}, {"0/0/>30/40/"})}).toUtf8() << QStringList() << 1
        << QStringList{"*: H: P01 Fehler KnotenAblauf \"S9\" ist kein Knoten (Schacht, Anschlusspunkt oder Bauwerk) der "
                       "Datei."};
    // Unclosed elements give exit 1 with no stdout line, so content() also demands a message on
    // stderr.
    QTest::newRow("not well-formed") << QByteArray("<Identifikation><Datenkollektive>") << QStringList() << 1
                                     << QStringList();
    // An empty xml value means nothing is written, so the CLI is handed a path that does not exist
    // and must exit with 2.
    QTest::newRow("missing file") << QByteArray() << QStringList() << 2 << QStringList();
    // --schema next to --content must end with exit 2 even for a well-formed one-element file.
    QTest::newRow("with --schema") << QByteArray("<a/>") << QStringList{"--schema", "."} << 2 << QStringList();
}

void TestCliChecks::content()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, extra);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    const QString file = fCli->Path(QStringLiteral("netz.xml"));
    if (!xml.isEmpty())
        QVERIFY(WriteAll(file, xml));
    const TRun r = fCli->Run(QStringList{"check", file, "--content"} + extra);
    QCOMPARE(r.iExit, exitCode);
    // SkipEmptyParts drops the empty piece after the trailing newline, so only real output lines
    // are counted against the table.
    const QStringList got = r.sOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(got.size(), lines.size());
    // Each line is compared only from its first ": " onward. The leading field (the "*" in the
    // table, a line number in real output) is never compared, so "*: H: P04 …" matches "12: H: P04
    // …".
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(got.at(i).section(QLatin1String(": "), 1), lines.at(i).section(QLatin1String(": "), 1));
    // Failures that print no stdout line (exit 2, or exit 1 with no listed finding) must still
    // explain themselves on stderr.
    if (exitCode == 2 || (exitCode == 1 && lines.isEmpty()))
        QVERIFY(!r.sErr.trimmed().isEmpty());
}

void TestCliChecks::tolerancesFromTheIniFile()
{
    const QString file = fCli->Path(QStringLiteral("netz.xml"));
    QVERIFY(WriteAll(file, plausi_fixture::network()));
    const TRun before = fCli->Run({"check", "--content", file});
    QCOMPARE(before.iExit, 1);
    // Under default settings the fixture network yields exit 1 and, among others, a P06 hint for
    // S3.
    QVERIFY(before.sOut.contains(": S3: P06 Hinweis"));
    // The ini is written between the two runs, so only the second run sees the Schachttiefe
    // tolerance.
    fCli->WriteIni("[Plausi]\r\nSchachttiefe=0.500\r\n");
    const TRun after = fCli->Run({"check", "--content", file});
    QVERIFY(!after.sOut.contains(": S3: P06"));
    // Exactly one stdout line disappears, so the setting removes the S3 hint and nothing else.
    QCOMPARE(after.sOut.count(QLatin1Char('\n')), before.sOut.count(QLatin1Char('\n')) - 1);
}

void TestCliChecks::officialSample()
{
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there");
    const TRun r = fCli->Run({"check", "--content", TTestEnvironment::SampleFile()});
    // The sample holds hints only (see the content-check tests): no Fehler, exit 0.
    QCOMPARE(r.iExit, 0);
    // The surrounding spaces match the severity word as it stands in a finding line, as in the
    // table rows of content_data.
    QVERIFY(!r.sOut.contains(QLatin1String(" Fehler ")));
}

QTEST_GUILESS_MAIN(TestCliChecks)
#include "tst_cli_checks.moc"

/*
 * Checks the day log that Prot0 writes into the folder given by TTestEnvironment. Each line holds
 * a level digit, a timestamp with milliseconds and the message, separated by semicolons and ended
 * by CR LF. Prot0 returns the timestamped text it logged, an empty string for blank input, and
 * "Error" when nothing could be written. The tests also cover formatted messages, the single-byte
 * file encoding, when an existing file with the same day name is replaced, the listener hook, and
 * MeldeProt0, which logs a message and also shows it.
 */
#include "common/test_env.h"
#include "frame/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

class TestLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineFormat_data();
    void lineFormat();
    void entriesKeepCallOrderAndCrLf();
    void writesWindows1252();
    void blankMessageWritesEmptyLine();
    void mismatchedFormatIsLoggedLiterally();
    void staleFileIsStartedAfresh_data();
    void staleFileIsStartedAfresh();
    void reentrantCallIsDropped();
    void unwritableFolderReturnsError();
    void meldeProt0LogsAsProgramFlowAndInforms();
};

void TestLog::lineFormat_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("digit");

    // Each level maps to the digit that starts the line, and esAll maps to 0.
    QTest::newRow("client") << int(esClient) << QStringLiteral("Kunde") << QStringLiteral("1");
    QTest::newRow("prog") << int(esProg) << QStringLiteral("Projekt geladen") << QStringLiteral("2");
    QTest::newRow("error") << int(esErr) << QStringLiteral("Fehler") << QStringLiteral("3");
    QTest::newRow("debug") << int(esDebug) << QStringLiteral("Create frmMain") << QStringLiteral("4");
    QTest::newRow("statistics") << int(esStatistik) << QStringLiteral("42 Objekte") << QStringLiteral("5");
    QTest::newRow("all") << int(esAll) << QStringLiteral("x") << QStringLiteral("0");
    QTest::newRow("two semicolons stay in the message")
        << int(esProg) << QStringLiteral("a;b;c ") << QStringLiteral("2");
}

void TestLog::lineFormat()
{
    QFETCH(int, level);
    QFETCH(QString, message);
    QFETCH(QString, digit);
    TTestEnvironment env;
    const QString result = Prot0(message, TErrState(level));
    const QStringList lines = env.LogLines();
    QCOMPARE(lines.size(), 1);
    // Captures the level digit, a timestamp of the form dd.MM.yyyy hh:mm:ss:zzz, and the rest of
    // the line as the message.
    static const QRegularExpression re(
        QStringLiteral("^(\\d);(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d:\\d{3});(.*)$"));
    const auto m = re.match(lines.first());
    QVERIFY2(m.hasMatch(), qPrintable(lines.first()));
    QCOMPARE(m.captured(1), digit);
    QCOMPARE(m.captured(3), message); // not trimmed, semicolons kept
    // The return value is that same timestamp in brackets, followed by the message.
    QCOMPARE(result, QStringLiteral("[%1] %2").arg(m.captured(2), message));
    // The name uses only the two-digit day of the month, e.g. LOG07.LOG on the 7th, so a file from
    // a month earlier has the same name.
    QCOMPARE(QFileInfo(GetProt0File()).fileName(), QStringLiteral("LOG%1.LOG").arg(QDate::currentDate().day(), 2, 10, QLatin1Char('0')));
}

void TestLog::entriesKeepCallOrderAndCrLf()
{
    TTestEnvironment env;
    Prot0(QStringLiteral("eins"), esProg);
    Prot0(QStringLiteral("%s und %d"), {QStringLiteral("zwei"), 3}, esProg);
    QFile file(GetProt0File());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Two entries give two CR LF pairs, so each line ends with exactly one.
    QCOMPARE(bytes.count("\r\n"), 2);
    const QStringList lines = env.LogLines();
    QVERIFY(lines.at(0).endsWith(QLatin1String(";eins")));
    QVERIFY(lines.at(1).endsWith(QLatin1String(";zwei und 3")));
}

void TestLog::writesWindows1252()
{
    TTestEnvironment env;
    Prot0(QStringLiteral("Größe ä"), esProg);
    QFile file(GetProt0File());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The check expects single-byte characters; UTF-8 would encode each umlaut as two bytes and
    // fail to match.
    QVERIFY(bytes.contains("Gr\xF6\xDF" "e \xE4"));
}

void TestLog::blankMessageWritesEmptyLine()
{
    TTestEnvironment env;
    QCOMPARE(Prot0(QString(), esProg), QString());
    // A message of only blanks counts as blank: nothing is returned, and an empty line is written.
    QCOMPARE(Prot0(QStringLiteral("   "), esDebug), QString());
    QCOMPARE(env.LogLines(), QStringList({QString(), QString()}));
}

void TestLog::mismatchedFormatIsLoggedLiterally()
{
    TTestEnvironment env;
    Prot0(QStringLiteral("%d"), {QStringLiteral("Text")}, esProg);
    // The argument does not fit %d, so the format text itself is logged.
    QVERIFY(env.LogLines().first().endsWith(QLatin1String(";%d")));
}

void TestLog::staleFileIsStartedAfresh_data()
{
    QTest::addColumn<qint64>("ageSeconds"); // relative to today 00:00
    QTest::addColumn<bool>("kept");
    // A file from a month ago or one dated two days ahead is replaced, while one from hours before
    // today's midnight or from earlier today gets the new entry appended.
    QTest::newRow("last month") << qint64(-30 * 86400) << false;
    QTest::newRow("yesterday evening (clock set back)") << qint64(-4 * 3600) << true;
    QTest::newRow("written earlier today") << qint64(60) << true;
    QTest::newRow("clock two days ahead") << qint64(2 * 86400 + 60) << false;
}

void TestLog::staleFileIsStartedAfresh()
{
    QFETCH(qint64, ageSeconds);
    QFETCH(bool, kept);
    TTestEnvironment env;
    {
        QDir().mkpath(env.LogDir());
        QFile old(GetProt0File());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("2;01.01.2000 00:00:00:000;alt\r\n");
        // Flushing before the time is set keeps the close at the end of this block from writing
        // data and moving the time again.
        old.flush();
        const QDateTime stamp = QDateTime(QDate::currentDate(), QTime(0, 0)).addSecs(ageSeconds);
        QVERIFY(old.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    Prot0(QStringLiteral("neu"), esProg);
    const QStringList lines = env.LogLines();
    QCOMPARE(lines.size(), kept ? 2 : 1);
    QVERIFY(lines.last().endsWith(QLatin1String(";neu")));
}

void TestLog::reentrantCallIsDropped()
{
    TTestEnvironment env;
    int calls = 0;
    QString inner = QStringLiteral("not called");
    SetProt0Listener([&](const QString&, const QString& message, TErrState level) {
        ++calls;
        QCOMPARE(message, QStringLiteral("außen"));
        QCOMPARE(level, esErr);
        // When Prot0 is called from inside the listener, it returns an empty string and writes
        // nothing.
        inner = Prot0(QStringLiteral("innen"), esProg);
    });
    Prot0(QStringLiteral("außen"), esErr);
    SetProt0Listener(nullptr);
    QCOMPARE(calls, 1);
    QCOMPARE(inner, QString());
    QCOMPARE(env.LogLines().size(), 1);
}

void TestLog::unwritableFolderReturnsError()
{
    TTestEnvironment env;
    QFile blocker(env.Root() + QStringLiteral("/blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The log folder would lie below a plain file, so it can never be created.
    InitLog(blocker.fileName() + QStringLiteral("/Drenova")); // a folder below a plain file
    QCOMPARE(Prot0(QStringLiteral("geht verloren"), esErr), QStringLiteral("Error"));
}

void TestLog::meldeProt0LogsAsProgramFlowAndInforms()
{
    TTestEnvironment env;
    // The call passes esErr, yet the line starts with level 2 and the text is shown once as
    // information with an OK button.
    MeldeProt0(QStringLiteral("DXF-Datei %s erzeugt"), {QStringLiteral("plan.dxf")}, esErr);
    QCOMPARE(env.LogLines().size(), 1);
    QVERIFY(env.LogLines().first().startsWith(QLatin1String("2;")));
    QVERIFY(env.LogLines().first().endsWith(QLatin1String(";DXF-Datei plan.dxf erzeugt")));
    QCOMPARE(env.Messages().Messages().size(), 1);
    const auto& shown = env.Messages().Messages().first();
    QCOMPARE(shown.sText, QStringLiteral("DXF-Datei plan.dxf erzeugt"));
    QCOMPARE(shown.typ, mtInformation);
    QVERIFY(shown.buttons == mbOK);
}

QTEST_MAIN(TestLog)
#include "tst_log.moc"

/*
 * Tests the log window TfrmSpy. It covers loading today's log file with level filters and a line
 * limit, and background colours by level. It also covers live entries from Prot0, including ones
 * from another thread, the reset of the live list at its limit, and saving with numbered lines.
 * Printing to PDF is checked through pdftotext, and sending the log through the mail window is
 * checked against a TSmtpSink. init creates the environment and a new window for every test
 * function. cleanup destroys the window, switches live collecting off and then drops the
 * environment.
 */
#include "common/test_env.h"
#include "frame/log.h"
#include "print/mm_device.h"
#include "support/log_lines.h"
#include "support/smtp_sink.h"
#include "support/ui/log_view.h"
#include "support/ui/log_view_mail.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

// A log line of a level as the log writes it.
QString logLine(int level, int i)
{
    // The time is derived from i: minutes are i / 60 % 60 and seconds are i % 60, both two digits.
    // For example, i = 125 gives "09:02:05".
    return QStringLiteral("%1;14.04.2026 09:%2:%3:000;Eintrag %4")
        .arg(level)
        .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg(i);
}

} // namespace

class TestLogView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void filter_data();
    void filter();
    void colours();
    void live_data();
    void live();
    void liveFromAnotherThread();
    void liveListStartsAgain();
    void savesNumberedLines();
    void printsToPdf();
    void mailsTheLog_data();
    void mailsTheLog();

private:
    // Today's log file with `count` lines, level of line i = i % 5 + 1 (a "x" first field for
    // every 7th line when `odd`).
    void writeLog(int count, bool odd = false);

    std::unique_ptr<TTestEnvironment> fEnv;
    // Declared after fEnv, so cleanup resets it first, while the environment still exists.
    std::unique_ptr<TfrmSpy> fSpy;
};

void TestLogView::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    fSpy = std::make_unique<TfrmSpy>();
}

void TestLogView::cleanup()
{
    fSpy.reset();
    // ProtMemoRun is a global switch for live collecting. Turning it off keeps a later test from
    // starting with it on.
    ProtMemoRun = false;
    fEnv.reset();
}

void TestLogView::writeLog(int count, bool odd)
{
    // The file is written in windows-1252 with CRLF line ends.
    QStringEncoder encoder("windows-1252");
    QString text;
    for (int i = 0; i < count; ++i) {
        // The level cycles 1 to 5: i = 0 gives level 1, i = 3 gives level 4.
        QString line = logLine(i % 5 + 1, i);
        if (odd && i % 7 == 0)
            line = QStringLiteral("x;") + line.section(QLatin1Char(';'), 1);
        text += line + QStringLiteral("\r\n");
    }
    QVERIFY(WriteAll(GetProt0File(), encoder.encode(text)));
}

void TestLogView::filter_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("odd");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("first");

    // "Neu laden" first adds an empty line to the file; it is listed like any line.
    QTest::newRow("500 lines, no filter") << 500 << false << 0 << 501 << logLine(1, 0);
    // Index 4 keeps level 4, which is lines with i % 5 == 3, so 100 of 500 rows, starting at i =
    // 3. The empty line is filtered out.
    QTest::newRow("500 lines, Debug") << 500 << false << 4 << 100 << logLine(4, 3);
    // The 12000 lines plus the empty line make 12001. The last 10000 start at i = 2001, whose
    // level is 2001 % 5 + 1 = 2.
    QTest::newRow("12000 lines, no filter: the last 10000") << 12000 << false << 0 << 10000 << logLine(2, 2001);
    // Level 3 means i % 5 == 2. Within i = 2001..11999 that runs from 2002 to 11997 in steps of 5,
    // which is 2000 rows.
    QTest::newRow("12000 lines, Fehlermeldungen among the last 10000")
        << 12000 << false << 3 << 2000 << logLine(3, 2002);
    // 9999 lines plus the empty line make exactly 10000, so nothing is dropped.
    QTest::newRow("10000 lines, no filter: all") << 9999 << false << 0 << 10000 << logLine(1, 0);
    // Level 1 lines are i = 0, 5, …, 30, seven in all. The "x" replaces i = 0, which leaves 6 rows
    // starting at i = 5.
    QTest::newRow("a first field that is no number matches no filter")
        << 35 << true << 1 << 6 << logLine(1, 5);
}

void TestLogView::filter()
{
    QFETCH(int, lines);
    QFETCH(bool, odd);
    QFETCH(int, filter);
    QFETCH(int, shown);
    QFETCH(QString, first);
    writeLog(lines, odd);
    fSpy->cbFilter->setCurrentIndex(filter); // choosing a filter reloads
    fSpy->ShowLog();
    QCOMPARE(fSpy->ProtLog->count(), shown);
    QCOMPARE(fSpy->Lines().first(), first);
    // Lines() keeps the raw line, while the list row shows it as LogLineText formats it.
    QCOMPARE(fSpy->ProtLog->item(0)->text(), LogLineText(first));
    // After loading, the newest row is selected.
    QCOMPARE(fSpy->ProtLog->currentRow(), shown - 1);
}

void TestLogView::colours()
{
    writeLog(6, true);
    fSpy->ShowLog();
    // Row 0 has "x" and row 6 is empty, so neither gets a brush. Rows 1–5 have levels 2, 3, 4, 5
    // and 1, and these are their colours in that order.
    const QList<QColor> expected = {QColor(), QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xA4, 0xA4),
                                    QColor(0xB0, 0xFF, 0xFF), QColor(0xC4, 0xFF, 0xC4), QColor(0xFF, 0xFF, 0xD2),
                                    QColor()};
    QCOMPARE(fSpy->ProtLog->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QBrush back = fSpy->ProtLog->item(i)->background();
        QCOMPARE(back.style() == Qt::NoBrush ? QColor() : back.color(), expected.at(i));
    }
    QCOMPARE(fSpy->ProtLog->item(6)->text(), QString()); // the empty line of "Neu laden"
}

void TestLogView::live_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("filter");
    QTest::newRow("following") << false << 0;
    QTest::newRow("paused") << true << 0;
    QTest::newRow("filter chosen: listed anyway") << false << 4;
}

void TestLogView::live()
{
    QFETCH(bool, paused);
    QFETCH(int, filter);
    writeLog(20);
    fSpy->cbFilter->setCurrentIndex(filter);
    fSpy->ShowLog();
    if (paused) {
        // Closing the window shows pnlRun. Selecting row 0 then shows whether new entries move the
        // selection.
        fSpy->close();
        QVERIFY(fSpy->pnlRun->isVisibleTo(fSpy.get()));
        fSpy->ProtLog->setCurrentRow(0);
    }
    const int before = fSpy->ProtLog->count();
    Prot0(QStringLiteral("Haltung Ä1 gespeichert"), esErr);
    // The entry must be in the list right after Prot0 returns, with no event loop run in between.
    QCOMPARE(fSpy->ProtLog->count(), before + 1);
    const QString line = fSpy->Lines().last();
    QCOMPARE(line.section(QLatin1Char(';'), 0, 0), QStringLiteral("3"));
    QVERIFY(line.endsWith(QStringLiteral(";Haltung Ä1 gespeichert")));
    QCOMPARE(fSpy->ProtLog->item(before)->background().color(), QColor(0xFF, 0xA4, 0xA4));
    // A paused list keeps the user's selection. A running one follows the newest row.
    QCOMPARE(fSpy->ProtLog->currentRow(), paused ? 0 : before);

    // The same entry read back from the file keeps its colour.
    fSpy->cbFilter->setCurrentIndex(0);
    fSpy->Reload();
    const QStringList lines = fSpy->Lines();
    const qsizetype at = lines.indexOf(line);
    QVERIFY(at >= 0);
    QCOMPARE(fSpy->ProtLog->item(int(at))->background().color(), QColor(0xFF, 0xA4, 0xA4));

    if (paused) {
        // btnWeiter hides pnlRun and makes the list follow new entries again.
        QTest::mouseClick(fSpy->btnWeiter, Qt::LeftButton);
        QVERIFY(!fSpy->pnlRun->isVisibleTo(fSpy.get()));
        Prot0(QStringLiteral("weiter"), esDebug);
        QCOMPARE(fSpy->ProtLog->currentRow(), fSpy->ProtLog->count() - 1);
    }
}

void TestLogView::liveFromAnotherThread()
{
    fSpy->ShowLog();
    const int before = fSpy->ProtLog->count();
    std::thread worker([] { Prot0(QStringLiteral("aus dem Hintergrund"), esStatistik); });
    worker.join();
    // The entry from the worker thread is only expected after the event loop has run, so
    // QTRY_COMPARE waits for it.
    QTRY_COMPARE(fSpy->ProtLog->count(), before + 1);
    // esStatistik entries are written with level 5.
    QVERIFY(fSpy->Lines().last().startsWith(QStringLiteral("5;")));
    // Switched off, nothing is collected.
    ProtMemoRun = false;
    Prot0(QStringLiteral("nicht angezeigt"), esProg);
    // The list is unchanged by the Prot0 call made after ProtMemoRun was switched off.
    QCOMPARE(fSpy->ProtLog->count(), before + 1);
}

void TestLogView::liveListStartsAgain()
{
    fSpy->ShowLog();
    // Loeschen empties the list so the count starts from zero.
    fSpy->Loeschen();
    // ciLogLiveMaxLines + 1 rows still fit. The next entry clears the list, which then holds only
    // that entry.
    for (int i = 0; i < ciLogLiveMaxLines + 1; ++i)
        fSpy->ProtL(QStringLiteral("14.04.2026 10:00:00:000"), QStringLiteral("Zeile %1").arg(i), esDebug);
    QCOMPARE(fSpy->ProtLog->count(), ciLogLiveMaxLines + 1);
    fSpy->ProtL(QStringLiteral("14.04.2026 10:00:01:000"), QStringLiteral("neu"), esDebug);
    QCOMPARE(fSpy->Lines(), QStringList{QStringLiteral("4;14.04.2026 10:00:01:000;neu")});
    // The file was not touched by the list.
    QVERIFY(!ReadAll(GetProt0File()).contains("Zeile 5000"));
}

void TestLogView::savesNumberedLines()
{
    fSpy->ShowLog();
    fSpy->Loeschen();
    // esClient, esErr and esDebug are written as levels 1, 3 and 4, as the expected file shows.
    fSpy->ProtL(QStringLiteral("14.04.2026 10:00:00:000"), QStringLiteral("Größe"), esClient);
    fSpy->ProtL(QStringLiteral("14.04.2026 10:00:01:000"), QStringLiteral("zwei"), esErr);
    fSpy->ProtL(QStringLiteral("14.04.2026 10:00:02:000"), QStringLiteral("drei"), esDebug);
    const QString file = fEnv->Root() + QStringLiteral("/gespeichert");
    QString askedDir;
    // The save dialog is replaced by a function that records the directory it was offered and
    // returns a path without an extension.
    fSpy->fSaveDialog = [&](const QString& dir) {
        askedDir = dir;
        return file;
    };
    QTest::mouseClick(fSpy->btnSpeichern, Qt::LeftButton);
    QCOMPARE(askedDir, Env->fProgramPath);
    // Saving appends ".LOG" and prefixes each line with a four-digit counter from 0000 followed by
    // " : ". Lines end in CRLF and the text is in the exact bytes given here.
    QCOMPARE(ReadAll(file + QStringLiteral(".LOG")),
             QByteArray("0000 : 1;14.04.2026 10:00:00:000;Gr\xf6\xdf"
                        "e\r\n0001 : 3;14.04.2026 10:00:01:000;zwei\r\n0002 : 4;14.04.2026 10:00:02:000;drei\r\n"));
    // A folder that cannot be written: the user hears why, nothing is lost.
    QVERIFY(!fSpy->SaveToFile(fEnv->Root() + QStringLiteral("/fehlt/x.LOG")));
    // The failed save produces exactly one message, naming the file.
    QCOMPARE(fEnv->MessageTexts().size(), 1);
    QVERIFY(fEnv->MessageTexts().first().startsWith(QStringLiteral("Die Datei \"")));
}

void TestLogView::printsToPdf()
{
    fSpy->ShowLog();
    fSpy->Loeschen();
    for (int i = 0; i < 130; ++i)
        fSpy->ProtL(QStringLiteral("14.04.2026 10:00:00:000"), QStringLiteral("Zeile Nr %1 Größe").arg(i), esProg);
    fSpy->ProtL(QStringLiteral("14.04.2026 10:00:00:000"), QString(200, QLatin1Char('L')), esProg);
    const QString pdf = fEnv->Root() + QStringLiteral("/log.pdf");
    TMMPdfDevice device(pdf);
    QVERIFY(fSpy->PrintTo(device));
    QString error;
    int exitCode = -1;
    const QString out = RunTool(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &error, &exitCode);
    // A negative exit code is taken to mean that pdftotext could not be run, and the test is
    // skipped.
    if (exitCode < 0)
        QSKIP("pdftotext (poppler-utils) is not available");
    QVERIFY2(out.contains(QStringLiteral("000 : 2;14.04.2026 10:00:00:000;Zeile Nr 0 Größe")), qPrintable(out.left(500)));
    QVERIFY(out.contains(QStringLiteral("129 : 2;14.04.2026 10:00:00:000;Zeile Nr 129 Größe")));
    // Two columns side by side: the first line of the second column on the line of the first.
    const QStringList rows = out.split(QLatin1Char('\n'));
    bool sideBySide = false;
    for (const QString& r : rows)
        sideBySide = sideBySide || (r.contains(QStringLiteral("Zeile Nr 0 ")) && r.contains(QStringLiteral("Zeile Nr 51 ")));
    QVERIFY2(sideBySide, qPrintable(out.left(800)));
    // The long line is cut before the next column.
    QVERIFY(out.contains(QStringLiteral("130 : 2;14.04.2026 10:00:00:000;LLLL")));
    QVERIFY(!out.contains(QString(200, QLatin1Char('L'))));
    // pdftotext marks each page end with a form feed.
    QVERIFY(out.count(QLatin1Char('\f')) >= 2); // two pages
}

void TestLogView::mailsTheLog_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("message");
    QTest::newRow("accepted") << "Gehéim-1" << true << "Die Mail wurde gesendet.";
    // A refused mail reports "not sent" first, then the server's reason on the next line.
    QTest::newRow("refused login") << "falsch" << false << "Die Mail wurde nicht gesendet.\nDer Mailserver hat die Anmeldung";
}

void TestLogView::mailsTheLog()
{
    QFETCH(QString, password);
    QFETCH(bool, sent);
    QFETCH(QString, message);
    TSmtpSink sink(QStringLiteral("smtp"), QStringLiteral("drenova"), QStringLiteral("Gehéim-1"));
    QVERIFY2(sink.Port() > 0, qPrintable(sink.Errors()));
    TMailServer server;
    server.sHost = QStringLiteral("127.0.0.1");
    server.iPort = sink.Port();
    server.iSecurity = msNone;
    server.sUser = QStringLiteral("drenova");
    server.sPassword = password;
    server.sSender = QStringLiteral("buero@example.org");
    server.sRecipient = QStringLiteral("hilfe@example.org");
    // The stored settings are what the mail window uses to fill in its recipient.
    WriteMailServer(server);
    Prot0(QStringLiteral("Prüfung fehlgeschlagen"), esErr);

    // The window is fetched before the click so the spy is already connected when sending starts.
    TMailFrm& mail = fSpy->MailWindow();
    QSignalSpy done(&mail, &TMailFrm::MailFinished);
    // The click opens the filled-in window and starts sending at once, as the next checks show.
    QTest::mouseClick(fSpy->btnMailen, Qt::LeftButton);
    QVERIFY(mail.isVisible());
    QCOMPARE(mail.memoEmpfaenger->toPlainText(), QStringLiteral("hilfe@example.org"));
    QVERIFY(mail.edBetreff->text().startsWith(QStringLiteral("Log-File from ")));
    QCOMPARE(mail.memoAnhang->toPlainText(), GetProt0File());
    QVERIFY(mail.Sending());
    QVERIFY(!mail.btnSenden->isEnabled());
    QVERIFY(done.wait(20000));
    // The first argument of MailFinished is the success flag.
    QCOMPARE(done.first().first().toBool(), sent);
    QCOMPARE(mail.isVisible(), !sent); // a refused mail stays in its window
    // Either outcome ends in exactly one message to the user.
    QCOMPARE(fEnv->MessageTexts().size(), 1);
    QVERIFY2(fEnv->MessageTexts().first().startsWith(message), qPrintable(fEnv->MessageTexts().first()));
    QCOMPARE(sink.Count(), sent ? 1 : 0);
    if (sent) {
        const QJsonObject got = sink.Received(0);
        QCOMPARE(got.value(QStringLiteral("rcpt_tos")).toArray().first().toString(), QStringLiteral("hilfe@example.org"));
        const QString log = got.value(QStringLiteral("attachments")).toArray().first().toObject().value(
            QStringLiteral("data")).toString();
        QVERIFY(log.contains(QStringLiteral(";Prüfung fehlgeschlagen\r\n")));
    }
}

QTEST_MAIN(TestLogView)
#include "tst_log_view.moc"

/*
 * Tests the update check in two layers. InterpretSC pulls a version and date out of page text, and
 * IsNewerVersion compares that version with the running one, fixed here at 11.0.71. TUpdateCheck
 * fetches the page over HTTP from a TPageServer child process, which serves one page, answers 404
 * or never answers. The check helper starts a TUpdateCheck, waits for its Finished signal and
 * returns LastResult. The log of a fresh TTestEnvironment is searched to show that a password in
 * the address never shows up in messages or logs.
 */
#include "common/test_env.h"
#include "update/page_server.h"
#include "update/update_check.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Wraps the marker element in a small but complete HTML page, so the marker has to be found among
// other markup.
QByteArray page(const QByteArray& element)
{
    return "<!DOCTYPE html>\n<html><head><title>Download</title></head><body>\n<h1>Drenova</h1>\n" + element +
           "\n<p>Weitere Hinweise</p></body></html>\n";
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void interpret_data();
    void interpret();
    void newer_data();
    void newer();

    void checkOverHttp_data();
    void checkOverHttp();
    void silentServerEndsWithinTimeout();
    void runningCheckIsNotStartedAgain();
    void destroyingCancels();

private:
    // Runs one check against `url` and waits for its answer.
    TUpdateCheckResult check(const QString& url);

    // Rebuilt for each test; its collected log lines are searched for leaked passwords.
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestUpdateCheck::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
}

void TestUpdateCheck::cleanup()
{
    fEnv.reset();
}

void TestUpdateCheck::interpret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("date");

    // Valid rows show what the reader tolerates; every refused row must report version 0.0.0 and
    // an empty date.
    QTest::newRow("paragraph") << R"(<div id="drenovaversion"><p>11.0.72 vom 05.05.2026</p></div>)" << true
                               << "11.0.72" << "05.05.2026";
    // The word "vom" needs no blanks around it.
    QTest::newRow("no blanks") << R"(<div id="drenovaversion"><p>11.0.72vom05.05.2026</p></div>)" << true
                               << "11.0.72" << "05.05.2026";
    QTest::newRow("blanks and line breaks")
        << "<div id=\"drenovaversion\">\n  <p>\t11.0.72  vom  05.05.2026 </p>\n</div>" << true << "11.0.72"
        << "05.05.2026";
    QTest::newRow("without paragraph") << R"(<div id="drenovaversion">12.3.4 vom 01.01.2027</div>)" << true
                                       << "12.3.4" << "01.01.2027";
    // Each part is read as an integer, so "00" becomes 0 and "072" becomes 72.
    QTest::newRow("leading zeros dropped") << R"(<div id="drenovaversion"><p>11.00.072 vom 05.05.2026</p></div>)"
                                           << true << "11.0.72" << "05.05.2026";
    // Only the first marker is read; the second one, offering 99.0.0, is ignored.
    QTest::newRow("first marker counts")
        << R"(<div id="drenovaversion"><p>11.0.72 vom 05.05.2026</p></div><div id="drenovaversion"><p>99.0.0 vom x</p></div>)"
        << true << "11.0.72" << "05.05.2026";
    QTest::newRow("no marker") << R"(<div id="version"><p>11.0.72 vom 05.05.2026</p></div>)" << false << "0.0.0"
                               << "";
    // The marker id is matched with case.
    QTest::newRow("marker in other case") << R"(<div id="DrenovaVersion"><p>11.0.72 vom 05.05.2026</p></div>)"
                                          << false << "0.0.0" << "";
    QTest::newRow("no vom") << R"(<div id="drenovaversion"><p>11.0.72 am 05.05.2026</p></div>)" << false
                            << "0.0.0" << "";
    // The span's long attribute pushes "vom" past the 50 characters the reader looks through, so
    // the version is refused.
    QTest::newRow("vom beyond 50 characters")
        << R"(<div id="drenovaversion"><p>11.0.72<span class="abcdefghijklmnopqrstuvwxyz0123456789">x</span> vom 05.05.2026</p></div>)"
        << false << "0.0.0" << "";
    // Exactly three numbers are required: two or four are both refused.
    QTest::newRow("two numbers") << R"(<div id="drenovaversion"><p>12.1 vom 05.05.2026</p></div>)" << false
                                 << "0.0.0" << "";
    QTest::newRow("four numbers") << R"(<div id="drenovaversion"><p>11.0.72.1 vom 05.05.2026</p></div>)" << false
                                  << "0.0.0" << "";
    QTest::newRow("letter in a number") << R"(<div id="drenovaversion"><p>11.0.7b vom 05.05.2026</p></div>)"
                                        << false << "0.0.0" << "";
    QTest::newRow("empty number") << R"(<div id="drenovaversion"><p>11..72 vom 05.05.2026</p></div>)" << false
                                  << "0.0.0" << "";
    // A part too large to hold is refused.
    QTest::newRow("huge number") << R"(<div id="drenovaversion"><p>99999999999.0.1 vom 05.05.2026</p></div>)"
                                 << false << "0.0.0" << "";
    // A marker with nothing after it and an empty page must both be refused without reading past
    // the end.
    QTest::newRow("marker at the very end") << "<div id=\"drenovaversion" << false << "0.0.0" << "";
    QTest::newRow("empty page") << "" << false << "0.0.0" << "";
}

void TestUpdateCheck::interpret()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, version);
    QFETCH(QString, date);
    // The marker id is passed in from csUpdateID.
    const TOnlineVersion v = InterpretSC(text, QString::fromLatin1(csUpdateID));
    QCOMPARE(v.bValid, valid);
    QCOMPARE(v.Text(), version);
    QCOMPARE(v.sDate, date);
}

void TestUpdateCheck::newer_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("newer");
    // The running version is 11.0.71.
    QTest::newRow("next release") << "11.0.72" << true;
    QTest::newRow("same") << "11.0.71" << false;
    QTest::newRow("older release") << "11.0.70" << false;
    // Parts are compared in order, main part first, so 11.1.0 is newer than 11.0.71 although its
    // last part is lower.
    QTest::newRow("next sub, lower release") << "11.1.0" << true;
    QTest::newRow("next main") << "12.0.0" << true;
    QTest::newRow("older main, higher rest") << "10.99.99" << false;
    // As numbers, 100 is greater than 71, although the text "100" would sort before "71".
    QTest::newRow("release compared as number") << "11.0.100" << true;
    // An empty offer gives a page InterpretSC refuses, and an invalid version is never newer.
    QTest::newRow("not a version") << "" << false;
}

void TestUpdateCheck::newer()
{
    QFETCH(QString, offered);
    QFETCH(bool, newer);
    const TOnlineVersion v = InterpretSC(
        QStringLiteral("<div id=\"drenovaversion\"><p>%1 vom 01.06.2026</p></div>").arg(offered),
        QString::fromLatin1(csUpdateID));
    // The running version is passed as its three parts, 11, 0 and 71.
    QCOMPARE(IsNewerVersion(v, 11, 0, 71), newer);
}

TUpdateCheckResult TestUpdateCheck::check(const QString& url)
{
    TUpdateCheck checker;
    // The spy is attached before Start, so a Finished signal sent early cannot be missed.
    QSignalSpy done(&checker, &TUpdateCheck::Finished);
    // A refused Start or a wait that runs out gives a default result, which fails the callers'
    // comparisons.
    if (!checker.Start(url, QString::fromLatin1(csUpdateID), 11, 0, 71))
        return {};
    // QSignalSpy::wait runs the event loop for up to 20 seconds while the check works.
    if (!done.wait(20000))
        return {};
    return checker.LastResult();
}

void TestUpdateCheck::checkOverHttp_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("login"); // the address carries a user name and password

    // Short name for the mode used by every row that serves a page.
    const int served = TPageServer::pmPage;
    QTest::newRow("newer") << page(R"(<div id="drenovaversion"><p>11.0.72 vom 05.05.2026</p></div>)") << served
                           << int(usUpdate) << "11.0.72" << "" << false;
    QTest::newRow("same") << page(R"(<div id="drenovaversion"><p>11.0.71 vom 14.04.2026</p></div>)") << served
                          << int(usCurrent) << "11.0.71" << "" << false;
    QTest::newRow("older") << page(R"(<div id="drenovaversion"><p>10.9.99 vom 01.01.2025</p></div>)") << served
                           << int(usCurrent) << "10.9.99" << "" << false;
    // A page without the marker reports usNoInfo with version 0.0.0.
    QTest::newRow("missing marker") << page("<div id=\"download\"><p>11.0.72 vom 05.05.2026</p></div>") << served
                                    << int(usNoInfo) << "0.0.0" << "nennt keine verfügbare Version" << false;
    QTest::newRow("missing marker, address with password")
        << page("<div id=\"download\"></div>") << served << int(usNoInfo) << "0.0.0"
        << "nennt keine verfügbare Version" << true;
    // A word where a number belongs makes the version invalid, so the state is usNoInfo rather
    // than usFailed.
    QTest::newRow("malformed version") << page(R"(<div id="drenovaversion"><p>elf.0.72 vom 05.05.2026</p></div>)")
                                       << served << int(usNoInfo) << "0.0.0" << "nennt keine verfügbare Version"
                                       << false;
    // A marker right at the start of a page that goes on beyond 1 MB is not read at all.
    QTest::newRow("page over 1 MB")
        << (R"(<div id="drenovaversion"><p>99.0.0 vom 05.05.2026</p></div>)" + QByteArray(1100 * 1024, 'x'))
        << served << int(usFailed) << "0.0.0" << "größer als 1024 KB" << false;
    // The same size refusal with a password in the address, so the message naming the limit must
    // not repeat the address with its password.
    QTest::newRow("page over 1 MB, address with password")
        << QByteArray(1100 * 1024, 'x') << served << int(usFailed) << "0.0.0" << "größer als 1024 KB" << true;
    // In 404 mode the body is unused, and the check fails with the status code in its message.
    QTest::newRow("not found") << QByteArray() << int(TPageServer::pmNotFound) << int(usFailed) << "0.0.0"
                               << "meldet den Fehler 404" << false;
}

void TestUpdateCheck::checkOverHttp()
{
    QFETCH(QByteArray, body);
    QFETCH(int, mode);
    QFETCH(int, state);
    QFETCH(QString, offered);
    QFETCH(QString, message);
    QFETCH(bool, login);
    // Each row starts its own server in the row's mode and fails early if it did not come up.
    TPageServer server(body, TPageServer::TMode(mode));
    QVERIFY(server.Running());
    QString url = server.Url();
    // Puts a user name and password in front of the host in the address.
    if (login)
        url.replace(QLatin1String("://"), QLatin1String("://werk:geheim@"));
    const TUpdateCheckResult result = check(url);
    QCOMPARE(int(result.iState), state);
    QCOMPARE(result.online.Text(), offered);
    // Matched as a substring; rows with an empty expected message accept any text.
    QVERIFY2(result.sMessage.contains(message), qPrintable(result.sMessage));
    // Exactly one request reached the server, so the check does not retry.
    QCOMPARE(server.Requests(), 1);
    // A password in the address is neither shown nor logged.
    const QString log = fEnv->LogLines().join(QLatin1Char('\n'));
    QVERIFY2(!result.sMessage.contains(QLatin1String("geheim")), qPrintable(result.sMessage));
    QVERIFY2(!log.contains(QLatin1String("geheim")), qPrintable(log));
}

void TestUpdateCheck::silentServerEndsWithinTimeout()
{
    // The server takes the request and never answers; the check gives up after its total
    // timeout while the event loop keeps running (the timer ticks all along).
    TPageServer server(QByteArray(), TPageServer::pmSilent);
    QVERIFY(server.Running());
    int ticks = 0;
    QTimer ticker;
    // Counts every 100 ms tick the event loop delivers while the check waits.
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(100);
    QElapsedTimer clock;
    clock.start();
    const TUpdateCheckResult result = check(server.Url());
    QCOMPARE(int(result.iState), int(usFailed));
    QVERIFY2(result.sMessage.contains(QStringLiteral("Zeitüberschreitung")), qPrintable(result.sMessage));
    // Up to one second of slack below the total timeout is allowed.
    QVERIFY(clock.elapsed() >= ciUpdateTotalTimeoutMs - 1000);
    // At least 100 ticks means the loop delivered timer events for about ten seconds, so the check
    // never blocked it.
    QVERIFY2(ticks >= 100, qPrintable(QString::number(ticks)));

    // A refused connection is answered at once, with its own message.
    const TUpdateCheckResult refused =
        check(QStringLiteral("http://127.0.0.1:%1/Download.html").arg(TPageServer::ClosedPort()));
    QCOMPARE(int(refused.iState), int(usFailed));
    QVERIFY2(refused.sMessage.contains(QStringLiteral("Keine Verbindung")), qPrintable(refused.sMessage));

    // Only web addresses are fetched.
    const TUpdateCheckResult file = check(QStringLiteral("file:///etc/passwd"));
    // A file address is refused before any fetch.
    QCOMPARE(int(file.iState), int(usFailed));
    QVERIFY2(file.sMessage.contains(QStringLiteral("keine gültige http")), qPrintable(file.sMessage));
}

void TestUpdateCheck::runningCheckIsNotStartedAgain()
{
    TPageServer server(page(R"(<div id="drenovaversion"><p>11.0.72 vom 05.05.2026</p></div>)"));
    QVERIFY(server.Running());
    TUpdateCheck checker;
    QSignalSpy done(&checker, &TUpdateCheck::Finished);
    QVERIFY(checker.Start(server.Url(), QString::fromLatin1(csUpdateID), 11, 0, 71));
    QVERIFY(checker.Running());
    // A second Start while one is running returns false and sends no request, as the count of 1
    // below shows.
    QVERIFY(!checker.Start(server.Url(), QString::fromLatin1(csUpdateID), 11, 0, 71));
    QVERIFY(done.wait(20000));
    QVERIFY(!checker.Running());
    QCOMPARE(server.Requests(), 1);
    // Once answered, the next check runs.
    QVERIFY(checker.Start(server.Url(), QString::fromLatin1(csUpdateID), 11, 0, 71));
    QVERIFY(done.wait(20000));
    // The spy has seen both Finished signals, one for each completed check.
    QCOMPARE(done.count(), 2);
    QCOMPARE(server.Requests(), 2);
}

void TestUpdateCheck::destroyingCancels()
{
    // The program ends while the server hangs: the check is cancelled, not waited out.
    TPageServer server(QByteArray(), TPageServer::pmSilent);
    QVERIFY(server.Running());
    QElapsedTimer clock;
    clock.start();
    {
        TUpdateCheck checker;
        QVERIFY(checker.Start(server.Url(), QString::fromLatin1(csUpdateID), 11, 0, 71));
        // Waits until the request has really reached the server, so the checker is destroyed while
        // its request is still pending.
        QTRY_COMPARE(server.Requests(), 1);
    }
    // The block ends long before the total timeout, so destroying the checker cancels the request
    // instead of waiting it out.
    QVERIFY(clock.elapsed() < ciUpdateTotalTimeoutMs);
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"

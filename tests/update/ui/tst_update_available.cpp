/*
 * Drives the update-check window against a local page server. Each check hands the window the
 * installed version 11.0.71 and a marker id, waits until Checking() turns false, then compares the
 * labels, the CheckFinished signal, and the messages and log lines captured by the test
 * environment. A user's check shows the window and reports failures as a message; the timer's
 * check stays hidden and only logs. Further cases open the log panel by double click, route the
 * web-site button through a replaceable opener, and follow the whole program's menu as it reacts
 * to a check. initTestCase points HOME at a temporary folder before init creates any test
 * environment.
 */
#include "common/test_env.h"
#include "editor/main_window.h"
#include "editor/program.h"
#include "frame/environment.h"
#include "settings/ui/settings_window.h"
#include "support/ui/log_view.h"
#include "update/page_server.h"
#include "update/ui/update_available.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <QAction>
#include <QTemporaryDir>

#include <memory>

namespace {

// The marker holds a version one build above the installed 11.0.71 that every check passes in, so
// the check reports a newer offer.
const QByteArray csNewer = R"(<html><body><div id="drenovaversion"><p>11.0.72 vom 05.05.2026</p></div></body></html>)";
// Same version as the one every check passes in, so the offer is not newer.
const QByteArray csSame = R"(<html><body><div id="drenovaversion"><p>11.0.71 vom 14.04.2026</p></div></body></html>)";

} // namespace

class TestUpdateAvailable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void userCheck_data();
    void userCheck();
    void timerCheckIsSilent();
    void logPanelShowsThePage();
    void zurWebSite_data();
    void zurWebSite();
    void programFollowsTheCheck();

private:
    // The window after a check of `url`, as the user's check (shown) or the timer's.
    void check(TfrmUpdateHTTP& w, const QString& url, bool user);

    // Lives for the whole run, because HOME keeps pointing at it after initTestCase.
    QTemporaryDir fHome;
    // Recreated in init and destroyed in cleanup, so each test reads messages and log lines from a
    // fresh environment.
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestUpdateAvailable::initTestCase()
{
    // The program's settings create their default folders below the documents folder.
    QVERIFY(fHome.isValid());
    // Set before any TTestEnvironment exists, so the default folders are created inside the
    // temporary directory.
    qputenv("HOME", fHome.path().toUtf8());
    // Removed so the documents folder is derived from HOME rather than taken from this variable.
    qunsetenv("XDG_DOCUMENTS_DIR");
}

void TestUpdateAvailable::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
}

void TestUpdateAvailable::cleanup()
{
    fEnv.reset();
}

void TestUpdateAvailable::check(TfrmUpdateHTTP& w, const QString& url, bool user)
{
    QSignalSpy done(&w, &TfrmUpdateHTTP::CheckFinished);
    // Both paths pass the installed version 11.0.71 and its date; the timer's path goes through
    // CheckHMTLUpdate, whose result must be true.
    if (user)
        w.ShowHTTPUpdate(QStringLiteral("DRENOVA"), url, QStringLiteral("drenovaversion"), 11, 0, 71,
                         QStringLiteral("14.04.2026"));
    else
        QVERIFY(w.CheckHMTLUpdate(QStringLiteral("DRENOVA"), url, QStringLiteral("drenovaversion"), 11, 0, 71,
                                  QStringLiteral("14.04.2026")));
    // The read is still running right after the call, so results arrive only through the event
    // loop.
    QVERIFY(w.Checking());
    // The event loop runs while the page is read: the window answers meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!w.Checking(), 20000);
}

void TestUpdateAvailable::userCheck_data()
{
    // Each row gives the page body, how the server answers, the expected online version and date
    // labels, the CheckFinished arguments, a fragment of the status text, and the start of the
    // single expected message, or empty for none.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QList<QVariant>>("finished"); // (update, offered) or nothing
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("newer") << csNewer << int(TPageServer::pmPage) << "11.0.72" << "05.05.2026"
                           << QList<QVariant>{true, QStringLiteral("11.0.72 vom 05.05.2026")}
                           << "Eine neuere Version ist verfügbar." << "";
    QTest::newRow("same") << csSame << int(TPageServer::pmPage) << "11.0.71" << "14.04.2026"
                          << QList<QVariant>{false, QStringLiteral("11.0.71 vom 14.04.2026")}
                          << "Sie verwenden die aktuelle Version." << "";
    // Without the marker id, the online version stays 0.0.0 with an empty date, CheckFinished is
    // not emitted, and exactly one failure message appears.
    QTest::newRow("no marker") << QByteArray("<html>Wartungsarbeiten</html>") << int(TPageServer::pmPage) << "0.0.0"
                               << "" << QList<QVariant>{} << "nennt keine verfügbare Version"
                               << "Die Prüfung auf Updates ist fehlgeschlagen:";
    // The server answers 404 with an empty body; only the status text differs from the
    // missing-marker row.
    QTest::newRow("not found") << QByteArray() << int(TPageServer::pmNotFound) << "0.0.0" << ""
                               << QList<QVariant>{} << "meldet den Fehler 404"
                               << "Die Prüfung auf Updates ist fehlgeschlagen:";
}

void TestUpdateAvailable::userCheck()
{
    QFETCH(QByteArray, page);
    QFETCH(int, mode);
    QFETCH(QString, offered);
    QFETCH(QString, date);
    QFETCH(QList<QVariant>, finished);
    QFETCH(QString, status);
    QFETCH(QString, message);

    // The mode was stored as int in the row and is cast back to the server's enum here.
    TPageServer server(page, TPageServer::TMode(mode));
    QVERIFY(server.Running());
    TfrmUpdateHTTP w;
    // Created before check() so that it records the signal emitted during that check.
    QSignalSpy done(&w, &TfrmUpdateHTTP::CheckFinished);
    check(w, server.Url(), true);
    QVERIFY(w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Update DRENOVA"));
    QCOMPARE(w.lblVersion->text(), QStringLiteral("11.0.71"));
    QCOMPARE(w.lblVersionDate->text(), QStringLiteral("14.04.2026"));
    QCOMPARE(w.lblOnlineVersion->text(), offered);
    QCOMPARE(w.lblOnlineVersionDate->text(), date);
    QVERIFY2(w.lblStatus->text().contains(status), qPrintable(w.lblStatus->text()));
    // CheckFinished fires once with (is newer, offered text) when a version was read, and not at
    // all when the check failed.
    QCOMPARE(done.count(), finished.isEmpty() ? 0 : 1);
    if (!finished.isEmpty())
        QCOMPARE(done.first(), finished);
    const QStringList texts = fEnv->MessageTexts();
    // A failed user check shows exactly one message, while a successful one shows none.
    if (message.isEmpty()) {
        QVERIFY2(texts.isEmpty(), qPrintable(texts.join(QLatin1Char('|'))));
    } else {
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(message), qPrintable(texts.first()));
    }

    // "Prüfen" asks again.
    QTest::mouseClick(w.btnPruefen, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.Checking(), 20000);
    // One request comes from the first check and one from the button, so the button really reads
    // the page again.
    QCOMPARE(server.Requests(), 2);
}

void TestUpdateAvailable::timerCheckIsSilent()
{
    // A refused connection: the timer's check only logs; the user's own check says why.
    TfrmUpdateHTTP w;
    // ClosedPort gives a port where no server listens, so the connection is refused.
    const QString url = QStringLiteral("http://127.0.0.1:%1/Download.html").arg(TPageServer::ClosedPort());
    check(w, url, false);
    // The timer's check keeps the window hidden and shows no message, leaving only a failed result
    // and a log line.
    QVERIFY(!w.isVisible());
    QVERIFY(fEnv->MessageTexts().isEmpty());
    QCOMPARE(w.LastResult().iState, usFailed);
    QVERIFY(fEnv->LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("Keine Verbindung zum Server 127.0.0.1")));

    // The same refused address, checked as the user, yields one message carrying the connection
    // text.
    check(w, url, true);
    QCOMPARE(fEnv->MessageTexts().size(), 1);
    QVERIFY2(fEnv->MessageTexts().first().contains(QStringLiteral("Keine Verbindung zum Server 127.0.0.1")),
             qPrintable(fEnv->MessageTexts().first()));

    // A newer offer after a failure replaces the empty answer.
    TPageServer server(csNewer);
    QVERIFY(server.Running());
    // Started after the failed checks, so its count covers only this successful one.
    QSignalSpy done(&w, &TfrmUpdateHTTP::CheckFinished);
    check(w, server.Url(), false);
    QCOMPARE(done.count(), 1);
    // Text() gives the version alone, and sDate holds the date split off the marker's text.
    QCOMPARE(w.LastResult().online.Text(), QStringLiteral("11.0.72"));
    QCOMPARE(w.LastResult().online.sDate, QStringLiteral("05.05.2026"));
}

void TestUpdateAvailable::logPanelShowsThePage()
{
    TPageServer server(csNewer);
    QVERIFY(server.Running());
    TfrmUpdateHTTP w;
    check(w, server.Url(), true);
    // After a check, the log panel starts folded.
    QVERIFY(!w.pnlLog->isVisible());
    const int height = w.height();
    // Double-clicking the label unfolds the panel and grows the window; the panel shows the page
    // body exactly as it was read.
    QTest::mouseDClick(w.lblVerfuegbar, Qt::LeftButton);
    QVERIFY(w.pnlLog->isVisible());
    QVERIFY(w.height() > height);
    QCOMPARE(w.memoLog->toPlainText(), QString::fromUtf8(csNewer));
    // The next check folds the panel away again.
    QVERIFY(w.CheckHMTLUpdate(QStringLiteral("DRENOVA"), server.Url(), QStringLiteral("drenovaversion"), 11, 0, 71,
                              QStringLiteral("14.04.2026")));
    // Checked right after the call returns, while the read is still running, so the panel folds
    // when a check starts.
    QVERIFY(!w.pnlLog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!w.Checking(), 20000);
}

void TestUpdateAvailable::zurWebSite_data()
{
    // url is written to sURL, opens is what the injected opener returns, opened lists the
    // addresses the opener received, and texts lists the expected messages.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("texts");

    const QString refused = QStringLiteral("Die Verbindung zu \"%1\" konnte nicht geöffnet werden!\n"
                                           "Wahrscheinlich haben Sie keine Verbindung zum Internet.");
    const QString page = QStringLiteral("https://www.drenova.de/Download.html");
    QTest::newRow("opened") << page << true << QStringList{page} << QStringList{};
    // When the opener reports failure, the window shows the connection message naming the address.
    QTest::newRow("refused") << page << false << QStringList{page} << QStringList{refused.arg(page)};
    // The setting could name a program or a file: only web addresses go to the desktop.
    QTest::newRow("not a web address") << QStringLiteral("file:///usr/bin/xterm") << true << QStringList{}
                                       << QStringList{refused.arg(QStringLiteral("file:///usr/bin/xterm"))};
}

void TestUpdateAvailable::zurWebSite()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, texts);
    TfrmUpdateHTTP w;
    QStringList asked;
    // Replaces the desktop opener, so the test records each requested address and chooses the
    // result itself.
    w.SetUrlOpener([&](const QUrl& u) {
        asked << u.toString();
        return opens;
    });
    // Set directly, without a check, so the button uses this address as it stands.
    w.sURL = url;
    QTest::mouseClick(w.btnWebSite, Qt::LeftButton);
    QCOMPARE(asked, opened);
    QCOMPARE(fEnv->MessageTexts(), texts);
}

void TestUpdateAvailable::programFollowsTheCheck()
{
    // The program as the editor builds it: the timer's check shows "Update" with the offered
    // version when it is newer and hides it when it is not; "Update", "Jetzt prüfen" and
    // "Zeige Logfile" open their windows.
    TProgram program;
    TfrmMain& m = program.Main();
    {
        TPageServer newer(csNewer);
        QVERIFY(newer.Running());
        // Redirects the page that UpdateCheckNow reads, so the main window checks against the
        // local server.
        SetUpdatePageURL(newer.Url());
        m.UpdateCheckNow();
        // The menu action appears once the check finds a newer version, and its tooltip quotes the
        // marker's full text.
        QTRY_VERIFY_WITH_TIMEOUT(m.menuUpdate->isVisible(), 20000);
        QCOMPARE(m.menuUpdate->toolTip(), QStringLiteral("Programmupdate \"11.0.72 vom 05.05.2026\" verfügbar"));
        // The timer's check does not bring up the update window.
        QVERIFY(!program.UpdateWindow().isVisible());
    }
    {
        TPageServer same(csSame);
        QVERIFY(same.Running());
        SetUpdatePageURL(same.Url());
        m.UpdateCheckNow();
        QTRY_VERIFY_WITH_TIMEOUT(!m.menuUpdate->isVisible(), 20000);
        // Waits for the window's own check to end before the menu starts another one.
        QTRY_VERIFY_WITH_TIMEOUT(!program.UpdateWindow().Checking(), 20000);

        // Triggering the menu shows the update window and runs a user check against the same page.
        m.menuUpdate->trigger();
        QVERIFY(program.UpdateWindow().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!program.UpdateWindow().Checking(), 20000);
        QCOMPARE(program.UpdateWindow().lblOnlineVersion->text(), QStringLiteral("11.0.71"));
        program.UpdateWindow().hide();
        // The settings window's request signal also shows the update window and starts a check.
        Q_EMIT frmPara->UpdateCheckRequested();
        QVERIFY(program.UpdateWindow().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!program.UpdateWindow().Checking(), 20000);
    }
    // No check produced a message, because every page was read successfully.
    QVERIFY(fEnv->MessageTexts().isEmpty());

    // Opening the log viewer sets ProtMemoRun, so the flag is checked and cleared again before the
    // test ends.
    m.menuZeigeLogfile->trigger();
    QVERIFY(program.LogViewer().isVisible());
    QVERIFY(ProtMemoRun);
    ProtMemoRun = false;
}

QTEST_MAIN(TestUpdateAvailable)
#include "tst_update_available.moc"

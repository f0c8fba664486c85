/*
 * Exercises the updater window against a prepared install. init writes an old program file, an ini
 * file with the program path, version and update folder, and three zip packages built by BuildZip,
 * of which 12.0.1 is the newest. Each test creates the window with the given parameters and shows
 * it; the window picks the newest package, and its Update button unpacks that package over the
 * program folder. FolderPicture snapshots the install folder, so refused or failed installs can be
 * shown to leave every byte and permission bit unchanged. startProblems covers startup faults that
 * keep Update hidden and report a message that is also logged.
 */
#include "common/test_env.h"
#include "frame/ini_file.h"
#include "frame/ui/vela_gauge.h"
#include "update/running_lock.h"
#include "update/ui/update_window.h"
#include "update/zip_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The newest package: the program file with mode 493 (octal 0755), and a document whose name and
// text are non-ASCII, to check UTF-8 in both names and content.
const QByteArray csPackage = R"([
  {"name": "Drenova", "data": "program 12.0.1", "mode": 493},
  {"name": "Doc/Übersicht.txt", "data": "Grüße"}
])";

} // namespace

class TestUpdateWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void offersNewestAndInstalls();
    void nothingNewer();
    void refusedWhileDrenovaRuns();
    void damagedPackageReported();
    void startProblems_data();
    void startProblems();

private:
    // Every path lies below the test environment's folders, so each test works in a tree that init
    // builds afresh.
    QString ini() const { return fEnv->ConfigDir() + QStringLiteral("/Drenova/Drenova.ini"); }
    QString updateDir() const { return fEnv->ConfigDir() + QStringLiteral("/Drenova/Update"); }
    QString prog() const { return fEnv->Root() + QStringLiteral("/inst/prog"); }
    // What the main program writes into its ini file when it ends.
    void writeIni(const QString& updatePath);
    // Showing the window matters, because isVisible() on its buttons is false while the window
    // itself is hidden.
    std::unique_ptr<Updater::TfrmMain> shown(const QStringList& parameters);

    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestUpdateWindow::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    QVERIFY(QDir().mkpath(prog()));
    QVERIFY(QDir().mkpath(updateDir()));
    // The installed program file holds the old version text, so a successful install shows up as
    // changed content.
    QVERIFY(WriteAll(prog() + QStringLiteral("/Drenova"), "program 11.0.71"));
    writeIni(updateDir() + QLatin1Char('/'));
    // Decoys on both sides of the installed version: 11.0.70 is older and 11.0.72 is newer, so
    // choosing 12.0.1 shows that the window takes the highest newer package.
    for (const QString& name : {QStringLiteral("Drenova_11_0_70.zip"), QStringLiteral("Drenova_11_0_72.zip")})
        QCOMPARE(BuildZip(updateDir() + QLatin1Char('/') + name, R"([{"name": "x", "data": "old"}])"),
                 QString());
    // BuildZip returns an empty string on success, so a failed build reports Python's error text
    // in the comparison.
    QCOMPARE(BuildZip(updateDir() + QStringLiteral("/Drenova_12_0_1.zip"), csPackage), QString());
}

void TestUpdateWindow::cleanup()
{
    fEnv.reset();
}

void TestUpdateWindow::writeIni(const QString& updatePath)
{
    TVelaIniFile file(ini());
    file.WriteString(QStringLiteral("Update"), QStringLiteral("UpdatePath"), updatePath);
    file.WriteString(QStringLiteral("System"), QStringLiteral("ProgPath"), prog() + QLatin1Char('/'));
    // ProgVersion uses two-digit fields, matching the label format the window shows, and
    // ProgVersionSum holds the same version as a single number.
    file.WriteString(QStringLiteral("System"), QStringLiteral("ProgVersion"), QStringLiteral("11.00.71"));
    file.WriteInteger(QStringLiteral("System"), QStringLiteral("ProgVersionSum"), 1100071);
}

std::unique_ptr<Updater::TfrmMain> TestUpdateWindow::shown(const QStringList& parameters)
{
    auto window = std::make_unique<Updater::TfrmMain>(parameters);
    window->show();
    return window;
}

void TestUpdateWindow::offersNewestAndInstalls()
{
    auto w = shown({ini()});
    QVERIFY(w->btnUpdate->isVisible());
    QVERIFY(!w->btnFertig->isVisible());
    QCOMPARE(w->lblAktVersion->text(), QStringLiteral("11.00.71"));
    // The package name 12_0_1 is shown in the two-digit form 12.00.01.
    QCOMPARE(w->lblNeuVersion->text(), QStringLiteral("12.00.01"));
    QCOMPARE(w->lblIniFile->text(), ini());
    QCOMPARE(w->sUpdateFile, QStringLiteral("Drenova_12_0_1.zip"));
    QVERIFY(w->pnlVersion->text().endsWith(QStringLiteral("VUpdate · V1.00.06")));
    QVERIFY(fEnv->MessageTexts().isEmpty());

    // Installing overwrites the program file and adds the document folder from the package, then
    // swaps Update for Fertig and raises the shown version.
    QTest::mouseClick(w->btnUpdate, Qt::LeftButton);
    QCOMPARE(fEnv->MessageTexts(), QStringList{QStringLiteral("Update abgeschlossen")});
    QCOMPARE(ReadAll(prog() + QStringLiteral("/Drenova")), QByteArray("program 12.0.1"));
    QCOMPARE(ReadAll(prog() + QStringLiteral("/Doc/Übersicht.txt")), QStringLiteral("Grüße").toUtf8());
    QVERIFY(!w->btnUpdate->isVisible());
    QVERIFY(w->btnFertig->isVisible());
    QCOMPARE(w->lblAktVersion->text(), QStringLiteral("12.00.01"));

    const QStringList log = fEnv->LogLines();
    // The log records exactly one unzip of a package and one finished install.
    QVERIFY(log.filter(QStringLiteral("UnZip: Zip-Datei ")).size() == 1);
    QVERIFY(log.filter(QStringLiteral("Update: Finished")).size() == 1);

    QTest::mouseClick(w->btnFertig, Qt::LeftButton);
    QVERIFY(!w->isVisible());
}

void TestUpdateWindow::nothingNewer()
{
    // With only the older 11.0.70 package left, no package is newer than the installed version, so
    // Update stays hidden.
    QVERIFY(QFile::remove(updateDir() + QStringLiteral("/Drenova_12_0_1.zip")));
    QVERIFY(QFile::remove(updateDir() + QStringLiteral("/Drenova_11_0_72.zip")));
    auto w = shown({ini()});
    QVERIFY(!w->btnUpdate->isVisible());
    QCOMPARE(w->lblNeuVersion->text(), QStringLiteral("keine"));
}

void TestUpdateWindow::refusedWhileDrenovaRuns()
{
    // Snapshot taken before the window opens and compared after the refused click, to show that
    // nothing under inst changed.
    const QMap<QString, QByteArray> before = FolderPicture(fEnv->Root() + QStringLiteral("/inst"));
    auto w = shown({ini()});
    {
        // The lock, held on the ini file's path, marks the main program as running, so the install
        // is refused with a message.
        TDrenovaRunningLock running(ini());
        QVERIFY(running.IsHeld());
        QTest::mouseClick(w->btnUpdate, Qt::LeftButton);
        QCOMPARE(fEnv->MessageTexts().size(), 1);
        QVERIFY2(fEnv->MessageTexts().at(0).contains(QStringLiteral("Drenova läuft noch")),
                 qPrintable(fEnv->MessageTexts().at(0)));
        QCOMPARE(FolderPicture(fEnv->Root() + QStringLiteral("/inst")), before);
        // Once Drenova has ended, the same button installs.
        QVERIFY(w->btnUpdate->isVisible());
    }
    QTest::mouseClick(w->btnUpdate, Qt::LeftButton);
    // last() is used because the earlier refusal message is still in the list.
    QCOMPARE(fEnv->MessageTexts().last(), QStringLiteral("Update abgeschlossen"));
    QCOMPARE(ReadAll(prog() + QStringLiteral("/Drenova")), QByteArray("program 12.0.1"));
}

void TestUpdateWindow::damagedPackageReported()
{
    // Replaces the good package with one whose second entry's name leads two folders up; the
    // install folder must stay unchanged, including the harmless first entry.
    QCOMPARE(BuildZip(updateDir() + QStringLiteral("/Drenova_12_0_1.zip"),
                      R"([{"name": "Drenova", "data": "x"}, {"name": "../../evil", "data": "x"}])"),
             QString());
    const QMap<QString, QByteArray> before = FolderPicture(fEnv->Root() + QStringLiteral("/inst"));
    auto w = shown({ini()});
    QTest::mouseClick(w->btnUpdate, Qt::LeftButton);
    QCOMPARE(fEnv->Messages().Messages().size(), 1);
    const auto& m = fEnv->Messages().Messages().at(0);
    // The message is an error, and its text names both the package and the rejected entry in
    // German quotation marks.
    QCOMPARE(m.typ, mtFehler);
    QVERIFY2(m.sText.contains(QStringLiteral("Drenova_12_0_1.zip wurde nicht installiert")),
             qPrintable(m.sText));
    QVERIFY(m.sText.contains(QStringLiteral("„../../evil“")));
    QCOMPARE(FolderPicture(fEnv->Root() + QStringLiteral("/inst")), before);
    // Fertig is offered although nothing was installed, and the shown version stays at 11.00.71.
    QVERIFY(w->btnFertig->isVisible());
    QCOMPARE(w->lblAktVersion->text(), QStringLiteral("11.00.71"));
    // Shown and logged.
    QVERIFY(!fEnv->LogLines().filter(QStringLiteral("wurde nicht installiert")).isEmpty());
}

void TestUpdateWindow::startProblems_data()
{
    // kind selects how the start is broken; message is the expected text, where %1 stands for the
    // ini path that was passed.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("no ini path") << "none"
                                 << "Die Inidatei muss mit als Programmparameter übergeben werden";
    QTest::newRow("ini file missing") << "missing"
                                      << "Die Inidatei %1 wurde nicht gefunden";
    QTest::newRow("no update path") << "noupdate"
                                    << "Der Updatepfad ist nicht definiert";
    QTest::newRow("no program path") << "noprogpath"
                                     << "Der Programmpfad ist in der Inidatei %1 nicht eingetragen";
}

void TestUpdateWindow::startProblems()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // none passes no parameter, missing passes a path in a folder that does not exist, noupdate
    // rewrites the ini with an empty update path, and noprogpath deletes the program path key.
    QStringList parameters{ini()};
    if (kind == QLatin1String("none"))
        parameters.clear();
    const QString missing = fEnv->Root() + QStringLiteral("/nirgends/Drenova.ini");
    if (kind == QLatin1String("missing"))
        parameters = QStringList{missing};
    if (kind == QLatin1String("noupdate"))
        writeIni(QString());
    if (kind == QLatin1String("noprogpath"))
        TVelaIniFile(ini()).DeleteKey(QStringLiteral("System"), QStringLiteral("ProgPath"));
    auto w = shown(parameters);
    const QString expected =
        message.contains(QLatin1String("%1")) ? message.arg(parameters.value(0)) : message;
    QVERIFY2(fEnv->MessageTexts().contains(expected),
             qPrintable(fEnv->MessageTexts().join(QLatin1Char('|'))));
    QVERIFY(!w->btnUpdate->isVisible());
    // The log is searched only for the text before %1, so the path does not have to match there.
    QVERIFY(!fEnv->LogLines().filter(message.section(QLatin1Char('%'), 0, 0)).isEmpty());
}

QTEST_MAIN(TestUpdateWindow)
#include "tst_update_window.moc"

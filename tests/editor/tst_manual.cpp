// The user manual as the build renders it into the program's DOC folder, checked with poppler's
// tools against the real main window's menu, and the menu entry "Arbeitshilfe Abwasser".
#include <QtTest>

#include "common/test_env.h"
#include "editor/main_fixture.h"
#include "editor/main_window.h"
#include "frame/messages.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString manualPdf()
{
    return QStringLiteral(DRENOVA_BIN_DIR "/DOC/Drenova-Handbuch.pdf");
}

QString manualSource()
{
    return QDir(QStringLiteral(DRENOVA_TEST_DATA)).filePath(QStringLiteral("../../doc/Drenova-Handbuch.md"));
}

// The text of the manual with every run of white space as one blank, so words broken across
// lines or table cells still match, and typographic ligatures ("ﬁ" in "Grafik", "ﬀ" in "öffnen")
// as letters.
QString manualText(QString* error)
{
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                                manualPdf(), QStringLiteral("-")},
                                 error);
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

// Every command of the menu bar and its menus by its on-screen name, "&" taken out.
void collectMenu(const QList<QAction*>& actions, const QString& path, QStringList& names, QStringList& paths)
{
    for (QAction* action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        QString name = action->text();
        name.remove(QLatin1Char('&'));
        const QString here = path.isEmpty() ? name : path + QStringLiteral(" → ") + name;
        names << name;
        paths << here;
        if (action->menu())
            collectMenu(action->menu()->actions(), here, names, paths);
    }
}

} // namespace

class TestManual : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void documentInfo();
    void chapters_data();
    void chapters();
    void everyMenuCommand();
    void imagesAppear();
    void rendererRefusesMissingImage();
    void arbeitshilfe_data();
    void arbeitshilfe();

private:
    // The manual's text (see manualText), converted once for all tests, and why it could not be.
    QString fText;
    QString fTextError;
};

void TestManual::initTestCase()
{
    QVERIFY2(QFileInfo::exists(manualPdf()),
             qPrintable(QStringLiteral("%1 fehlt: der Build erzeugt es (Ziel drenova_manual)").arg(manualPdf())));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext ist nicht installiert (poppler-utils)");
    fText = manualText(&fTextError);
}

void TestManual::documentInfo()
{
    QString error;
    const QString info = RunTool(QStringLiteral("pdfinfo"), {manualPdf()}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Drenova-Handbuch"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595[.\\d]* x 84[12][.\\d]* pts \\(A4\\)"))),
             qPrintable(info));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY(pages.hasMatch());
    const int count = pages.captured(1).toInt();
    // One page per chapter at least; the footer counts them.
    QVERIFY2(count >= 15, qPrintable(info));
    QVERIFY2(fTextError.isEmpty(), qPrintable(fTextError));
    const QString& text = fText;
    QVERIFY(text.contains(QStringLiteral("Seite 1 von %1").arg(count)));
    QVERIFY(text.contains(QStringLiteral("Seite %1 von %1").arg(count)));
    // The contents name the chapters' pages: the first chapter follows the title page, the
    // one-page menu overview closes the manual.
    QVERIFY(text.contains(QStringLiteral("Einrichtung und Programmstart ... Seite 2")));
    QVERIFY2(text.contains(QStringLiteral("Übersicht der Menübefehle ... Seite %1").arg(count)), qPrintable(text.left(1500)));
}

void TestManual::chapters_data()
{
    QTest::addColumn<QString>("heading");
    const char* const chapters[] = {"Einrichtung und Programmstart",
                                    "Projekte",
                                    "Objektbaum und Objekt-Editor",
                                    "Kopfdaten und Datenkollektive",
                                    "Geometrie und Koordinaten",
                                    "Importe: K-LK-ST, QGIS und Koordinatendateien",
                                    "Lageplan (Grafik)",
                                    "DXF-Export",
                                    "Speichern und Schemaprüfung",
                                    "Sicherungskopien",
                                    "Einstellungen",
                                    "Logdatei",
                                    "Update",
                                    "drenova-cli"};
    int number = 1;
    for (const char* chapter : chapters) {
        QTest::newRow(chapter) << QStringLiteral("%1. %2").arg(number).arg(QString::fromUtf8(chapter));
        ++number;
    }
}

void TestManual::chapters()
{
    QFETCH(QString, heading);
    QVERIFY2(fTextError.isEmpty(), qPrintable(fTextError));
    // Once in the table of contents and once as the chapter's heading.
    QVERIFY2(fText.count(heading) >= 2, qPrintable(heading));
}

void TestManual::everyMenuCommand()
{
    QVERIFY2(fTextError.isEmpty(), qPrintable(fTextError));

    TMainFixture f;
    QStringList names;
    QStringList paths;
    collectMenu(f.frm->menuBar()->actions(), QString(), names, paths);
    // The menu as the program builds it, so entries added later are asked for too.
    QVERIFY(names.size() >= 15);
    QStringList missing;
    // Compared as the text is: "…" in a name reads as "..." there.
    for (int i = 0; i < names.size(); ++i)
        if (!fText.contains(names.at(i).normalized(QString::NormalizationForm_KC).simplified()))
            missing << paths.at(i);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("Nicht im Handbuch: ") + missing.join(QStringLiteral(", "))));
}

void TestManual::imagesAppear()
{
    QFile source(manualSource());
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(manualSource()));
    const QString markdown = QString::fromUtf8(source.readAll());
    const int referenced = markdown.count(QRegularExpression(QStringLiteral("!\\[[^\\]]*\\]\\([^)]+\\.png\\)")));
    QVERIFY(referenced >= 2);
    QString error;
    const QString list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), manualPdf()}, &error);
    if (!error.isEmpty())
        QSKIP(qPrintable(error));
    // Two header lines, then one line per image (an image with transparency adds its mask).
    int images = 0;
    for (const QString& line : list.split(QLatin1Char('\n')).mid(2))
        if (line.contains(QStringLiteral(" image ")))
            ++images;
    QVERIFY2(images >= referenced, qPrintable(list));
}

void TestManual::rendererRefusesMissingImage()
{
    // A screenshot that is referenced but missing must stop the build, not leave a gap.
    const QString renderer = QStringLiteral(DRENOVA_BIN_DIR "/../tools/drenova-doc");
    QVERIFY2(QFileInfo::exists(renderer), qPrintable(renderer));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString md = dir.filePath(QStringLiteral("h.md"));
    const QString pdf = dir.filePath(QStringLiteral("out/h.pdf"));
    WriteAll(md, QByteArrayLiteral("# Titel\n\n![Bild](images/fehlt.png)\n"));
    QString error;
    int exitCode = -1;
    RunTool(renderer, {md, pdf}, &error, &exitCode);
    QCOMPARE(exitCode, 2);
    QVERIFY2(error.contains(QStringLiteral("images/fehlt.png")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(pdf));

    // Without the missing image it renders, and the output names its pages.
    WriteAll(md, QByteArrayLiteral("# Titel\n\nText\n\n# Zweites Kapitel\n\nmehr Text\n"));
    RunTool(renderer, {md, pdf}, &error, &exitCode);
    QCOMPARE(exitCode, 0);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf}, &error);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))), qPrintable(info + error));
}

void TestManual::arbeitshilfe_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("answer");       // answer to the question
    QTest::addColumn<bool>("browserWorks");
    QTest::addColumn<QString>("opened");   // what the desktop was asked to open; empty: nothing
    QTest::addColumn<int>("messages");

    const QString page = QStringLiteral("https://www.arbeitshilfen-abwasser.de/");
    QTest::newRow("in DOC: opened") << true << int(mrNo) << true << QStringLiteral("file") << 0;
    QTest::newRow("missing, yes: page") << false << int(mrYes) << true << page << 1;
    QTest::newRow("missing, no: nothing") << false << int(mrNo) << true << QString() << 1;
    QTest::newRow("missing, no browser") << false << int(mrYes) << false << page << 2;
}

void TestManual::arbeitshilfe()
{
    QFETCH(bool, present);
    QFETCH(int, answer);
    QFETCH(bool, browserWorks);
    QFETCH(QString, opened);
    QFETCH(int, messages);

    TMainFixture f;
    TfrmMain& m = *f.frm;
    const QString path = QDir(f.env.ProgramDir()).filePath(QStringLiteral("DOC/141031arbeitshilfen_abwasser.pdf"));
    if (present) {
        QDir().mkpath(QFileInfo(path).path());
        WriteAll(path, QByteArrayLiteral("%PDF-1.4\n"));
    }
    QList<QUrl> urls;
    m.fUrlOpener = [&](const QUrl& url) {
        urls << url;
        return browserWorks;
    };
    f.Messages().QueueAnswer(answer);

    m.menuArbeitshilfe->trigger();

    const QList<TScriptedMessageHandler::TMessage>& shown = f.Messages().Messages();
    QCOMPARE(shown.size(), messages);
    if (opened.isEmpty())
        QVERIFY(urls.isEmpty());
    else if (opened == QLatin1String("file"))
        QCOMPARE(urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    else
        QCOMPARE(urls, QList<QUrl>{QUrl(opened)});
    if (!present) {
        // The question says where to get the file and where to put it.
        const TScriptedMessageHandler::TMessage& question = shown.first();
        QCOMPARE(question.typ, mtFrage);
        QVERIFY(question.sText.contains(QStringLiteral("https://www.arbeitshilfen-abwasser.de/")));
        QVERIFY(question.sText.contains(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        QVERIFY(question.sText.contains(QStringLiteral("141031arbeitshilfen_abwasser.pdf")));
    }
    if (messages == 2) {
        QCOMPARE(shown.at(1).typ, mtFehler);
        QVERIFY(shown.at(1).sText.contains(QStringLiteral("von Hand")));
    }
}

QTEST_MAIN(TestManual)
#include "tst_manual.moc"

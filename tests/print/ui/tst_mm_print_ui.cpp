/*
 * Qt Test cases for the print preview window and the print dialog, all driving the same two-page
 * job, twoPages. The preview tests read the rendered page image and count dark pixels in chosen
 * rectangles to check where text and the rule land, then page through it and zoom it. The dialog
 * tests send the job to a PDF file in a temporary directory and check the file. One
 * TTestEnvironment, built in initTestCase and shared by every test, records the messages shown and
 * supplies queued answers to questions; tests clear it right before the step whose messages they
 * compare.
 */
#include "common/test_env.h"
#include "print/ui/mm_preview.h"
#include "print/ui/mm_print_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

namespace {

// Two pages: a title on each, then rows; the second page has fewer rows.
void twoPages(TMMPrinter& p)
{
    // Each page is selected with SetAktSeite before drawing; previewOfOnePageWithoutNewPages shows
    // that without NewPageAllowed this still ends up on one sheet.
    for (int page = 1; page <= 2; ++page) {
        p.SetAktSeite(page);
        // The header is placed relative to the current page's top, so both pages put it at the
        // same height on the paper.
        const double top = p.AktPageMinMM();
        p.TextXY(170, top + 6, QStringLiteral("Seite %1").arg(page), QStringLiteral("Arial"), 10, 0, 0,
                 taRight, 0, ciZielDrucker);
        p.LineAbs(0, top + 7, 170, top + 7, 0.5, 0, psSolid, ciZielDrucker);
        // Forty rows on page 1 reach low on the paper and five on page 2 do not;
        // previewPagesAndZoom tests that difference near y = 900.
        for (int i = 0; i < (page == 1 ? 40 : 5); ++i)
            p.TextXY(0, ciVertLineAndHalf, QStringLiteral("Zeile %1 mit Ümlaut").arg(i),
                     QStringLiteral("Arial"), 10, 0, 0, taLeft, 0, ciZielDrucker);
    }
}

// The area is first clipped to the image so pixel() stays in range; a gray value below 100 counts
// as ink, so a 40 x 14 box yields at most 560.
int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return n;
}

QPushButton* button(QWidget* window, const char* name)
{
    // Q_ASSERT is active only in debug builds; in a release build a wrong name gives back null.
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
    Q_ASSERT(b);
    return b;
}

// Returns -1 when pdfinfo is not on the PATH so the caller can skip, 0 when its output has no
// "Pages:" line, else the number, e.g. 2 for "Pages:   2".
int pdfPages(const QString& file)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        return -1;
    QString error;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(RunTool(QStringLiteral("pdfinfo"), {file}, &error));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

class TestMMPrintUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void previewPagesAndZoom();
    void previewOfOnePageWithoutNewPages();
    void dialogWritesPdf();
    void dialogKeepsExistingFile();
    void dialogPreviewThenPrint();
    void withoutSystemPrinter();

private:
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestMMPrintUi::initTestCase()
{
    fEnv = std::make_unique<TTestEnvironment>();
}

void TestMMPrintUi::cleanupTestCase()
{
    fEnv.reset();
}

void TestMMPrintUi::previewPagesAndZoom()
{
    TMMPrinter printer;
    printer.NewPageAllowed = true;
    TfrmMMVorschau preview;
    QVERIFY(preview.ShowJob(printer, twoPages, MMDefaultLayout()));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    auto* lblSeite = preview.findChild<QLabel*>(QStringLiteral("lblSeite"));
    auto* lblPage = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
    QCOMPARE(preview.AktSeite(), 1);
    QCOMPARE(preview.SeitenZahl(), 2);
    QCOMPARE(lblSeite->text(), QStringLiteral("Seite 1 von 2"));
    QVERIFY(!button(&preview, "btnZurueck")->isEnabled());
    QVERIFY(button(&preview, "btnVor")->isEnabled());

    // 100 %: A4 at 96 dpi (794 x 1123 dots) with a shadow of 10 pixels on each side.
    const QImage page1 = preview.PageImage();
    // Each dimension grows by 20 because of the 10-pixel shadow on both sides.
    QCOMPARE(page1.size(), QSize(794 + 20, 1123 + 20));
    QCOMPARE(lblPage->pixmap().size(), page1.size());
    QCOMPARE(QColor(page1.pixel(3, 3)), QColor(128, 128, 128)); // background beside the paper
    // The page number ends at 190 mm from the paper's left edge, its foot 26 mm from the top;
    // the rule lies 1 mm below; the rows start at the left margin.
    const int right = 10 + MMRound(190 * 96 / crMMProZoll);
    const int foot = 10 + MMRound(26 * 96 / crMMProZoll);
    // Ink just left of the end and none right of it shows the text is right-aligned at that point.
    QVERIFY(darkPixels(page1, QRect(right - 40, foot - 14, 40, 14)) > 10);
    QVERIFY(darkPixels(page1, QRect(right + 2, foot - 14, 40, 14)) == 0);
    // A 600 x 3 band holds 1800 pixels; more than 500 dark ones means the rule crosses it.
    QVERIFY(darkPixels(page1, QRect(10 + 76, foot + 2, 600, 3)) > 500);
    QVERIFY(darkPixels(page1, QRect(10 + 76, 900, 100, 100)) > 20);

    QTest::mouseClick(button(&preview, "btnVor"), Qt::LeftButton);
    QCOMPARE(preview.AktSeite(), 2);
    QCOMPARE(lblSeite->text(), QStringLiteral("Seite 2 von 2"));
    QVERIFY(!button(&preview, "btnVor")->isEnabled());
    const QImage page2 = preview.PageImage();
    QVERIFY(page2 != page1);
    // Page 2 has five rows only: nothing low on the page.
    QCOMPARE(darkPixels(page2, QRect(10 + 76, 900, 100, 100)), 0);
    // PageDown on the last page keeps page 2; PageUp must render page 1 again exactly as before.
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QCOMPARE(preview.AktSeite(), 2);
    QTest::keyClick(&preview, Qt::Key_PageUp);
    QCOMPARE(preview.AktSeite(), 1);
    QCOMPARE(preview.PageImage(), page1);

    // Zoom: the page is laid out again at the new size and stays the same page.
    QTest::mouseClick(button(&preview, "btnVor"), Qt::LeftButton);
    // One step up from 100 % gives 150 %, i.e. 144 dpi, so the width is 210 mm at 144 dpi plus the
    // shadow.
    QTest::mouseClick(button(&preview, "btnZoomIn"), Qt::LeftButton);
    QCOMPARE(preview.Zoom(), 150);
    QCOMPARE(preview.AktSeite(), 2);
    QCOMPARE(preview.PageImage().width(), MMRound(210 * 144 / crMMProZoll) + 20);
    auto* cbZoom = preview.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    QCOMPARE(cbZoom->currentText(), QStringLiteral("150 %"));
    // Going back to 100 % must reproduce the earlier page-2 image pixel for pixel.
    QTest::keyClick(&preview, Qt::Key_Minus);
    QCOMPARE(preview.Zoom(), 100);
    QCOMPARE(preview.PageImage(), page2);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the signal
    // is emitted by hand.
    cbZoom->setCurrentIndex(cbZoom->findData(50));
    Q_EMIT cbZoom->activated(cbZoom->currentIndex());
    QCOMPARE(preview.Zoom(), 50);
    // 50 % is 48 dpi, half of 96.
    QCOMPARE(preview.PageImage().width(), MMRound(210 * 48 / crMMProZoll) + 20);
    QTest::mouseClick(button(&preview, "btnErste"), Qt::LeftButton);
    QCOMPARE(preview.AktSeite(), 1);
}

// Without new pages a printer prints everything on one sheet; the preview shows just that.
void TestMMPrintUi::previewOfOnePageWithoutNewPages()
{
    TMMPrinter printer;
    TfrmMMVorschau preview;
    QVERIFY(preview.ShowJob(printer, twoPages, MMDefaultLayout()));
    QCOMPARE(preview.SeitenZahl(), 1);
    QVERIFY(!button(&preview, "btnVor")->isEnabled());
}

void TestMMPrintUi::dialogWritesPdf()
{
    QTemporaryDir dir;
    TMMPrinter printer;
    printer.NewPageAllowed = true;
    TfrmMMDruck dialog(printer, twoPages);
    // The PDF output is the last entry of the output list.
    QCOMPARE(dialog.Ausgabe()->itemText(dialog.Ausgabe()->count() - 1), QStringLiteral("PDF-Datei"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // No file name: a warning, nothing written, the dialog stays.
    dialog.ChoosePdf(QString());
    auto* edPDF = dialog.findChild<QLineEdit*>(QStringLiteral("edPDF"));
    QVERIFY(edPDF->isEnabled());
    edPDF->clear();
    fEnv->Messages().ClearMessages();
    QTest::mouseClick(button(&dialog, "btnDrucken"), Qt::LeftButton);
    QCOMPARE(fEnv->MessageTexts(), QStringList{QStringLiteral("Bitte eine PDF-Datei angeben.")});
    QVERIFY(dialog.isVisible());

    // A name without suffix gets ".pdf".
    QTest::keyClicks(edPDF, dir.filePath(QStringLiteral("Koordinaten")));
    QTest::mouseClick(button(&dialog, "btnDrucken"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QString file = dir.filePath(QStringLiteral("Koordinaten.pdf"));
    QVERIFY(QFileInfo::exists(file));
    // The file's existence is checked first, so only the page count is skipped without pdfinfo.
    const int pages = pdfPages(file);
    if (pages < 0)
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QCOMPARE(pages, 2);
}

void TestMMPrintUi::dialogKeepsExistingFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("alt.pdf"));
    // The existing file holds "alt"; answering No must leave it untouched, answering Yes must
    // overwrite it with a PDF.
    QVERIFY(WriteAll(file, QByteArrayLiteral("alt")));
    TMMPrinter printer;
    TfrmMMDruck dialog(printer, twoPages);
    dialog.ChoosePdf(file);
    fEnv->Messages().ClearMessages();
    fEnv->Messages().QueueAnswer(mrNo);
    QVERIFY(!dialog.Drucken());
    // Exactly one message, a question, is expected before anything is written.
    QCOMPARE(fEnv->Messages().Messages().size(), 1);
    QCOMPARE(fEnv->Messages().Messages().at(0).typ, mtFrage);
    QCOMPARE(ReadAll(file), QByteArrayLiteral("alt"));
    fEnv->Messages().QueueAnswer(mrYes);
    QVERIFY(dialog.Drucken());
    QVERIFY(ReadAll(file).startsWith("%PDF"));
}

// "Vorschau", then "Drucken" in the preview: the job goes to the chosen PDF file.
void TestMMPrintUi::dialogPreviewThenPrint()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vorschau.pdf"));
    TMMPrinter printer;
    printer.NewPageAllowed = true;
    TfrmMMDruck dialog(printer, twoPages);
    dialog.ChoosePdf(file);
    dialog.show();
    int shownPages = 0;
    // The zero timer only runs inside the event loop that the Vorschau click starts, so the click
    // at the end returns only after this handler has pressed the preview's own print button.
    QTimer::singleShot(0, &dialog, [&dialog, &shownPages]() {
        auto* preview = dialog.findChild<TfrmMMVorschau*>();
        QVERIFY(preview);
        shownPages = preview->SeitenZahl();
        QTest::mouseClick(button(preview, "btnDrucken"), Qt::LeftButton);
    });
    QTest::mouseClick(button(&dialog, "btnVorschau"), Qt::LeftButton);
    QCOMPARE(shownPages, 2);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo::exists(file));
}

// A machine without printers: the dialog offers the PDF file only, and a job sent to the
// system printer fails with a message instead of printing nowhere.
void TestMMPrintUi::withoutSystemPrinter()
{
    // Only a machine without printers can show the PDF-only case, so other machines skip.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this machine has printers");
    TMMPrinter printer;
    TfrmMMDruck dialog(printer, twoPages);
    QCOMPARE(dialog.Ausgabe()->count(), 1);
    QVERIFY(dialog.PdfChosen());

    TMMSystemPrinter system;
    fEnv->Messages().ClearMessages();
    bool ran = false;
    // PrintJob must return false without ever calling the job callback.
    QVERIFY(!printer.PrintJob(system, [&ran](TMMPrinter&) { ran = true; }));
    QVERIFY(!ran);
    QCOMPARE(fEnv->MessageTexts(), QStringList{QStringLiteral("Es ist kein Drucker verfügbar.")});
}

QTEST_MAIN(TestMMPrintUi)
#include "tst_mm_print_ui.moc"

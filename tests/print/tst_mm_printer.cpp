/*
 * Tests TMMPrinter, a print layer that takes positions in layout millimetres. The tests cover its
 * mapping to printer and preview dots, its page window and page changes, its vertical position
 * codes, text-line output, paper description files and drawing. Most tests attach a
 * TMMImageDevice, whose pages are QImages, either with SetDevice or with PrintJob. PrintJob runs a
 * lambda as one job and detaches the device afterwards. Results are read from DruckerInfo,
 * PosX/PosY, the collected text lines, or the pixels of page images. writeList prints a report the
 * way a list is printed, and pdfTwoPages checks its PDF with poppler's tools.
 */
#include "common/test_env.h"
#include "print/mm_printer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A layout with unprintable margins, as a real printer reports it.
QPageLayout layoutWithMargins(double mm)
{
    // A4 portrait with the same margin on every side; the device reports this margin as the
    // printer's unprintable margin (RandFreiLinksMM).
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(mm, mm, mm, mm),
                       QPageLayout::Millimeter);
}

// Box of the pixels that are not transparent/white in a rectangle of an image.
QRect inkBox(const QImage& image, const QRect& area = QRect())
{
    // A null area means the whole image; any other area is clipped to the image.
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Ink is a pixel that is more opaque than transparent and darker than mid-grey, so the
            // white paper, the light grey layout area and the transparent background do not count.
            if (qAlpha(p) > 128 && qGray(p) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    // right stays -1 when no pixel qualified, giving a null rect. A single dark pixel at (5, 7)
    // gives QRect(5, 7, 1, 1).
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool dark(const QImage& image, int x, int y)
{
    // Same threshold as inkBox, for one pixel.
    const QRgb p = image.pixel(x, y);
    return qAlpha(p) > 128 && qGray(p) < 128;
}

const QString csArial = QStringLiteral("Arial");

// A page header and a list of rows, written line after line: the way a list is printed.
void writeList(TMMPrinter& p, int rows)
{
    // Positions are layout coordinates: a page's header starts at the top of its window.
    auto header = [&p]() {
        // Everything in the header is placed relative to the current page's top, so the same code
        // serves every page. The page number is right-aligned at 170 mm, 6 mm down, with a rule 1
        // mm below it.
        const double top = p.AktPageMinMM();
        p.TextXY(170, top + 6, QStringLiteral("Seite %1").arg(p.AktSeite()), csArial, 10, 0, 0, taRight, 0,
                 ciZielDrucker);
        p.LineAbs(0, top + 7, 170, top + 7, 0.2, 0, psSolid, ciZielDrucker);
        // Adds 2 mm of space below the rule before the title is placed with a vertical code
        // relative to PosY.
        p.PosY += 2;
        p.TextXY(85, ciVertTwoLines, QStringLiteral("Koordinatenliste Größe"), csArial, 14, fsBold, 0,
                 taCenter, 0, ciZielDrucker);
        p.TextXY(0, ciVertTwoLines, QStringLiteral("Nr. ISY"), csArial, 10, 0, 0, taLeft, 0, ciZielDrucker);
        p.TextXY(35, ciVertSameLine, QStringLiteral("Straße"), csArial, 10, 0, 0, taLeft, 0, ciZielDrucker);
        p.TextXY(110, ciVertSameLine, QStringLiteral("Rechtswert"), csArial, 10, 0, 0, taRight, 0,
                 ciZielDrucker);
    };
    auto pageStart = [&p, &header]() {
        // PosY must be at the top of the current page before the header, because the header's
        // vertical codes move from PosY.
        p.PosY = p.AktPageMinMM();
        header();
    };
    pageStart();
    for (int i = 1; i <= rows; ++i) {
        p.TextXY(0, ciVertLineAndHalf, QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), csArial, 10, 0,
                 0, taLeft, 0, ciZielDrucker);
        p.TextXY(35, ciVertSameLine, i % 2 ? QStringLiteral("Hauptstraße") : QStringLiteral("Übergang"),
                 csArial, 10, 0, 0, taLeft, 0, ciZielDrucker);
        // Row i's value is 3400000 + 17 * i; pdfTwoPages recomputes it for row 10 to check the
        // right-aligned column.
        p.TextXY(110, ciVertSameLine, QStringLiteral("%1.123").arg(3400000 + i * 17), csArial, 10, 0, 0,
                 taRight, 0, ciZielDrucker);
        // When less than 5 mm is left, the next page starts with its header. pdfTwoPages expects
        // this after row 39.
        if (p.RestOnPage() < 5) {
            // With NewPageAllowed the device also gets a new page; without it, only the page
            // window moves (see pageChange).
            p.SetAktSeite(p.AktSeite() + 1);
            pageStart();
        }
    }
}

} // namespace

class TestMMPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void mmToDevice_data();
    void mmToDevice();
    void deviceToMM_data();
    void deviceToMM();
    void verticalCodes_data();
    void verticalCodes();
    void pageWindow_data();
    void pageWindow();
    void pageChange();
    void textLines();
    void paperX_data();
    void paperX();
    void codes();
    void loadPaperDefaults();
    void paperDescription();
    void textPlacement();
    void shapes();
    void previewImage();
    void pdfTwoPages();
    void printFailures();

private:
    // Shared by all tests; its message handler records the warnings and errors that printFailures
    // and loadPaperDefaults count.
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestMMPrinter::initTestCase()
{
    fEnv = std::make_unique<TTestEnvironment>();
}

void TestMMPrinter::cleanupTestCase()
{
    fEnv.reset();
}

// Layout millimetres to device dots: printer (with the printer's unprintable margin taken
// off) and preview (zoom, shadow offset); halves round to even.
void TestMMPrinter::mmToDevice_data()
{
    QTest::addColumn<int>("ziel");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("freeMM");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("pixelX");

    // Target 1 is the printer: dots = (x + left margin 20 mm - unprintable margin) * dpi /
    // 25.40005, rounded. For example, 300 dpi at 150 mm gives 170 * 300 / 25.40005 = 2007.9, so
    // 2008.
    QTest::newRow("96 dpi, left edge of the layout") << 1 << 96 << 0.0 << 1.0 << 0.0 << 76;
    QTest::newRow("96 dpi, 10 mm") << 1 << 96 << 0.0 << 1.0 << 10.0 << 113;
    QTest::newRow("96 dpi, divisor 25.40005 not 25.4") << 1 << 96 << 0.0 << 1.0 << 89.67 << 414;
    QTest::newRow("300 dpi, left edge") << 1 << 300 << 0.0 << 1.0 << 0.0 << 236;
    QTest::newRow("300 dpi, 150 mm") << 1 << 300 << 0.0 << 1.0 << 150.0 << 2008;
    QTest::newRow("300 dpi, divisor 25.40005 not 25.4") << 1 << 300 << 0.0 << 1.0 << 150.9 << 2018;
    QTest::newRow("600 dpi, left edge") << 1 << 600 << 0.0 << 1.0 << 0.0 << 472;
    QTest::newRow("600 dpi, 170 mm") << 1 << 600 << 0.0 << 1.0 << 170.0 << 4488;
    QTest::newRow("600 dpi, divisor 25.40005 not 25.4") << 1 << 600 << 0.0 << 1.0 << 65.45 << 2018;
    // (0 + 20 - 5) mm * 600 / 25.40005 = 354.3, so 354. The next row, -20 mm, gives -5 mm and
    // -118: positions left of the printable area stay negative.
    QTest::newRow("600 dpi, printer margin 5 mm") << 1 << 600 << 5.0 << 1.0 << 0.0 << 354;
    QTest::newRow("600 dpi, left of the printable area") << 1 << 600 << 5.0 << 1.0 << -20.0 << -118;
    // Targets 0 and 2 map onto the preview, which uses the zoom and the shadow offset instead of
    // the printer margin.
    QTest::newRow("screen, half rounds down to even") << 0 << 96 << 0.0 << 1.0 << 0.5 << 30;
    QTest::newRow("screen, half rounds up to even") << 0 << 96 << 0.0 << 1.0 << 1.5 << 32;
    QTest::newRow("screen, zoom 3.78") << 0 << 96 << 0.0 << 3.78 << 100.0 << 464;
    QTest::newRow("screen texts, same mapping") << 2 << 96 << 0.0 << 2.0 << 10.0 << 70;
}

void TestMMPrinter::mmToDevice()
{
    QFETCH(int, ziel);
    QFETCH(int, dpi);
    QFETCH(double, freeMM);
    QFETCH(double, zoom);
    QFETCH(double, x);
    QFETCH(int, pixelX);

    TMMImageDevice device(layoutWithMargins(freeMM), dpi);
    TMMPrinter p;
    // SetDevice reads the printer parameters, such as resolution and unprintable margins, into
    // DruckerInfo.
    p.SetDevice(&device);
    p.ZoomScreen = zoom;
    QCOMPARE(p.DruckerInfo().DeviceCapsX, double(dpi));
    QCOMPARE(p.DruckerInfo().RandFreiLinksMM, freeMM);
    QCOMPARE(p.PixelX(x, ziel), pixelX);
    // y maps the same way with the top margins; on page 2 the page window is taken off
    // for lines and texts, not for rectangles.
    QCOMPARE(p.PixelY(x, ziel), pixelX);
    // On page 2, a y one page height (RestHoeheMM) further maps to the same dot for lines and
    // texts. With the third argument false, which is the rectangle case, y is not shifted.
    p.SetAktSeite(2);
    QCOMPARE(p.PixelY(x + p.RestHoeheMM(), ziel), pixelX);
    QCOMPARE(p.PixelY(x, ziel, false), pixelX);
}

// Device dots back to whole millimetres: the printer parameters.
void TestMMPrinter::deviceToMM_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<int>("horSize");
    QTest::addColumn<int>("vertSize");
    QTest::addColumn<double>("freeLeft");
    QTest::addColumn<double>("freeTop");
    QTest::addColumn<double>("restWidth");
    QTest::addColumn<double>("restHeight");
    QTest::addColumn<double>("freeRight");
    QTest::addColumn<double>("freeBottom");

    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(4, 3, 4, 5),
                             QPageLayout::Millimeter);
    // The rest values are whole millimetres of the printable area. The right and bottom margins
    // take the remainder, e.g. 210 - 4 - 201 = 5 for the 4.2 mm row, and 279 - 3 - 271 = 5 for
    // Letter.
    QTest::newRow("A4 at 96 dpi, no margins")
        << 96 << MMDefaultLayout() << 210 << 297 << 0.0 << 0.0 << 210.0 << 297.0 << 0.0 << 0.0;
    QTest::newRow("A4 at 300 dpi, 5 mm margins")
        << 300 << layoutWithMargins(5) << 210 << 297 << 5.0 << 5.0 << 200.0 << 287.0 << 5.0 << 5.0;
    // 4758 dots are 201.4 mm: the right margin takes what the whole millimetres leave.
    QTest::newRow("A4 at 600 dpi, 4.2 mm margins")
        << 600 << layoutWithMargins(4.2) << 210 << 297 << 4.0 << 4.0 << 201.0 << 289.0 << 5.0 << 4.0;
    QTest::newRow("Letter at 600 dpi, uneven margins")
        << 600 << letter << 216 << 279 << 4.0 << 3.0 << 208.0 << 271.0 << 4.0 << 5.0;
}

void TestMMPrinter::deviceToMM()
{
    QFETCH(int, dpi);
    QFETCH(QPageLayout, layout);

    TMMImageDevice device(layout, dpi);
    TMMPrinter p;
    p.SetDevice(&device);
    const TDrucker& d = p.DruckerInfo();
    // QTEST compares each field with the column of the same name in the current row.
    QTEST(d.HorSize, "horSize");
    QTEST(d.VertSize, "vertSize");
    QTEST(d.RandFreiLinksMM, "freeLeft");
    QTEST(d.RandFreiObenMM, "freeTop");
    QTEST(d.RestFreiBreiteMM, "restWidth");
    QTEST(d.RestFreiHoeheMM, "restHeight");
    QTEST(d.RandFreiRechtsMM, "freeRight");
    QTEST(d.RandFreiUntenMM, "freeBottom");
    // Reading the printer takes over its paper.
    QCOMPARE(p.PapierBreiteMM, double(d.HorSize));
    QCOMPARE(p.PapierHoeheMM, double(d.VertSize));
}

void TestMMPrinter::verticalCodes_data()
{
    QTest::addColumn<int>("ziel");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("posY");

    // Start at PosY 50 on every row.
    QTest::newRow("position") << 0 << 10.0 << 33.3 << 33.3;
    QTest::newRow("position 0") << 0 << 10.0 << 0.0 << 0.0;
    QTest::newRow("-1 same line") << 0 << 10.0 << -1.0 << 50.0;
    QTest::newRow("-11 half line at 10") << 0 << 10.0 << -11.0 << 52.0;
    QTest::newRow("-2 next line at 12") << 1 << 12.0 << -2.0 << 55.0;
    QTest::newRow("-3 at 10 moves 6 mm") << 0 << 10.0 << -3.0 << 56.0;
    QTest::newRow("-3 at 14 moves 4.5 mm") << 2 << 14.0 << -3.0 << 54.5;
    QTest::newRow("-4 two lines at 10") << 0 << 10.0 << -4.0 << 58.0;
    QTest::newRow("-5 four lines at 12") << 0 << 12.0 << -5.0 << 70.0;
    QTest::newRow("-6 six lines at 8") << 0 << 8.0 << -6.0 << 68.0;
    QTest::newRow("-21 at 12 moves up 2.5 mm") << 0 << 12.0 << -21.0 << 47.5;
    QTest::newRow("-7 keeps the line") << 0 << 10.0 << -7.0 << 50.0;
    QTest::newRow("-2.5 keeps the line") << 0 << 10.0 << -2.5 << 50.0;
    QTest::newRow("text lines: code keeps the line") << 3 << 10.0 << -2.0 << 50.0;
    QTest::newRow("text lines: position") << 3 << 10.0 << 80.0 << 80.0;
    QTest::newRow("no target: position stays") << -1 << 10.0 << 80.0 << 50.0;
}

void TestMMPrinter::verticalCodes()
{
    QFETCH(int, ziel);
    QFETCH(double, fontSize);
    QFETCH(double, y1);
    QFETCH(double, posY);

    TMMPrinter p;
    QStringList lines;
    // The text-line target writes into this list; it also needs a list before any output happens
    // (see textLines).
    p.SetRichEdit(&lines);
    p.PosX = 5;
    p.PosY = 50;
    p.TextXY(12, y1, QStringLiteral("x"), csArial, fontSize, 0, 0, taLeft, 0, ziel);
    QCOMPARE(p.PosY, posY);
    // PosX follows x except when there is no target.
    QCOMPARE(p.PosX, ziel == ciZielNichts ? 5.0 : 12.0);
    // A negative x keeps the column.
    p.TextXY(-1, -1, QStringLiteral("x"), csArial, fontSize, 0, 0, taLeft, 0, ziel);
    QCOMPARE(p.PosX, ziel == ciZielNichts ? 5.0 : 12.0);
}

// The page break rule: a text is output only when AktPageMinMM < y <= AktPageMaxMM - AbstandUnten.
void TestMMPrinter::pageWindow_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("abstandUnten");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("output");

    // The window of page n is ((n-1) * 257, n * 257] in layout mm. The top edge itself belongs to
    // the page above, so page 3 excludes 514 and includes 771. A reserve of 10 mm lowers the last
    // line to 247.
    QTest::newRow("page 1, top edge") << 1 << 0.0 << 0.0 << false;
    QTest::newRow("page 1, just below the top") << 1 << 0.0 << 0.1 << true;
    QTest::newRow("page 1, bottom edge") << 1 << 0.0 << 257.0 << true;
    QTest::newRow("page 1, below the bottom") << 1 << 0.0 << 257.1 << false;
    QTest::newRow("page 1, reserve 10: last line") << 1 << 10.0 << 247.0 << true;
    QTest::newRow("page 1, reserve 10: in the reserve") << 1 << 10.0 << 247.5 << false;
    QTest::newRow("negative reserve counts as 0") << 1 << -5.0 << 257.0 << true;
    QTest::newRow("negative reserve: not beyond the page") << 1 << -5.0 << 260.0 << false;
    QTest::newRow("page 3, top edge 514") << 3 << 0.0 << 514.0 << false;
    QTest::newRow("page 3, 514.5") << 3 << 0.0 << 514.5 << true;
    QTest::newRow("page 3, bottom edge 771") << 3 << 0.0 << 771.0 << true;
    QTest::newRow("page 2, a position of page 1") << 2 << 0.0 << 100.0 << false;
}

void TestMMPrinter::pageWindow()
{
    QFETCH(int, page);
    QFETCH(double, abstandUnten);
    QFETCH(double, y);
    QFETCH(bool, output);

    TMMPrinter p;
    QStringList lines;
    p.SetRichEdit(&lines);
    p.SetAbstandUnten(abstandUnten);
    // A negative reserve is stored as 0, so it cannot stretch the page below its bottom.
    QVERIFY(p.AbstandUnten() >= 0);
    p.SetAktSeite(page);
    p.TextXY(0, y, QStringLiteral("Zeile"), csArial, 10, 0, 0, taLeft, 0, ciZielTextZeilen);
    QCOMPARE(lines.size(), output ? 1 : 0);
    QCOMPARE(p.InPageWindow(y), output);
    QCOMPARE(p.PosY, y); // the position moves whether or not the text is output
}

void TestMMPrinter::pageChange()
{
    TMMPrinter p;
    p.SetAktSeite(3);
    // Changing the page moves PosY to the new page's top (2 * 257 = 514).
    QCOMPARE(p.AktPageMinMM(), 514.0);
    QCOMPARE(p.AktPageMaxMM(), 771.0);
    QCOMPARE(p.PosY, 514.0);
    QCOMPARE(p.SeitenZahl(), 3);
    p.SetAktSeite(2);
    // SeitenZahl keeps the highest page reached, also when going back.
    QCOMPARE(p.SeitenZahl(), 3);
    p.PosY = 300;
    p.SetAktSeite(2); // the current page: nothing happens
    QCOMPARE(p.PosY, 300.0);

    // Initialize after a run that ended on page 3, without a preview image.
    p.SetAktSeite(3);
    // Initialize returns to page 1 and its window, but keeps the page count of the previous run.
    p.Initialize();
    QCOMPARE(p.AktSeite(), 1);
    QCOMPARE(p.PosY, 0.0);
    QCOMPARE(p.AktPageMinMM(), 0.0);
    QCOMPARE(p.AktPageMaxMM(), 257.0);
    QCOMPARE(p.SeitenZahl(), 3);

    // Printer pages follow the page changes only when new pages are allowed.
    for (bool allowed : {false, true}) {
        TMMImageDevice device(MMDefaultLayout(), 50);
        p.NewPageAllowed = allowed;
        QVERIFY(p.PrintJob(device, [](TMMPrinter& printer) {
            printer.SetAktSeite(2);
            printer.SetAktSeite(3);
        }));
        // Device pages follow SetAktSeite only with NewPageAllowed: 3 pages when allowed, 1 when
        // not, although SeitenZahl is 3 in both cases.
        QCOMPARE(device.Pages().size(), allowed ? 3 : 1);
        QCOMPARE(p.SeitenZahl(), 3);
        QCOMPARE(p.Device(), nullptr); // the device belongs to the run only
    }

    // The preview keeps only the pages it shows; the others count but are not kept.
    const auto threePages = [](TMMPrinter& printer) {
        for (int page = 1; page <= 3; ++page) {
            printer.SetAktSeite(page);
            printer.TextXY(10 * page, printer.AktPageMinMM() + 20, QStringLiteral("Seite %1").arg(page),
                           csArial, 10, 0, 0, taLeft, 0, ciZielDrucker);
        }
    };
    p.NewPageAllowed = true;
    TMMImageDevice all(MMDefaultLayout(), 50);
    QVERIFY(p.PrintJob(all, threePages));
    TMMImageDevice second(MMDefaultLayout(), 50);
    // Only page 2 is kept as an image, but all 3 pages are counted. The kept image equals page 2
    // of the full run, and pages 1 and 2 differ because each text is placed at 10 * page mm.
    second.SetPageRange(2, 2);
    QVERIFY(p.PrintJob(second, threePages));
    QCOMPARE(all.PageCount(), 3);
    QCOMPARE(second.PageCount(), 3);
    QCOMPARE(second.Pages().size(), 1);
    QCOMPARE(second.Pages().first(), all.Pages().at(1));
    QVERIFY(all.Pages().at(0) != all.Pages().at(1));
}

// Target 3: text lines, indented by blanks of RandLinksMM / 80.
void TestMMPrinter::textLines()
{
    TMMPrinter p;
    QStringList lines;
    // No list is set yet, so this line is dropped; the expected list holds only the later lines.
    p.TextXY(10, 20, QStringLiteral("ohne Ziel"), csArial, 10, 0, 0, taLeft, 0, ciZielTextZeilen);
    p.SetRichEdit(&lines);
    p.TextXY(0, 20, QStringLiteral("Kopf"), csArial, 10, 0, 0, taLeft, 0, ciZielTextZeilen);
    p.TextXY(10, -1, QStringLiteral("Wert"), csArial, 10, 0, 0, taLeft, 0, ciZielTextZeilen);
    p.TextXY(1, -2, QStringLiteral("Zeile"), csArial, 10, 0, 0, taLeft, 0, ciZielTextZeilen);
    // The indent is x divided by the blank width RandLinksMM / 80 = 0.25 mm: 10 mm gives 40 blanks
    // and 1 mm gives 4. Code -1 continues the current line, and -2 starts a new one.
    QCOMPARE(lines,
             QStringList({QStringLiteral("Kopf") + QString(40, QLatin1Char(' ')) + QStringLiteral("Wert"),
                          QStringLiteral("    Zeile")}));
    // Without a left margin the blank keeps a width, the indentation stays finite.
    lines.clear();
    p.RandLinksMM = 0;
    // With RandLinksMM 0, 5 mm still gives 20 blanks, and an enormous x is capped to at most 1000
    // blanks plus the text.
    p.TextXY(5, -2, QStringLiteral("a"), csArial, 10, 0, 0, taLeft, 0, ciZielTextZeilen);
    p.TextXY(1e12, -2, QStringLiteral("b"), csArial, 10, 0, 0, taLeft, 0, ciZielTextZeilen);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QString(20, QLatin1Char(' ')) + QStringLiteral("a"));
    QVERIFY(lines.at(1).size() <= 1001);
}

void TestMMPrinter::paperX_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<double>("x");

    // A field is a number (a comma is accepted as the decimal mark), or V followed by a tab name
    // and an optional +/- offset, e.g. VT1-2.5 = 40 - 2.5 = 37.5. An unknown tab or a non-number
    // gives -1. upperCase upper-cases the field before the lookup, while tab names are compared
    // exactly.
    QTest::newRow("number") << "12.5" << false << 12.5;
    QTest::newRow("number with comma") << "12,5" << false << 12.5;
    QTest::newRow("no number") << "abc" << false << -1.0;
    QTest::newRow("empty") << "" << false << -1.0;
    QTest::newRow("tab") << "VT1" << false << 40.0;
    QTest::newRow("tab plus") << "VT1+5" << false << 45.0;
    QTest::newRow("tab minus") << "VT1-5" << false << 35.0;
    QTest::newRow("tab minus fraction") << "VT1-2.5" << false << 37.5;
    QTest::newRow("unknown tab") << "VT9" << false << -1.0;
    QTest::newRow("lower case tab, upper-cased field") << "vt1+1" << true << 41.0;
    QTest::newRow("lower case tab, field as written") << "vt1+1" << false << -1.0;
    QTest::newRow("tab names compare exactly") << "VLinks" << false << 7.0;
    QTest::newRow("upper-cased field misses a lower case tab") << "VLinks" << true << -1.0;
}

void TestMMPrinter::paperX()
{
    QFETCH(QString, text);
    QFETCH(bool, upperCase);
    // Two vertical tabs, T1 at 40 mm and Links at 7 mm, which the rows refer to.
    const QList<TVertTab> tabs{{QStringLiteral("T1"), 40}, {QStringLiteral("Links"), 7}};
    QTEST(TMMPrinter::PaperX(text, tabs, upperCase), "x");
}

void TestMMPrinter::codes()
{
    // Surrounding blanks are ignored (" ja " is true); words not listed as true, and numbers other
    // than 1, give false.
    const QList<std::pair<QString, bool>> booleans{
        {"", false},    {"  ", false},  {"0", false},   {"falsch", false}, {"nein", false},
        {"1", true},    {" ja ", true}, {"true", true}, {"Y", true},       {".T.", true},
        {".F.", false}, {"x", false},   {"2", false}};
    for (const auto& [text, value] : booleans)
        QVERIFY2(TMMPrinter::StringToBoolean(text) == value, qPrintable(text));
    QCOMPARE(TMMPrinter::PenModeNumToPenMode(4), pmCopy);
    QCOMPARE(TMMPrinter::PenModeNumToPenMode(8), pmMergeNotPen);
    QCOMPARE(TMMPrinter::PenModeNumToPenMode(15), pmNotXor);
    // A number outside the table falls back to pmCopy, just as 7 gives psSolid and 9 gives bsSolid
    // below.
    QCOMPARE(TMMPrinter::PenModeNumToPenMode(16), pmCopy);
    QCOMPARE(TMMPrinter::PenModeNumToPenStyle(4), psDashDotDot);
    QCOMPARE(TMMPrinter::PenModeNumToPenStyle(7), psSolid);
    QCOMPARE(TMMPrinter::BrushStyleNumToBrushStyle(2), bsClear);
    QCOMPARE(TMMPrinter::BrushStyleNumToBrushStyle(7), bsVertical);
    QCOMPARE(TMMPrinter::BrushStyleNumToBrushStyle(9), bsSolid);
}

void TestMMPrinter::loadPaperDefaults()
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("leer.ini"));
    QVERIFY(WriteAll(empty, QByteArray()));
    // No file name, an empty file and a missing file all give the same A4 defaults and overwrite
    // values that were set before. The rest width is 210 - 20 - 10 = 170 mm.
    for (const QString& name : {QString(), empty, dir.filePath(QStringLiteral("fehlt.ini"))}) {
        TMMPrinter p;
        p.PapierBreiteMM = 100;
        p.RandRechtsMM = 3;
        p.LoadPaper(name, ciZielDrucker);
        QCOMPARE(p.PapierBreiteMM, 210.0);
        QCOMPARE(p.PapierHoeheMM, 297.0);
        QCOMPARE(p.RandLinksMM, 20.0);
        QCOMPARE(p.RandObenMM, 20.0);
        QCOMPARE(p.RandRechtsMM, 10.0);
        QCOMPARE(p.RandUntenMM, 15.0);
        QCOMPARE(p.RestBreiteMM(), 170.0);
        QCOMPARE(p.RestHoeheMM(), 257.0);
    }
    // A paper of no size is reported and replaced by A4.
    const QString bad = dir.filePath(QStringLiteral("falsch.ini"));
    // A width of 0 is reported once, as a warning naming the size as written, and replaced by A4;
    // RandLinks from the same file is still taken.
    QVERIFY(WriteAll(bad, QByteArrayLiteral("[Papier]\nBreite=0\nHoehe=297000\nRandLinks=15\n")));
    fEnv->Messages().ClearMessages();
    {
        TMMPrinter p;
        p.LoadPaper(bad, ciZielDrucker);
        QCOMPARE(p.PapierBreiteMM, 210.0);
        QCOMPARE(p.PapierHoeheMM, 297.0);
        QCOMPARE(p.RandLinksMM, 15.0);
        QCOMPARE(fEnv->Messages().Messages().size(), 1);
        QCOMPARE(fEnv->Messages().Messages().at(0).typ, mtWarnung);
        QVERIFY(fEnv->Messages().Messages().at(0).sText.contains(QStringLiteral("0 x 297000 mm")));
    }

    // The screen without margins: the paper shrinks to the layout area.
    TMMPrinter p;
    // Without margins the preview has no shadow, and the paper becomes the layout area with a left
    // margin of 0.
    p.SetShowRand(false);
    QCOMPARE(p.ShowShadow(), false);
    QCOMPARE(p.BildSchirm.ShadowOffsetX, 0);
    p.LoadPaper(QString(), ciZielBild);
    QCOMPARE(p.PapierBreiteMM, 180.0);
    QCOMPARE(p.PapierHoeheMM, 262.0);
    QCOMPARE(p.RestBreiteMM(), 180.0);
    QCOMPARE(p.RestHoeheMM(), 262.0);
    QCOMPARE(p.RandLinksMM, 0.0);
}

// A paper description drawn on page images at 254 dpi (10 dots per mm).
void TestMMPrinter::paperDescription()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("formular.ini"));
    // INI with CRLF line ends. Rectangles use R for sizes relative to the first corner; VSP and
    // VT1 refer to the tabs. #> marks a variable text or check box whose value comes from a
    // handler. The line starting with ; is a comment, and fehlt refers to a tab that does not
    // exist.
    QVERIFY(WriteAll(file, QByteArrayLiteral("[Papier]\r\nRandLinks=20\r\nRandOben=20\r\n"
                                             "[VertTabs]\r\nT1=40\r\nSP=120\r\n"
                                             "[Rechtecke]\r\nr1=10;20;R50;R5;0.2;0;15;4;2;0\r\nleer=\r\n"
                                             "[CheckBox]\r\nc1=VSP;100;#>haken;0;1;0.3;0;15;4;2\r\n"
                                             "c2=VSP+10;100;#>haken;1;1;0.3;0;15;4;2\r\n"
                                             ";aus=VSP+20;100;#>haken;1;0;0.3;0;15;4;2\r\n"
                                             "[Linien]\r\nplus=VT1+5;50;VT1+5;60;0.5;0;0\r\n"
                                             "minus=VT1-5;50;VT1-5;60;0.5;0;0\r\n"
                                             "fehlt=VT9;50;VT9;60;0.5;0;0\r\n"
                                             "[Texte]\r\nname=VT1;150;#>name;Arial;12;fsBold;0;0;0\r\n"
                                             "fest=0;200;#>kein Aufruf\r\n")));

    TMMImageDevice device(MMDefaultLayout(), 254);
    TMMPrinter p;
    QStringList asked;
    // The handler replaces the text with two lines and moves it 10 mm down; the name arrives
    // upper-cased.
    p.OnTextRead = [&asked](TMMPrinter&, QString& value, double& y, const QString& name) {
        asked << name;
        value = QStringLiteral("Müller\r\nZeile zwei");
        y += 10;
    };
    QList<bool> given;
    p.OnCheckBoxRead = [&asked, &given](TMMPrinter&, bool& value, double&, const QString& name) {
        asked << name;
        given << value;
        // Turning the value here and having the printer turn it back shows that VarTurn is applied
        // after the handler.
        value = !value; // with VarTurn 1 the printer turns the answer back
    };
    QVERIFY(p.PrintJob(device, [&file](TMMPrinter& printer) { printer.LoadPaper(file, ciZielDrucker); }));
    // Only two check boxes ask, because the commented one does not. The literal text fest does not
    // ask either.
    QCOMPARE(asked, QStringList({QStringLiteral("HAKEN"), QStringLiteral("HAKEN"), QStringLiteral("NAME")}));
    QCOMPARE(given, QList<bool>({false, true}));
    QCOMPARE(p.VertTabs().size(), 2);
    QCOMPARE(device.Pages().size(), 1);
    const QImage page = device.Pages().first();

    // The rectangle: 50 x 5 mm at layout (10, 20), i.e. paper (30, 40) mm; clear inside.
    QVERIFY(dark(page, 300, 425));
    QVERIFY(dark(page, 799, 425));
    QVERIFY(dark(page, 550, 400));
    QVERIFY(!dark(page, 550, 425));
    QVERIFY(!dark(page, 290, 425));
    QVERIFY(!dark(page, 810, 425));

    // Lines at the tab T1 (40 mm) plus and minus 5 mm; an unknown tab gives x -1.
    QVERIFY(dark(page, 650, 750));
    QVERIFY(dark(page, 550, 750));
    QVERIFY(dark(page, 190, 750));
    QVERIFY(!dark(page, 600, 750));

    // Check boxes at x 120 and 130 mm, lower edge at 100 mm: the first is not crossed (handler
    // false, turned), the second is (handler true from VarText 1 -> false -> turned to true).
    const int box1 = (20 + 120) * 10 + 20, box2 = (20 + 130) * 10 + 20, boxY = (20 + 98) * 10;
    QVERIFY(dark(page, (20 + 120) * 10, boxY));
    QVERIFY(!dark(page, box1, boxY));
    QVERIFY(dark(page, box2, boxY));

    // The variable text: two lines from the handler, the first with its foot at y 150 + 10 mm
    // (paper 180 mm), the second one advance (5 mm at size 12) lower.
    const QRect nameInk = inkBox(page, QRect(590, 1600, 1000, 300));
    QVERIFY(!nameInk.isNull());
    QVERIFY(nameInk.left() >= 598);
    QVERIFY(nameInk.top() < 1800);
    QVERIFY(nameInk.bottom() > 1800);
    QVERIFY(nameInk.bottom() <= 1850);
    // A text without font fields is literal, also when it looks like a variable.
    QVERIFY(!inkBox(page, QRect(190, 2100, 600, 110)).isNull());
}

// Alignment, the foot of the line and rotation, measured on the ink of page images.
void TestMMPrinter::textPlacement()
{
    TMMImageDevice device(MMDefaultLayout(), 254);
    TMMPrinter p;
    const QString text = QStringLiteral("HHHHHH");
    QVERIFY(p.PrintJob(device, [&text](TMMPrinter& printer) {
        printer.TextXY(50, 30, text, csArial, 12, 0, 0, taLeft, 0, ciZielDrucker);
        printer.TextXY(50, 60, text, csArial, 12, 0, 0, taRight, 0, ciZielDrucker);
        printer.TextXY(50, 90, text, csArial, 12, 0, 0, taCenter, 0, ciZielDrucker);
        printer.TextXY(50, 150, text, csArial, 12, 0, 0, taLeft, 90, ciZielDrucker);
        printer.TextXY(50, 230, text, csArial, 12, 0, 0, taCenter, 45, ciZielDrucker);
    }));
    const QImage page = device.Pages().first();
    // The point (50 mm layout) on the paper: (20 + 50) * 10 = 700 dots.
    const int px = (20 + 50) * 10;
    auto band = [&page](int footMM) {
        // A 30 mm band from 15 mm above the foot to 15 mm below it. For foot 30 this is dots
        // 350..650, with the foot at 500.
        return inkBox(page, QRect(0, (20 + footMM - 15) * 10, page.width(), 300));
    };

    const QRect left = band(30);
    QVERIFY2(left.left() >= px && left.left() <= px + 8, qPrintable(QString::number(left.left())));
    // The foot is the baseline: the ink of capitals ends just above it, within 6 mm.
    QVERIFY(left.bottom() < 500 && left.bottom() > 500 - 60);
    QVERIFY(left.width() > 100);

    const QRect right = band(60);
    QVERIFY2(right.right() <= px && right.right() >= px - 8, qPrintable(QString::number(right.right())));
    // The same text has the same width whichever way it is aligned.
    QCOMPARE(right.width(), left.width());

    const QRect center = band(90);
    QVERIFY2(std::abs(center.center().x() - px) <= 5, qPrintable(QString::number(center.center().x())));

    // Rotated texts are centred on their point and run upwards at 90 degrees.
    const QRect up = inkBox(page, QRect(px - 400, (20 + 150) * 10 - 400, 800, 800));
    // At 90 degrees the text's box is tall and narrow and is centred on the point (700, 1700)
    // rather than placed by its foot.
    QVERIFY(up.height() > 3 * up.width());
    QVERIFY2(std::abs(up.center().x() - px) <= 8 && std::abs(up.center().y() - 1700) <= 8,
             qPrintable(QStringLiteral("%1,%2").arg(up.center().x()).arg(up.center().y())));
    const QRect slanted = inkBox(page, QRect(px - 400, (20 + 230) * 10 - 400, 800, 800));
    QVERIFY(std::abs(slanted.width() - slanted.height()) < 40);
    QVERIFY(std::abs(slanted.center().x() - px) <= 8 && std::abs(slanted.center().y() - 2500) <= 8);
}

// Rectangles, pies and bitmaps on page images at 254 dpi (10 dots per mm, margins 20 mm).
void TestMMPrinter::shapes()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("rot.png"));
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(png));

    TMMImageDevice device(MMDefaultLayout(), 254);
    TMMPrinter p;
    // Layout mm to paper dots at 254 dpi with the 20 mm margin, using the printer's own divisor
    // and rounding.
    auto paper = [](double mm) { return MMRound((20 + mm) * 254 / crMMProZoll); };
    QVERIFY(p.PrintJob(device, [&png](TMMPrinter& printer) {
        // A negative second corner is a width or height.
        printer.RectangleXY(10, 10, -30, -5, 0.3, 0, 0, pmCopy, bsSolid, false, ciZielDrucker);
        // A quarter pie: from the ray to the east to the ray to the north.
        printer.SetPen(0, psSolid, pmCopy, 0.1, ciZielDrucker);
        printer.SetBrush(0x00FF00, bsSolid, ciZielDrucker);
        printer.PieMM(100, 100, 140, 140, 150, 120, 120, 90, ciZielDrucker);
        printer.PosY = 150;
        printer.BitmapXY(10, 150, 20, 10, png, true, false, ciZielDrucker);
        printer.PaintBitmapXY(40, 150, 10, 10, QImage(png), true, false, ciZielDrucker);
        printer.PaintBitmapXY(60, 140, 10, 10, QImage(png), true, false,
                              ciZielDrucker); // above PosY: not drawn
        // Page 2 without new pages: lines and texts are mapped into the page window,
        // rectangles stay where they are on page 1.
        printer.SetAktSeite(2);
        printer.LineAbs(0, 257 + 200, 100, 257 + 200, 0.5, 0, psSolid, ciZielDrucker);
        printer.RectangleXY(120, 200, -10, -10, 0.3, 0, 0, pmCopy, bsSolid, false, ciZielDrucker);
    }));
    const QImage page = device.Pages().first();
    // The rectangle spans x 10..40 mm and y 10..15 mm: inside at 20/12, still at 39.5, outside at
    // 41 and at y 16.
    QVERIFY(dark(page, paper(20), paper(12)));
    QVERIFY(dark(page, paper(39.5), paper(12)));
    QVERIFY(!dark(page, paper(41), paper(12)));
    QVERIFY(!dark(page, paper(20), paper(16)));

    // Only the north-east quarter is filled. Pixels not drawn stay fully transparent on image
    // pages.
    QCOMPARE(QColor(page.pixel(paper(130), paper(110))), QColor(Qt::green));
    QCOMPARE(page.pixel(paper(110), paper(130)), qRgba(0, 0, 0, 0));
    QCOMPARE(page.pixel(paper(130), paper(130)), qRgba(0, 0, 0, 0));

    // BitmapXY at 10 mm for 20 mm covers 25 but not 31. PaintBitmapXY draws at 45, but not at y
    // 140, which is above PosY 150.
    QCOMPARE(QColor(page.pixel(paper(25), paper(155))), QColor(Qt::red));
    QCOMPARE(page.pixel(paper(31), paper(155)), qRgba(0, 0, 0, 0));
    QCOMPARE(QColor(page.pixel(paper(45), paper(155))), QColor(Qt::red));
    QCOMPARE(page.pixel(paper(65), paper(145)), qRgba(0, 0, 0, 0));

    // The page 2 line at 457 mm lands at 200 mm on the single device page, while the rectangle
    // keeps y 200..210 unshifted.
    QVERIFY(dark(page, paper(50), paper(200)));
    QVERIFY(dark(page, paper(120), paper(205)));
}

// The preview image: paper, shadow, margins, and what targets 0 and 2 draw on it.
void TestMMPrinter::previewImage()
{
    TMMPrinter p;
    QImage image(1, 1, QImage::Format_RGB32);
    // 3780 dots per metre * 0.0254 = 96.012 dpi, the value read back as DeviceCapsY.
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    p.SetTheImage(&image);
    p.ZoomScreen = 2;
    p.Initialize();
    // The image is the paper in millimetres times ZoomScreen: 210 * 2 by 297 * 2. With the shadow,
    // LoadPaper adds 20 pixels each way.
    QCOMPARE(image.size(), QSize(420, 594));
    QCOMPARE(p.BildSchirm.DeviceCapsY, 96.012);
    p.LoadPaper(QString(), ciZielBild);
    QCOMPARE(image.size(), QSize(440, 614));

    QCOMPARE(QColor(image.pixel(2, 2)), QColor(128, 128, 128));    // background
    QCOMPARE(QColor(image.pixel(431, 300)), QColor(Qt::black));    // shadow
    QCOMPARE(QColor(image.pixel(300, 604)), QColor(Qt::black));    // shadow
    QCOMPARE(QColor(image.pixel(49, 300)), QColor(192, 192, 192)); // layout area
    QCOMPARE(QColor(image.pixel(200, 300)), QColor(Qt::white));    // inside

    // Colour 0x0000FF comes out red, so colours keep red in the low byte. A line with target
    // ciZielBildText is not drawn (pixel 270 stays white), and a line starting left of the image
    // is skipped entirely (pixel 290).
    p.LineAbs(0, 100, 170, 100, 0.5, 0x0000FF, psSolid, ciZielBild);
    p.LineAbs(0, 110, 170, 110, 0.5, 0x0000FF, psSolid, ciZielBildText);
    p.LineAbs(-30, 120, 170, 120, 0.5, 0x0000FF, psSolid, ciZielBild); // left of the image: skipped
    QCOMPARE(QColor(image.pixel(200, 250)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(200, 270)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(200, 290)), QColor(Qt::white));

    p.TextXY(0, 10, QStringLiteral("HHH"), csArial, 10, 0, 0, taLeft, 0, ciZielBildText);
    const QRect ink = inkBox(image, QRect(50, 40, 100, 40));
    QVERIFY(!ink.isNull());
    QVERIFY(ink.bottom() < 70);
    // Font height: 10 pt * 0.254 * 96 dpi / 72 * zoom 2 = 7 pixels for the em.
    QVERIFY2(ink.height() >= 4 && ink.height() <= 7, qPrintable(QString::number(ink.height())));
}

// A two-page list as PDF, read back with poppler's tools.
void TestMMPrinter::pdfTwoPages()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.pdf"));
    TMMPdfDevice device(file);
    TMMPrinter p;
    // Two pages only appear in the PDF when new pages are allowed; PrintTitle becomes the PDF
    // title that pdfinfo reports.
    p.NewPageAllowed = true;
    p.PrintTitle = QStringLiteral("Koordinatenliste");
    QVERIFY(p.PrintJob(device, [](TMMPrinter& printer) { writeList(printer, 75); }));
    QCOMPARE(p.SeitenZahl(), 2);
    QCOMPARE(device.PageCount(), 2);
    QVERIFY(QFileInfo(file).size() > 1000);
    // When this environment variable names a folder, the PDF is copied there to be looked at; a
    // failed copy is not checked.
    const QString keep = qEnvironmentVariable("DRENOVA_PRINT_KEEP");
    if (!keep.isEmpty())
        QFile::copy(file, QDir(keep).filePath(QStringLiteral("liste.pdf")));

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdfinfo/pdftotext (poppler-utils) are not installed");

    QString error;
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")).match(info).hasMatch(), qPrintable(info));
    // A4 is 595 x 841.9 points; pdfinfo may print 841 or 842, with or without decimals.
    QVERIFY2(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))
                 .match(info)
                 .hasMatch(),
             qPrintable(info));
    QVERIFY2(QRegularExpression(QStringLiteral("Title:\\s+Koordinatenliste\\n")).match(info).hasMatch(),
             qPrintable(info));

    const QStringList page1 =
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                 QStringLiteral("1"), file, QStringLiteral("-")},
                &error)
            .split(QLatin1Char('\n'));
    const QStringList page2 =
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                 QStringLiteral("2"), file, QStringLiteral("-")},
                &error)
            .split(QLatin1Char('\n'));
    // Returns the index of the first line containing text, or -1.
    auto lineOf = [](const QStringList& lines, const QString& text) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).contains(text))
                return int(i);
        return -1;
    };
    // Page 1: the page number right of the title, the title above the heading, the heading
    // above the rows; umlauts and ß intact.
    const int seite = lineOf(page1, QStringLiteral("Seite 1"));
    const int titel = lineOf(page1, QStringLiteral("Koordinatenliste Größe"));
    const int kopf = lineOf(page1, QStringLiteral("Nr. ISY"));
    const int erste = lineOf(page1, QStringLiteral("S001"));
    QVERIFY2(seite >= 0 && titel > seite && kopf > titel && erste > kopf,
             qPrintable(page1.join(QLatin1Char('\n'))));
    // The page number is right-aligned at 170 mm, so it starts to the right of where the centred
    // title ends.
    QVERIFY(page1.at(seite).indexOf(QStringLiteral("Seite 1")) >
            page1.at(titel).indexOf(QStringLiteral("Größe")));
    QVERIFY(page1.at(kopf).contains(QStringLiteral("Straße")));
    QVERIFY(page1.at(erste).contains(QStringLiteral("Hauptstraße")));
    // pdftotext may leave a blank line between rows, so S002 is accepted one or two lines below
    // S001.
    QVERIFY(page1.at(erste + 1).contains(QStringLiteral("S002")) ||
            page1.at(erste + 2).contains(QStringLiteral("S002")));
    QVERIFY(page1.join(QLatin1Char('\n')).contains(QStringLiteral("Übergang")));
    // Columns: names start where their heading starts, numbers end where theirs ends.
    const int row = lineOf(page1, QStringLiteral("S010"));
    QVERIFY(row > erste);
    QCOMPARE(page1.at(row).indexOf(QStringLiteral("S010")),
             page1.at(kopf).indexOf(QStringLiteral("Nr. ISY")));
    QCOMPARE(page1.at(row).indexOf(QStringLiteral("Übergang")),
             page1.at(kopf).indexOf(QStringLiteral("Straße")));
    const QString number = QStringLiteral("%1.123").arg(3400000 + 10 * 17);
    // Rechtswert has 10 characters, and both it and the number are right-aligned at 110 mm, so
    // their ends may differ by at most one column.
    QVERIFY(std::abs((page1.at(row).indexOf(number) + number.size()) -
                     (page1.at(kopf).indexOf(QStringLiteral("Rechtswert")) + 10)) <= 1);
    // Rows advance 6 mm from 22 mm: row 39 ends at 256 mm, less than 5 mm above the bottom
    // (257 mm), so row 40 starts page 2.
    const int lastOn1 = lineOf(page1, QStringLiteral("S039"));
    QVERIFY(lastOn1 > row);
    QCOMPARE(lineOf(page1, QStringLiteral("S040")), -1);

    const int seite2 = lineOf(page2, QStringLiteral("Seite 2"));
    const int next = lineOf(page2, QStringLiteral("S040"));
    QVERIFY2(seite2 >= 0 && next > lineOf(page2, QStringLiteral("Nr. ISY")),
             qPrintable(page2.join(QLatin1Char('\n'))));
    QVERIFY(lineOf(page2, QStringLiteral("S075")) > next);
    QCOMPARE(lineOf(page2, QStringLiteral("S039")), -1);
    QCOMPARE(lineOf(page2, QStringLiteral("Seite 1")), -1);
}

void TestMMPrinter::printFailures()
{
    TScriptedMessageHandler& messages = fEnv->Messages();
    messages.ClearMessages();
    TMMPrinter p;
    // Without a device or printer, starting fails with one error message.
    QVERIFY(!p.BeginDruckImage());
    QCOMPARE(messages.Messages().size(), 1);
    QCOMPARE(messages.Messages().at(0).sText, QStringLiteral("Es ist kein Drucker verfügbar."));
    QCOMPARE(messages.Messages().at(0).typ, mtFehler);

    // A PDF file in a folder that does not exist.
    QTemporaryDir dir;
    messages.ClearMessages();
    TMMPdfDevice missing(dir.filePath(QStringLiteral("fehlt/liste.pdf")));
    bool ran = false;
    // The output file cannot be opened, so the job lambda never runs and the error is both shown
    // and logged.
    QVERIFY(!p.PrintJob(missing, [&ran](TMMPrinter&) { ran = true; }));
    QVERIFY(!ran);
    QCOMPARE(messages.Messages().size(), 1);
    QVERIFY(messages.Messages().at(0).sText.startsWith(QStringLiteral("Die PDF-Datei \"")));
    QVERIFY(messages.Messages().at(0).sText.contains(QStringLiteral("kann nicht geschrieben werden")));
    QVERIFY(
        fEnv->LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("kann nicht geschrieben werden")));

    // A job that is abandoned leaves the previous file as it was.
    const QString file = dir.filePath(QStringLiteral("alt.pdf"));
    QVERIFY(WriteAll(file, QByteArrayLiteral("vorher")));
    {
        TMMPdfDevice device(file);
        // The job is begun but never finished: destroying the device must leave the earlier
        // content.
        QVERIFY(device.BeginJob(QStringLiteral("abgebrochen")) != nullptr);
    }
    QCOMPARE(ReadAll(file), QByteArrayLiteral("vorher"));

    // A bitmap that cannot be read while printing is reported with its name.
    const QString broken = dir.filePath(QStringLiteral("kaputt.bmp"));
    QVERIFY(WriteAll(broken, QByteArrayLiteral("kein Bild")));
    messages.ClearMessages();
    TMMImageDevice images(MMDefaultLayout(), 50);
    QVERIFY(p.PrintJob(images, [&broken](TMMPrinter& printer) {
        printer.PosY = 10;
        printer.BitmapXY(0, 0, 10, 10, broken, true, false, ciZielDrucker);
        printer.BitmapXY(0, 0, 10, 10, broken + QStringLiteral(".fehlt"), true, false, ciZielDrucker);
    }));
    // Only the unreadable bitmap is reported; the missing file adds no message.
    QCOMPARE(messages.Messages().size(), 1);
    QCOMPARE(messages.Messages().at(0).sText,
             QStringLiteral("Fehler beim Drucken des Bitmaps \"%1\".").arg(broken));
}

QTEST_MAIN(TestMMPrinter)
#include "tst_mm_printer.moc"

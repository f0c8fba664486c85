// Print times of a long list through the millimetre printer.
//
//   QT_QPA_PLATFORM=offscreen bench_print [ROWS] [ROUNDS]
//
// Lays out ROWS list lines (default 10,000; four columns, size 10, a page header on every
// page, new page when less than 5 mm are left) ROUNDS times (default 3) onto
//   pdf       a PDF file at 600 dpi (written safely, then removed)
//   preview   one page of the preview at 100 % (96 dpi): the job runs through all pages and
//             keeps only the one shown, as a page turn in the preview window does
// and prints the first, best, median and worst wall-clock time of each and the page count.

#include "bench_common.h"

#include "print/mm_printer.h"

#include <QGuiApplication>

namespace {

void listJob(TMMPrinter& p, int rows)
{
    const QString font = QStringLiteral("Arial");
    auto header = [&p, &font]() {
        const double top = p.AktPageMinMM();
        p.TextXY(170, top + 6, QStringLiteral("14.12.2026 Seite %1").arg(p.AktSeite()), font, 10, 0, 0,
                 taRight, 0, ciZielDrucker);
        p.LineAbs(0, top + 7, 170, top + 7, 0.2, 0, psSolid, ciZielDrucker);
        p.PosY = top + 9;
        p.TextXY(85, ciVertTwoLines, QStringLiteral("Koordinatenliste"), font, 14, fsBold, 0, taCenter, 0,
                 ciZielDrucker);
        p.TextXY(0, ciVertTwoLines, QStringLiteral("Nr. ISY"), font, 10, 0, 0, taLeft, 0, ciZielDrucker);
        p.TextXY(90, ciVertSameLine, QStringLiteral("Rechtswert"), font, 10, 0, 0, taRight, 0, ciZielDrucker);
        p.TextXY(120, ciVertSameLine, QStringLiteral("Hochwert"), font, 10, 0, 0, taRight, 0, ciZielDrucker);
        p.TextXY(140, ciVertSameLine, QStringLiteral("Höhe"), font, 10, 0, 0, taRight, 0, ciZielDrucker);
    };
    header();
    for (int i = 0; i < rows; ++i) {
        p.TextXY(0, ciVertLineAndHalf, QStringLiteral("SCH%1").arg(i, 6, 10, QLatin1Char('0')), font, 10, 0,
                 0, taLeft, 0, ciZielDrucker);
        p.TextXY(90, ciVertSameLine, QString::number(32500000.0 + i * 1.25, 'f', 3), font, 10, 0, 0, taRight,
                 0, ciZielDrucker);
        p.TextXY(120, ciVertSameLine, QString::number(5800000.0 + i * 0.75, 'f', 3), font, 10, 0, 0, taRight,
                 0, ciZielDrucker);
        p.TextXY(140, ciVertSameLine, QString::number(50.0 + (i % 100) * 0.01, 'f', 3), font, 10, 0, 0,
                 taRight, 0, ciZielDrucker);
        if (p.RestOnPage() < 5) {
            p.SetAktSeite(p.AktSeite() + 1);
            header();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 10000;
    const int rounds = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 3;
    QTextStream out(stdout);
    QTemporaryDir tmp;

    TBenchSeries pdf{"pdf", {}};
    TBenchSeries preview{"preview", {}};
    int pages = 0;
    for (int r = 0; r < rounds; ++r) {
        TMMPrinter printer;
        printer.NewPageAllowed = true;
        const auto job = [rows](TMMPrinter& p) { listJob(p, rows); };
        {
            TMMPdfDevice device(tmp.filePath(QStringLiteral("liste.pdf")));
            QElapsedTimer timer;
            timer.start();
            if (!printer.PrintJob(device, job)) {
                out << "PDF failed\n";
                return 1;
            }
            pdf.values.push_back(ElapsedMs(timer));
            pages = device.PageCount();
        }
        {
            TMMImageDevice device(MMDefaultLayout(), 96);
            device.SetPageRange(pages / 2, pages / 2);
            QElapsedTimer timer;
            timer.start();
            printer.PrintJob(device, job);
            preview.values.push_back(ElapsedMs(timer));
        }
    }
    out << rows << " rows, " << pages << " pages\n";
    pdf.Print(out);
    preview.Print(out);
    return 0;
}

// Coordinate imports and the coordinate window with many points.
//
//   bench_koord [POINTS] [ROUNDS]
//
// Generates POINTS surveyed points (default 100,000) as a fixed-column file in the sample
// project's layout, a CSV file and a LandXML file, then ROUNDS times (default 5):
//   fixed    read the fixed-column file and take its points into an empty list
//   csv      the same for the CSV file
//   landxml  the same for the LandXML file
//   grid     fill the coordinate window's grid from a list of that many points and paint it
//   scroll   20 page-downs through the grid, each painted
//   save     check the grid and put it back into the project's list
// Goals: fixed-column import at most 1 s, CSV and LandXML at most 1.5 s, the grid filled in
// at most 300 ms and scrolling without delay.

#include "bench_common.h"
#include "imports/koord_csv.h"
#include "imports/koord_fixed.h"
#include "imports/koord_landxml.h"
#include "project/projekt.h"
#include "project/ui/koord_window.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

namespace {

QString fixedLine(int i)
{
    // Number 1-10, easting 11-21, northing 23-33, height 36-42, code 44-45, remark 47-52.
    return QStringLiteral("%1%2 %3  %4 %5 %6")
        .arg(QStringLiteral("P%1").arg(i), -10)
        .arg(3456000.0 + i * 0.25, 11, 'f', 3)
        .arg(5678000.0 + i * 0.125, 11, 'f', 3)
        .arg(100.0 + (i % 1000) / 100.0, 7, 'f', 3)
        .arg(i % 3 == 0 ? QStringLiteral("10") : QStringLiteral("11"))
        .arg(QStringLiteral("Rem%1").arg(i % 100), -6);
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int points = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir tmp;
    TBenchProgram program(tmp);
    TdmProjekt projekt;

    QByteArray fixed, csv,
        landxml = "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\"><CgPoints>\n";
    for (int i = 1; i <= points; ++i) {
        fixed += fixedLine(i).toLatin1() + "\r\n";
        csv += QStringLiteral("P%1;%2;%3;%4;%5;Rem%6\r\n")
                   .arg(i)
                   .arg(3456000.0 + i * 0.25, 0, 'f', 3)
                   .arg(5678000.0 + i * 0.125, 0, 'f', 3)
                   .arg(100.0 + (i % 1000) / 100.0, 0, 'f', 3)
                   .arg(i % 3 == 0 ? 10 : 11)
                   .arg(i % 100)
                   .toLatin1();
        landxml += QStringLiteral("<CgPoint name=\"P%1\" code=\"DMP\">%2 %3 %4</CgPoint>\n")
                       .arg(i)
                       .arg(5678000.0 + i * 0.125, 0, 'f', 3)
                       .arg(3456000.0 + i * 0.25, 0, 'f', 3)
                       .arg(100.0 + (i % 1000) / 100.0, 0, 'f', 3)
                       .toLatin1();
    }
    landxml += "</CgPoints></LandXML>\n";
    out << QStringLiteral("%1 points: fixed %2 MB, CSV %3 MB, LandXML %4 MB\n")
               .arg(points)
               .arg(fixed.size() / 1e6, 0, 'f', 1)
               .arg(csv.size() / 1e6, 0, 'f', 1)
               .arg(landxml.size() / 1e6, 0, 'f', 1);

    TKoordFixedOptions fixedOptions = TKoordFixedOptions::FromPara(*Para);
    fixedOptions.uCols = KoordColDemo();
    TKoordCSVOptions csvOptions;
    TBenchSeries sFixed{"fixed", {}}, sCSV{"csv", {}}, sLandXML{"landxml", {}};
    qsizetype taken = 0;
    Measure(sFixed, rounds, [&] {
        TKoordArray list;
        TKoordReadResult r = ReadKoordFixed(fixed, fixedOptions);
        taken = MergeKoordTake(list, r, false).iInserted;
    });
    out << QStringLiteral("fixed: %1 points taken\n").arg(taken);
    Measure(sCSV, rounds, [&] {
        TKoordArray list;
        TKoordReadResult r = ReadKoordCSV(csv, csvOptions);
        taken = MergeKoordTake(list, r, false).iInserted;
    });
    out << QStringLiteral("csv: %1 points taken\n").arg(taken);
    Measure(sLandXML, rounds, [&] {
        TKoordArray list;
        TKoordReadResult r = ReadKoordLandXML(landxml, TPunktCodes());
        taken = MergeKoordTake(list, r, false).iInserted;
    });
    out << QStringLiteral("landxml: %1 points taken\n").arg(taken);

    projekt.arrKoord = ReadKoordFixed(fixed, fixedOptions).arrKoord;
    TfrmKoord frm;
    frm.resize(1400, 900);
    frm.show();
    QApplication::processEvents();
    TBenchSeries sGrid{"grid", {}}, sScroll{"scroll", {}}, sSave{"save", {}};
    Measure(sGrid, rounds, [&] {
        frm.LoadKoordToGrid();
        frm.Grid()->viewport()->repaint();
        QApplication::processEvents();
    });
    QScrollBar* bar = frm.Grid()->verticalScrollBar();
    for (int r = 0; r < rounds; ++r) {
        bar->setValue(0);
        for (int page = 0; page < 20; ++page) {
            QElapsedTimer t;
            t.start();
            bar->setValue(bar->value() + bar->pageStep());
            frm.Grid()->viewport()->repaint();
            sScroll.values.push_back(ElapsedMs(t));
        }
        // and a jump to the end
        QElapsedTimer t;
        t.start();
        bar->setValue(bar->maximum());
        frm.Grid()->viewport()->repaint();
        sScroll.values.push_back(ElapsedMs(t));
    }
    Measure(sSave, rounds, [&] {
        if (!frm.SaveToProjekt())
            out << "save refused\n";
    });
    out << QStringLiteral("grid rows: %1\n").arg(frm.Model()->rowCount());

    for (const TBenchSeries* s : {&sFixed, &sCSV, &sLandXML, &sGrid, &sScroll, &sSave})
        s->Print(out);
    return 0;
}

// Time of the DXF export of a large plan.
//
//   bench_dxf [ROUNDS] [DXF_FILE]
//
// Builds the drawing of a large network as the plan lays it out: 20,000 pipe sections
// (two-vertex lines labelled with name, length and slope) on "Haltung" and "Leitung",
// 20,000 manholes (ptDMP with attribute "DMP" on "Schacht", each written with its two
// outline circles) and 20,000 surveyed points (on "Koord"), 40,000 points in all, every layer
// labelled. Then, ROUNDS times (default 10):
//   text    the DXF bytes in memory
//   write   the whole export into a file (temporary file, renamed over the last one)
// goal: write <= 1000 ms. Prints first, best, median and worst wall-clock milliseconds and the
// size of the file. With DXF_FILE the drawing is written there to look at.

#include "bench_common.h"
#include "frame/log.h"
#include "graphics/dxf_writer.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cmath>

namespace {

constexpr double crX0 = 3512000.0;
constexpr double crY0 = 5810000.0;

void buildNetwork(TGeoLayers& layers)
{
    QRandomGenerator rnd(20261214);
    const int koord = layers.MakeLayer(QStringLiteral("Koord"), QColor(128, 128, 128), QColor(128, 128, 128));
    const int schacht = layers.MakeLayer(QStringLiteral("Schacht"), QColor(38, 36, 210), QColor(38, 36, 210));
    const int haltung = layers.MakeLayer(QStringLiteral("Haltung"), QColor(214, 26, 30), QColor(214, 26, 30));
    const int leitung = layers.MakeLayer(QStringLiteral("Leitung"), QColor(249, 150, 55), QColor(249, 150, 55));
    const int cols = 200;
    const int rows = 100;
    std::vector<TPnt> manholes;
    manholes.reserve(std::size_t(cols * rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            TPnt p;
            p.sNr = QStringLiteral("S%1").arg(r * cols + c, 6, 10, QLatin1Char('0'));
            p.sAttribut = QStringLiteral("DMP");
            p.dX = crX0 + c * 35.0 + rnd.generateDouble() * 10.0;
            p.dY = crY0 + r * 40.0 + rnd.generateDouble() * 10.0;
            p.dZ = 100.0 + rnd.generateDouble();
            p.PntType = ptDMP;
            p.ObjektArt = 2;
            manholes.push_back(p);
            layers.AddPnt(schacht, p);
            layers.AddPointText(koord, p.dX + 1.5, p.dY - 1.0, p.dZ, ptPlus3,
                                QStringLiteral("%1").arg(100000 + r * cols + c), QString());
        }
    }
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            int to = 0;
            if (c + 1 < cols && ((r + c) % 2 == 0 || r + 1 == rows))
                to = r * cols + c + 1;
            else if (r + 1 < rows)
                to = (r + 1) * cols + c;
            else
                to = r * cols + c - 1;
            TPnt s = manholes[std::size_t(r * cols + c)];
            TPnt e = manholes[std::size_t(to)];
            s.ObjektArt = e.ObjektArt = 1;
            s.PntType = e.PntType = ptUnknown;
            const double len = std::hypot(e.dX - s.dX, e.dY - s.dY);
            const QString label = QStringLiteral("H%1 %2m %3%")
                                      .arg(n, 6, 10, QLatin1Char('0'))
                                      .arg(len, 0, 'f', 2)
                                      .arg(0.85, 0, 'f', 2);
            layers.AddLine(n % 7 == 0 ? leitung : haltung, s, e, label);
            ++n;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 10;
    const QString keep = args.size() > 2 ? args.at(2) : QString();

    QTemporaryDir tmp;
    InitLog(tmp.filePath(QStringLiteral("log")));

    QElapsedTimer timer;
    timer.start();
    TGeoLayers layers;
    buildNetwork(layers);
    int points = 0;
    int lines = 0;
    for (int h = 0; h < layers.LayerCount(); ++h) {
        points += int(layers.Layer(h)->Points().size());
        lines += int(layers.Layer(h)->Lines().size());
    }
    out << "drawing: " << lines << " lines, " << points << " points, built in " << ElapsedMs(timer) << " ms\n";

    TBenchSeries text{"text", {}};
    TBenchSeries write{"write", {}};
    const QString file = tmp.filePath(QStringLiteral("plan.dxf"));
    qsizetype size = 0;
    for (int i = 0; i < rounds; ++i) {
        timer.restart();
        size = DXFText(layers).size();
        text.values.push_back(ElapsedMs(timer));

        timer.restart();
        QString error;
        if (!MakeDXF(file, layers, TDXFOptions(), error)) {
            out << error << "\n";
            return 1;
        }
        write.values.push_back(ElapsedMs(timer));
    }
    out << "file: " << size << " bytes\n";
    text.Print(out);
    write.Print(out);
    out << "goal: write <= 1000 ms\n";
    if (!keep.isEmpty()) {
        QString error;
        if (!MakeDXF(QFileInfo(keep).absoluteFilePath(), layers, TDXFOptions(), error)) {
            out << error << "\n";
            return 1;
        }
        out << "written to " << keep << "\n";
    }
    return 0;
}

// Paint and pick times of the plan drawing.
//
//   bench_geo_canvas [ROUNDS] [PNG_DIR]
//
// Builds the drawing of a large network the way the plan view lays it out: 20,000 pipe
// sections (two-vertex lines with a label of name, length and slope) over 7 km x 4 km on the
// layers "Haltung" and "Leitung", 20,000 manholes (ptDMP on "Schacht") and 20,000 surveyed
// points (ptPlus3 on "Koord"), 40,000 points in all. Then, ROUNDS times (default 20), into a
// 1600 x 1000 image with the plan view's margins, no axes, crosses or legend:
//   off       the whole network, labels off                 goal <= 50 ms
//   on        the whole network, every layer labelled        goal <= 150 ms
//   on-all    the same without label decluttering (every label written; for comparison)
//   zoom8     labels on, zoomed in 8 times about the centre
// and for picking: "index" builds the pick index (after the layers changed), "pick" and
// "pick-line" are 1,000 point and line picks per round at random places with the canvas's
// 10-pixel tolerance (goal <= 2 ms each; median, 99th and 99.9th percentile and worst).
// Prints first, best, median and worst wall-clock milliseconds and the median processor time.
// With PNG_DIR the pictures are saved there to look at.

#include "bench_common.h"
#include "frame/log.h"
#include "graphics/geo_pick.h"
#include "graphics/geo_render.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

void planStyle(TGeoRenderer& renderer)
{
    TGeoGraphStyle& s = renderer.Style();
    s.Positions.iXAxisLeft = 2;
    s.Positions.iXAxisRight = 2;
    s.Positions.iYAxisTop = 0;
    s.Positions.iYAxisBottom = 2;
    s.bShowTicks = false;
    s.bShowCross = false;
    s.bShowLayerTitles = false;
    s.Colors.cGraphBkGnd = Qt::white;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 20;
    const QString pngDir = args.size() > 2 ? args.at(2) : QString();

    // The log is on, as in the program (one line per drawn layer and picture).
    QTemporaryDir tmp;
    InitLog(tmp.filePath(QStringLiteral("log")));

    QElapsedTimer timer;
    timer.start();
    TGeoLayers layers;
    BuildBenchDrawing(layers);
    int points = 0;
    int lines = 0;
    for (int h = 0; h < layers.LayerCount(); ++h) {
        points += int(layers.Layer(h)->Points().size());
        lines += int(layers.Layer(h)->Lines().size());
    }
    out << "drawing: " << lines << " lines, " << points << " points, built in " << ElapsedMs(timer) << " ms\n";

    TGeoRenderer renderer;
    planStyle(renderer);
    const QSize size(1600, 1000);
    TGeoTransform transform;
    transform.SetPlotRect(renderer.PlotRect(size));
    transform.SetFullExtent(layers.Extent(false));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);

    auto paint = [&](TBenchSeries& series) {
        const double cpu0 = ThreadProcessorMs();
        timer.restart();
        QPainter painter(&image);
        renderer.Render(painter, size, layers, transform);
        painter.end();
        series.values.push_back(ElapsedMs(timer));
        series.cpu.push_back(ThreadProcessorMs() - cpu0);
    };
    auto setLabels = [&](bool on) {
        for (int h = 0; h < layers.LayerCount(); ++h)
            layers.SetLayerShowText(h, on);
    };
    auto save = [&](const char* name) {
        if (!pngDir.isEmpty())
            image.save(QDir(pngDir).filePath(QLatin1String(name) + QStringLiteral(".png")));
    };

    TBenchSeries off{"off", {}};
    TBenchSeries on{"on", {}};
    TBenchSeries onAll{"on-all", {}};
    TBenchSeries zoom8{"zoom8", {}};
    int drawn = 0;
    int skipped = 0;
    int drawnAll = 0;
    for (int i = 0; i < rounds; ++i) {
        setLabels(false);
        paint(off);
        if (i == 0)
            save("off");
        setLabels(true);
        paint(on);
        drawn = renderer.LabelsDrawn();
        skipped = renderer.LabelsSkipped();
        if (i == 0)
            save("on");
        renderer.Style().bDeclutterLabels = false;
        paint(onAll);
        drawnAll = renderer.LabelsDrawn();
        renderer.Style().bDeclutterLabels = true;
        transform.SetZoom(1.0);
        transform.SetMaxZoom(8.0);
        transform.SetZoom(8.0);
        paint(zoom8);
        if (i == 0)
            save("zoom8");
        transform.ZoomAll();
    }
    off.Print(out);
    on.Print(out);
    out << "           labels written " << drawn << ", left out " << skipped << "\n";
    onAll.Print(out);
    out << "           labels written " << drawnAll << "\n";
    zoom8.Print(out);

    // Picking with the canvas's tolerance of 10 pixels at "Zoom all".
    TBenchSeries index{"index", {}};
    std::vector<double> picks;
    std::vector<double> linePicks;
    QRandomGenerator rnd(7);
    const TGeoExtent full = layers.Extent(false);
    const double tol = 10.0 * transform.Scale();
    int hits = 0;
    for (int i = 0; i < rounds; ++i) {
        TGeoPickIndex pickIndex;
        layers.SetLayerEnabled(0, true); // a change, as after new data
        timer.restart();
        pickIndex.Update(layers);
        index.values.push_back(ElapsedMs(timer));
        for (int q = 0; q < 1000; ++q) {
            const double x = full.dMinX + rnd.generateDouble() * full.Width();
            const double y = full.dMinY + rnd.generateDouble() * full.Height();
            timer.restart();
            const TGeoPick p = pickIndex.PickPoint(x, y, tol, tol);
            picks.push_back(ElapsedMs(timer));
            hits += p.bMatch ? 1 : 0;
            timer.restart();
            pickIndex.PickLine(x, y, tol, tol);
            linePicks.push_back(ElapsedMs(timer));
        }
    }
    index.Print(out);
    auto printPicks = [&](const char* name, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        out << QStringLiteral("%1  median %2 ms  99% %3 ms  99.9% %4 ms  worst %5 ms  (%6 picks)\n")
                   .arg(QLatin1String(name), -10)
                   .arg(v[v.size() / 2], 9, 'f', 4)
                   .arg(v[v.size() * 99 / 100], 9, 'f', 4)
                   .arg(v[v.size() * 999 / 1000], 9, 'f', 4)
                   .arg(v.back(), 9, 'f', 4)
                   .arg(v.size());
    };
    printPicks("pick", picks);
    printPicks("pick-line", linePicks);
    out << "           (" << hits << " point hits; a worst time far above the 99.9% is the machine's, not the "
                             "index's)\n";
    DoneLog();
    return 0;
}

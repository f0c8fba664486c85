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
#include <ctime>
#include <vector>

namespace {

// Processor time of this thread in milliseconds: what a paint costs on an otherwise idle
// machine (the wall-clock time also counts the other programs sharing the processors).
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct TSeries
{
    const char* sName;
    std::vector<double> values;
    std::vector<double> cpu;

    void Print(QTextStream& out) const
    {
        std::vector<double> s = values;
        std::sort(s.begin(), s.end());
        std::vector<double> c = cpu;
        std::sort(c.begin(), c.end());
        const QString cpuText =
            c.empty() ? QString() : QStringLiteral("  cpu median %1 ms").arg(c[c.size() / 2], 9, 'f', 3);
        out << QStringLiteral("%1  first %2 ms  best %3 ms  median %4 ms  worst %5 ms%6  (%7 runs)\n")
                   .arg(QLatin1String(sName), -10)
                   .arg(values.front(), 9, 'f', 3)
                   .arg(s.front(), 9, 'f', 3)
                   .arg(s[s.size() / 2], 9, 'f', 3)
                   .arg(s.back(), 9, 'f', 3)
                   .arg(cpuText)
                   .arg(values.size());
    }
};

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

constexpr double crX0 = 3512000.0;
constexpr double crY0 = 5810000.0;

void buildNetwork(TGeoLayers& layers)
{
    QRandomGenerator rnd(20260214);
    const int koord = layers.MakeLayer(QStringLiteral("Koord"), QColor(128, 128, 128), QColor(128, 128, 128));
    const int schacht = layers.MakeLayer(QStringLiteral("Schacht"), QColor(38, 36, 210), QColor(38, 36, 210));
    const int ap = layers.MakeLayer(QStringLiteral("AP"), QColor(0, 219, 240), QColor(0, 219, 240));
    const int haltung = layers.MakeLayer(QStringLiteral("Haltung"), QColor(214, 26, 30), QColor(214, 26, 30));
    const int leitung = layers.MakeLayer(QStringLiteral("Leitung"), QColor(249, 150, 55), QColor(249, 150, 55));
    layers.SetPntStyle(koord, ptPlus3);
    layers.SetPntStyle(schacht, ptDMP);
    layers.SetPntStyle(ap, ptCircle1);
    Q_UNUSED(ap);
    // Manholes on a jittered grid 200 x 100 over 7 km x 4 km; each pipe runs from a manhole to
    // its eastern or northern neighbour.
    const int cols = 200;
    const int rows = 100;
    std::vector<QPointF> manholes;
    manholes.reserve(std::size_t(cols * rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double x = crX0 + c * 35.0 + rnd.generateDouble() * 10.0;
            const double y = crY0 + r * 40.0 + rnd.generateDouble() * 10.0;
            manholes.emplace_back(x, y);
            TPnt p;
            p.sNr = QStringLiteral("S%1").arg(r * cols + c, 6, 10, QLatin1Char('0'));
            p.sAttribut = QStringLiteral("DMP");
            p.dX = x;
            p.dY = y;
            p.dZ = 100.0;
            p.PntType = ptDMP;
            p.ObjektArt = 2;
            layers.AddPnt(schacht, p);
            layers.AddPointText(koord, x + 1.5, y - 1.0, 100.0, ptPlus3, QStringLiteral("%1").arg(100000 + r * cols + c),
                                QString());
        }
    }
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // East or north by turns; along the last row east, along the last column north;
            // the far corner connects to its western neighbour.
            const QPointF a = manholes[std::size_t(r * cols + c)];
            int to = 0;
            if (c + 1 < cols && ((r + c) % 2 == 0 || r + 1 == rows))
                to = r * cols + c + 1;
            else if (r + 1 < rows)
                to = (r + 1) * cols + c;
            else
                to = r * cols + c - 1;
            const QPointF b = manholes[std::size_t(to)];
            TPnt s;
            s.dX = a.x();
            s.dY = a.y();
            s.ObjektArt = 1;
            TPnt e = s;
            e.dX = b.x();
            e.dY = b.y();
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            const QString label =
                QStringLiteral("H%1 %2m %3%").arg(n, 6, 10, QLatin1Char('0')).arg(len, 0, 'f', 2).arg(0.85, 0, 'f', 2);
            layers.AddLine(n % 7 == 0 ? leitung : haltung, s, e, label);
            ++n;
        }
    }
}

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    buildNetwork(layers);
    int points = 0;
    int lines = 0;
    for (int h = 0; h < layers.LayerCount(); ++h) {
        points += int(layers.Layer(h)->Points().size());
        lines += int(layers.Layer(h)->Lines().size());
    }
    out << "drawing: " << lines << " lines, " << points << " points, built in " << ms(timer) << " ms\n";

    TGeoRenderer renderer;
    planStyle(renderer);
    const QSize size(1600, 1000);
    TGeoTransform transform;
    transform.SetPlotRect(renderer.PlotRect(size));
    transform.SetFullExtent(layers.Extent(false));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);

    auto paint = [&](TSeries& series) {
        const double cpu0 = cpuMs();
        timer.restart();
        QPainter painter(&image);
        renderer.Render(painter, size, layers, transform);
        painter.end();
        series.values.push_back(ms(timer));
        series.cpu.push_back(cpuMs() - cpu0);
    };
    auto setLabels = [&](bool on) {
        for (int h = 0; h < layers.LayerCount(); ++h)
            layers.SetLayerShowText(h, on);
    };
    auto save = [&](const char* name) {
        if (!pngDir.isEmpty())
            image.save(QDir(pngDir).filePath(QLatin1String(name) + QStringLiteral(".png")));
    };

    TSeries off{"off", {}, {}};
    TSeries on{"on", {}, {}};
    TSeries onAll{"on-all", {}, {}};
    TSeries zoom8{"zoom8", {}, {}};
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
    TSeries index{"index", {}, {}};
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
        index.values.push_back(ms(timer));
        for (int q = 0; q < 1000; ++q) {
            const double x = full.dMinX + rnd.generateDouble() * full.Width();
            const double y = full.dMinY + rnd.generateDouble() * full.Height();
            timer.restart();
            const TGeoPick p = pickIndex.PickPoint(x, y, tol, tol);
            picks.push_back(ms(timer));
            hits += p.bMatch ? 1 : 0;
            timer.restart();
            pickIndex.PickLine(x, y, tol, tol);
            linePicks.push_back(ms(timer));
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

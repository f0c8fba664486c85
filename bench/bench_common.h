#pragma once

// What the benchmarks share: a series of timings and its summary, processor time, the large
// network file, the program's environment and settings in a temporary folder, and the object
// editor with a network loaded.

#include "editor/ata_frame.h"
#include "editor/object_tree.h"
#include "frame/environment.h"
#include "graphics/geo_layer.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QHBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

// The wall-clock milliseconds of one step, in the order measured, and optionally the processor
// milliseconds of each.
struct TBenchSeries
{
    const char* sName;
    std::vector<double> values;
    std::vector<double> cpu{}; // empty: not measured

    // "name  first … ms  best … ms  median … ms  worst … ms[  cpu median … ms]  (n runs)"
    void Print(QTextStream& out) const
    {
        if (values.empty())
            return;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::vector<double> cpuSorted = cpu;
        std::sort(cpuSorted.begin(), cpuSorted.end());
        const QString cpuText = cpuSorted.empty() ? QString()
                                                  : QStringLiteral("  cpu median %1 ms")
                                                        .arg(cpuSorted[cpuSorted.size() / 2], 9, 'f', 3);
        out << QStringLiteral("%1  first %2 ms  best %3 ms  median %4 ms  worst %5 ms%6  (%7 runs)\n")
                   .arg(QLatin1String(sName), -10)
                   .arg(values.front(), 9, 'f', 3)
                   .arg(sorted.front(), 9, 'f', 3)
                   .arg(sorted[sorted.size() / 2], 9, 'f', 3)
                   .arg(sorted.back(), 9, 'f', 3)
                   .arg(cpuText)
                   .arg(values.size());
    }
};

inline double ElapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Processor time of the whole program in milliseconds (all threads): on a machine shared with
// builds it says what a step costs, while the wall clock also counts the waiting.
inline double ProcessorMs()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// Processor time of the calling thread in milliseconds: what a paint costs on an otherwise
// idle machine.
inline double ThreadProcessorMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs `step` `rounds` times and adds the wall-clock time of each run to `series`.
template <typename F> void Measure(TBenchSeries& series, int rounds, F&& step)
{
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        step();
        series.values.push_back(ElapsedMs(t));
    }
}

// Windows are drawn offscreen unless the caller chose a platform.
inline void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The ISYBAU file named on the command line, or (for none or "-") the 20,000-object network
// generated into `tmp` with ../shared/tools/make-large-isybau.py --copies 64. Empty when the
// generator failed (said on `out`).
inline QString LargeNetworkFile(const QString& given, const QTemporaryDir& tmp, QTextStream& out)
{
    if (!given.isEmpty() && given != QLatin1String("-"))
        return given;
    const QString file = tmp.filePath(QStringLiteral("big.xml"));
    // The build knows where the shared data lies (__FILE__ may be relative under ccache).
    const QString script = QStringLiteral(DRENOVA_SHARED_DIR "/tools/make-large-isybau.py");
    out << "generating " << file << " with " << script << " --copies 64\n";
    out.flush();
    const int rc = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                     {script, QStringLiteral("--copies"), QStringLiteral("64"),
                                      QStringLiteral("--out"), file});
    if (rc != 0) {
        out << "generator failed (" << rc << ")\n";
        return QString();
    }
    return file;
}

// The program's environment in `tmp`, nothing of the machine's own.
inline std::unique_ptr<TEnv> MakeBenchEnv(const QTemporaryDir& tmp)
{
    QDir(tmp.path()).mkpath(QStringLiteral("prog"));
    TEnvOptions options;
    options.sExecutable = tmp.filePath(QStringLiteral("prog/Drenova"));
    options.sRoamingAppData = tmp.filePath(QStringLiteral("config"));
    options.sCommonAppData = tmp.filePath(QStringLiteral("common"));
    return std::make_unique<TEnv>(options);
}

// The program's environment and settings in `tmp`, nothing of the machine's own.
struct TBenchProgram
{
    std::unique_ptr<TEnv> env;
    std::unique_ptr<TPara> para;

    explicit TBenchProgram(const QTemporaryDir& tmp)
    {
        env = MakeBenchEnv(tmp);
        para = std::make_unique<TPara>(tmp.filePath(QStringLiteral("docs")));
        para->LoadParams();
    }
    ~TBenchProgram()
    {
        para.reset();
        env.reset();
    }
};

// Tree and object editor side by side with the field catalogue, wired as the main window wires
// them and shown offscreen. Build it after the data modules.
struct TBenchEditor
{
    QWidget window;
    TfraXML* tree = nullptr;
    TfraATA* frame = nullptr;
    std::unique_ptr<TIsyFlds> flds;

    TBenchEditor()
    {
        window.resize(1400, 900);
        auto* layout = new QHBoxLayout(&window);
        tree = new TfraXML(&window);
        frame = new TfraATA(&window);
        layout->addWidget(tree, 1);
        layout->addWidget(frame, 3);
        flds = std::make_unique<TIsyFlds>();
        TIsyFldsHosts hosts;
        hosts.pATA = frame->PanelHost();
        hosts.aFraATA = frame;
        flds->LoadFlds(hosts);
        flds->fOnGetWorkState = [t = tree] { return t->GetWorkState(); };
        flds->fOnSetWorkState = [t = tree](TWorkState state) { t->SetWorkState(state); };
        frame->ConnectFields(flds.get());
        frame->SetTree(tree);
        QObject::connect(tree, &TfraXML::LoadATA, frame, &TfraATA::LoadXMLToFlds);
        frame->Init();
        window.show();
    }
};

// The program's settings, data modules and object editor in `tmp`, built in that order (and
// torn down in reverse), ready for a network file.
struct TBenchNetworkEditor
{
    TBenchProgram program;
    std::unique_ptr<TmodRef> ref = std::make_unique<TmodRef>();
    std::unique_ptr<TdmProjekt> projekt = std::make_unique<TdmProjekt>();
    std::unique_ptr<TdmXML> xml = std::make_unique<TdmXML>();
    TBenchEditor editor;

    explicit TBenchNetworkEditor(const QTemporaryDir& tmp)
        : program(tmp)
    {
    }

    // Loads `file`, builds the tree and reads the name lists; false with the reason on `out`.
    bool Load(const QString& file, QTextStream& out)
    {
        if (!xml->LoadXMLFromFile(file)) {
            out << "cannot read " << file << ": " << xml->LoadError() << "\n";
            return false;
        }
        editor.tree->Init();
        editor.frame->LoadATAList();
        return true;
    }
};

// The drawing of a large network for the drawing benchmarks: manholes on a jittered grid of
// 200 x 100 over 7 km x 4 km with their coordinate labels, and 20,000 labelled pipes, each from
// a manhole to its eastern or northern neighbour (along the last row east, along the last
// column north, the far corner to its western neighbour); every seventh is a Leitung.
inline void BuildBenchDrawing(TGeoLayers& layers)
{
    QRandomGenerator rnd(20261214);
    const int koord = layers.MakeLayer(QStringLiteral("Koord"), QColor(128, 128, 128), QColor(128, 128, 128));
    const int schacht = layers.MakeLayer(QStringLiteral("Schacht"), QColor(38, 36, 210), QColor(38, 36, 210));
    const int haltung = layers.MakeLayer(QStringLiteral("Haltung"), QColor(214, 26, 30), QColor(214, 26, 30));
    const int leitung = layers.MakeLayer(QStringLiteral("Leitung"), QColor(249, 150, 55), QColor(249, 150, 55));
    layers.SetPntStyle(koord, ptPlus3);
    layers.SetPntStyle(schacht, ptDMP);
    constexpr double crX0 = 3512000.0;
    constexpr double crY0 = 5810000.0;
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

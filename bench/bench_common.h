#pragma once

// What the benchmarks share: a series of timings and its summary, the large network file,
// the program's environment and settings in a temporary folder, and the object editor.

#include "editor/ata_frame.h"
#include "editor/object_tree.h"
#include "frame/environment.h"
#include "model/ui/isy_flds.h"
#include "settings/para.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QHBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

// The wall-clock milliseconds of one step, in the order measured.
struct TBenchSeries
{
    const char* sName;
    std::vector<double> values;

    // "name  first … ms  best … ms  median … ms  worst … ms  (n runs)"
    void Print(QTextStream& out) const
    {
        if (values.empty())
            return;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        out << QStringLiteral("%1  first %2 ms  best %3 ms  median %4 ms  worst %5 ms  (%6 runs)\n")
                   .arg(QLatin1String(sName), -10)
                   .arg(values.front(), 9, 'f', 3)
                   .arg(sorted.front(), 9, 'f', 3)
                   .arg(sorted[sorted.size() / 2], 9, 'f', 3)
                   .arg(sorted.back(), 9, 'f', 3)
                   .arg(values.size());
    }
};

inline double ElapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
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

// The program's environment and settings in `tmp`, nothing of the machine's own.
struct TBenchProgram
{
    std::unique_ptr<TEnv> env;
    std::unique_ptr<TPara> para;

    explicit TBenchProgram(const QTemporaryDir& tmp)
    {
        QDir(tmp.path()).mkpath(QStringLiteral("prog"));
        TEnvOptions options;
        options.sExecutable = tmp.filePath(QStringLiteral("prog/Drenova"));
        options.sRoamingAppData = tmp.filePath(QStringLiteral("config"));
        options.sCommonAppData = tmp.filePath(QStringLiteral("common"));
        env = std::make_unique<TEnv>(options);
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

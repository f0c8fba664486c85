// The content checks ("Plausibilitätsprüfung") over a large network.
//
//   bench_checks [ISYBAU_FILE|-] [ROUNDS]
//
// Without ISYBAU_FILE the 20,000-object network is generated first (bench_common.h). Then,
// ROUNDS times (default 10), every check of the table over the whole document, the index of
// the objects built anew each time. Prints the first, best, median and worst wall-clock and
// processor time in milliseconds and the number of findings per check. Goal: all checks over the 20,000-object network at most 1 s.

#include "bench_common.h"
#include "checks/plausi.h"
#include "frame/log.h"
#include "model/xml_dom.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int rounds = std::max(1, args.value(2, QStringLiteral("10")).toInt());
    QTemporaryDir tmp;
    const QString file = LargeNetworkFile(args.value(1), tmp, out);
    if (file.isEmpty())
        return 1;
    InitLog(tmp.filePath(QStringLiteral("log")));

    TXMLDocument doc;
    try {
        doc.loadFromFile(file);
    } catch (const EXMLError& e) {
        out << "cannot read " << file << ": " << e.text() << "\n";
        return 1;
    }

    // Wall-clock and processor time: on a busy machine the processor time says what the
    // checks cost.
    TBenchSeries all{"all", {}};
    TBenchSeries cpu{"all (cpu)", {}};
    QList<TPlausiFund> funde;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double c0 = ProcessorMs();
        funde = RunPlausiChecks(doc.root());
        cpu.values.push_back(ProcessorMs() - c0);
        all.values.push_back(ElapsedMs(timer));
    }
    QHash<QString, int> perCode;
    for (const TPlausiFund& f : funde)
        ++perCode[f.sCode];
    all.Print(out);
    cpu.Print(out);
    out << "findings: " << funde.size() << "\n";
    for (const TPlausiCheck& check : PlausiChecks())
        out << "  " << check.svCode.toString() << " " << PlausiStufeText(check.Stufe) << ": "
            << perCode.value(check.svCode.toString()) << "  (" << check.svTitel.toString() << ")\n";
    DoneLog();
    return 0;
}

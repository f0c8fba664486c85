// Importing a large K-LK-ST file into a new project, as "ISYBAU K-LK-ST importieren" does.
//
//   bench_klkst [MANHOLES] [checks]
//
// Generates a K file with MANHOLES manholes (default 10,000) on a grid and as many pipe
// sections, each from a manhole to its eastern or northern neighbour, builds the program's
// modules and windows offscreen as drenova-cli does, makes a new project and then times:
//   parse      the reader over the lines (record lists, lookups of the pipe ends)
//   transfer   every record into the document as the window's import does: values,
//              derived heights and lengths, geometry, the store, then tree, name lists and
//              plan once (the checks before storing switched off, as the window's default;
//              with "checks" switched on)
//   save       "Projekt speichern"
// Goal: parse and transfer together at most 10 s for 10,000 manholes and 10,000 pipes.

#include "bench_common.h"
#include "common/fixed_columns.h"
#include "editor/main_window.h"
#include "editor/program.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "imports/klkst.h"
#include "imports/ui/klkst_transfer.h"
#include "project/projekt.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace {

QString num(double value, int width, int decimals)
{
    return QString::number(value, 'f', decimals).rightJustified(width);
}

QStringList generate(int manholes)
{
    const int cols = std::max(1, int(std::sqrt(double(manholes)) * 2));
    QStringList lines;
    lines << FixedColumns({{1, QStringLiteral("K ")}, {3, QStringLiteral("2001")}, {8, QStringLiteral("Bench")},
                    {18, QStringLiteral("4711")}})
          << FixedColumns({{1, QStringLiteral("K ")}, {3, QStringLiteral("Bench")}});
    auto name = [](const char* prefix, int i) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 6, 10, QLatin1Char('0')); };
    for (int i = 0; i < manholes; ++i) {
        const double x = 3512000.0 + (i % cols) * 35.0;
        const double y = 5810000.0 + (i / cols) * 40.0;
        lines << FixedColumns({{1, QStringLiteral("KS 1")}, {5, name("S", i)}, {25, num(x, 11, 2)}, {36, num(y, 11, 2)},
                        {47, QStringLiteral("0")}, {49, num(102.5, 8, 2)}, {57, QStringLiteral("0")},
                        {59, QStringLiteral("0")}})
              << FixedColumns({{1, QStringLiteral("KS 2")}, {15, QStringLiteral("R")}, {56, num(100.0, 8, 2)},
                        {67, QStringLiteral("1980")}})
              << QStringLiteral("KS 3");
    }
    for (int i = 0; i < manholes; ++i) {
        const int to = (i + 1) % cols != 0 && i + 1 < manholes ? i + 1 : (i + cols < manholes ? i + cols : std::max(0, i - 1));
        lines << FixedColumns({{1, QStringLiteral("KH 1")}, {5, name("H", i)}, {25, name("S", i)}, {35, name("S", to)},
                        {45, num(100.1, 8, 2)}, {53, num(99.9, 8, 2)}, {74, num(35.0, 7, 2)}})
              << FixedColumns({{1, QStringLiteral("KH 2")}, {15, QStringLiteral("0")}, {21, QStringLiteral("B")},
                        {26, QStringLiteral("1980")}})
              << QStringLiteral("KH 3");
    }
    return lines;
}

} // namespace

int main(int argc, char* argv[])
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int manholes = std::max(1, app.arguments().value(1, QStringLiteral("10000")).toInt());
    const bool checks = app.arguments().value(2) == QLatin1String("checks");

    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        out << "no temporary folder\n";
        return 1;
    }
    InitLog(tmp.filePath(QStringLiteral("log")));
    TScriptedMessageHandler messages;
    SetMessageHandler(&messages);
    int result = 0;
    {
        // The program makes its own settings: only the environment comes from here.
        const std::unique_ptr<TEnv> env = MakeBenchEnv(tmp);
        TProgram program;
        TfrmMain& m = program.Main();
        const QString projekt = tmp.filePath(QStringLiteral("Bench.xmlprj"));
        m.fFileDialog = [&projekt](const TFileDialogRequest&) { return projekt; };
        m.ProjektNeu();

        const QStringList lines = generate(manholes);
        out << "lines      " << lines.size() << "\n";
        QElapsedTimer t;
        t.start();
        TKLKSTReader reader;
        const TKLKSTRunResult run = reader.Run(lines);
        const double parse = ElapsedMs(t);
        t.start();
        const TKLKSTSummary summary = KLKSTTransfer(m, reader, !checks);
        QCoreApplication::processEvents();
        const double transfer = ElapsedMs(t);
        t.start();
        const bool saved = m.SaveProjekt();
        const double save = ElapsedMs(t);
        out << "parse      " << QString::number(parse, 'f', 1) << " ms\n"
            << "transfer   " << QString::number(transfer, 'f', 1) << " ms ("
            << QString::number(transfer / std::max(1, summary.iCreated), 'f', 3) << " ms per object)\n"
            << "save       " << QString::number(save, 'f', 1) << " ms\n"
            << summary.Lines().constFirst() << "\n";
        if (run != krOk || summary.iCreated != 2 * manholes || !saved) {
            out << "the import did not do what it should\n";
            result = 1;
        }
        env->WriteEndKeys();
    }
    SetMessageHandler(nullptr);
    DoneLog();
    return result;
}

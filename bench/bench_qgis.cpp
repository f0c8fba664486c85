// The QGIS import of a large GIS export.
//
//   bench_qgis [ISYBAU_FILE] [ROWS]
//
// Without ISYBAU_FILE the 20,000-object network is generated first (see LargeNetworkFile).
// ROWS (default 10,000) manhole rows and as many pipe rows (a bent line of three vertices each,
// between two of the new manholes) are generated as QGIS writes them, then imported into the
// loaded network: the rows are read and stored, then the tree and the name lists are rebuilt
// once, as the window and drenova-cli do. A second run imports the same files again, so
// that every row changes an existing object. Prints each step's wall-clock time and the
// processor time of the whole round (on a machine shared with builds the wall clock shows the
// waiting too). Goal: the
// whole import of 10,000 + 10,000 rows, the stores included, within 10 s.

#include "bench_common.h"
#include "imports/delimited_rows.h"
#include "imports/qgis_import.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int rows = std::max(1, args.value(2, QStringLiteral("10000")).toInt());
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        out << "no temporary folder\n";
        return 1;
    }
    const QString file = LargeNetworkFile(args.value(1), tmp, out);
    if (file.isEmpty())
        return 1;

    TBenchNetworkEditor net(tmp);
    if (!net.Load(file, out))
        return 1;
    TdmXML* xml = net.xml.get();
    TBenchEditor& editor = net.editor;

    // The two files as QGIS writes them (UTF-8, comma, WKT quoted).
    QByteArray schacht = "X,Y,Z,FID,Code,Nummer,Objektart,Knotentyp,Bem,Rechtswert,Hochwert,Punkthoehe,Tiefe,Mat,DN,Sohle\n";
    QByteArray haltung = "WKT,FID,Code,Nummer,Objektart,Kantentyp,Bem,X,Y,Z,Mat,DN,Laenge,Gef,Von,Nach,SV,SN\n";
    for (int i = 0; i < rows; ++i) {
        const double x = 3500000.0 + (i % 100) * 30.0;
        const double y = 5800000.0 + (i / 100) * 30.0;
        schacht += QStringLiteral("%1,%2,%3,%4,SCH,QB%4,2,0,Schacht %4,,,,2.%5,B,1000,\n")
                       .arg(x, 0, 'f', 3)
                       .arg(y, 0, 'f', 3)
                       .arg(100.0 - i * 0.001, 0, 'f', 3)
                       .arg(i)
                       .arg(i % 90 + 10)
                       .toUtf8();
        const int next = (i + 1) % rows;
        const double nx = 3500000.0 + (next % 100) * 30.0;
        const double ny = 5800000.0 + (next / 100) * 30.0;
        haltung += QStringLiteral("\"LINESTRING (%1 %2,%3 %4,%5 %6)\",%7,HAL,QBH%7,1,0,,,,,B,300,30.00,0.5,QB%7,QB%8,97.5,97.3\n")
                       .arg(x, 0, 'f', 3)
                       .arg(y, 0, 'f', 3)
                       .arg((x + nx) / 2 + 1, 0, 'f', 3)
                       .arg((y + ny) / 2 + 1, 0, 'f', 3)
                       .arg(nx, 0, 'f', 3)
                       .arg(ny, 0, 'f', 3)
                       .arg(i)
                       .arg(next)
                       .toUtf8();
    }

    for (const char* round : {"insert", "overwrite"}) {
        QElapsedTimer total;
        total.start();
        const double cpuStart = ProcessorMs();
        QElapsedTimer t;
        t.start();
        const QStringList schachtLines = DecodeTextLines(schacht);
        const QStringList haltungLines = DecodeTextLines(haltung);
        const double decode = ElapsedMs(t);
        t.restart();
        const TQGisRunResult s = ImportQGisLines(xml->XMLDoc, qpSchacht, schachtLines, TQGisPageSettings::Defaults(qpSchacht),
                                                 TQGisNumberFormat{}, TQGisRunOptions{});
        const double schachtMs = ElapsedMs(t);
        t.restart();
        const TQGisRunResult h = ImportQGisLines(xml->XMLDoc, qpHaltung, haltungLines, TQGisPageSettings::Defaults(qpHaltung),
                                                 TQGisNumberFormat{}, TQGisRunOptions{});
        const double haltungMs = ElapsedMs(t);
        t.restart();
        editor.tree->Init();
        editor.frame->LoadATAList();
        const double refresh = ElapsedMs(t);
        out << QStringLiteral("%1: decode %2 ms, %3 manholes %4 ms (%5 new, %6 changed, %7 not taken), "
                              "%8 pipes %9 ms (%10 new, %11 changed, %12 not taken), tree and name lists %13 ms, "
                              "total %14 ms (processor %15 ms)\n")
                   .arg(QLatin1String(round))
                   .arg(decode, 0, 'f', 1)
                   .arg(s.iRows)
                   .arg(schachtMs, 0, 'f', 1)
                   .arg(s.iInserted)
                   .arg(s.iChanged)
                   .arg(s.Errors())
                   .arg(h.iRows)
                   .arg(haltungMs, 0, 'f', 1)
                   .arg(h.iInserted)
                   .arg(h.iChanged)
                   .arg(h.Errors())
                   .arg(refresh, 0, 'f', 1)
                   .arg(ElapsedMs(total), 0, 'f', 1)
                   .arg(ProcessorMs() - cpuStart, 0, 'f', 1);
        out.flush();
    }
    return 0;
}

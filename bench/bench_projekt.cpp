// Save and open times of a project with many coordinates.
//
//   bench_projekt [COORDINATES] [ROUNDS] [KEEP_DIR|-] [dom]
//
// Builds a project of COORDINATES surveyed points (default 100,000; numbers in survey order,
// not sorted; every point with position, height, code and attribute, every fifth a manhole
// point with depth, material and diameter), then ROUNDS times (default 3):
//   save   SaveProjekt (backup on, so from the second round the previous file is copied too)
//   open   ReLoadProjekt of that file (read, settle the missing ISYBAU file, sort the list)
//   sort   SortKoord of the list in survey order (a list of its own, as after opening)
// and the steps of save and open on their own: write (ProjektSaveFormToXML), load
// (ProjektLoadXMLToForm) and, of that, the parse alone (the stream reader with a handler
// that does nothing). Prints the first, best and median wall-clock time of each in seconds,
// and the median processor time, which is what the wall-clock time would be on an otherwise
// idle machine, and the peak resident memory of the process. Goal: open and save under one
// second each for 100,000 points.
//
// With a fourth argument "dom" the file is also parsed once into a tree (TXMLDocument), after
// the figures above, for comparison of time and memory with the streaming reader.
// With KEEP_DIR the project file is written there (and left behind).

#include "frame/conversions.h"
#include "model/xml_document.h"
#include "model/xml_dom_stream.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

// Peak resident memory of the process so far, in megabytes.
double PeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Takes every event and does nothing with it: the parser's own share of a load.
class TNullHandler : public TXMLStreamHandler
{
public:
    qint64 iElements = 0;
    void startElement(QByteArrayView) override { ++iElements; }
    void characters(QByteArrayView) override {}
    void endElement() override {}
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TKoordArray MakeKoords(int count)
{
    QRandomGenerator random(4711);
    TKoordArray list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        TKoord k;
        EmptyKoord(k);
        // Survey order: numbers are not ascending as texts.
        k.sNummer = QString::number(1 + (qint64(i) * 7919) % count);
        k.sNummerImp = QStringLiteral("S") + k.sNummer;
        k.sPCodeImp = QStringLiteral("11");
        k.sPunktattributAbwasser = QStringLiteral("DMP");
        k.iLagegenauigkeitsstufe = 1;
        k.iHoehengenauigkeitsstufe = 2;
        k.dX = 32500000.0 + random.bounded(100000) / 1000.0 + i;
        k.dY = 5800000.0 + random.bounded(100000) / 1000.0 + i;
        k.dZ = 50.0 + random.bounded(10000) / 1000.0;
        k.IstAll = i % 3 == 0;
        if (i % 5 == 0) {
            k.IstDeckel = true;
            k.dTiefe = 2.35;
            k.sSM = QStringLiteral("B");
            k.iDM = 1000;
            k.sNummerFS = QString::number(i + 5);
        } else {
            k.IstHaltung = true;
            k.sHM = QStringLiteral("PVC");
            k.iHD = 200;
        }
        list.append(k);
    }
    return list;
}

// Wall-clock and processor seconds of the steps.
struct TTimes
{
    const char* sName;
    std::vector<double> wall;
    std::vector<double> cpu;
};

class TStopwatch
{
public:
    explicit TStopwatch(TTimes& times) : fTimes(times), cStart(std::clock()) { fTimer.start(); }
    ~TStopwatch()
    {
        fTimes.wall.push_back(fTimer.nsecsElapsed() / 1e9);
        fTimes.cpu.push_back(double(std::clock() - cStart) / CLOCKS_PER_SEC);
    }

private:
    TTimes& fTimes;
    QElapsedTimer fTimer;
    std::clock_t cStart;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 100000;
    const int rounds = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 3;

    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        err << "no temporary folder\n";
        return 1;
    }
    const QString folder = args.size() > 3 && args.at(3) != QLatin1String("-") ? args.at(3) : tmp.path();
    const bool compareDom = args.size() > 4 && args.at(4) == QLatin1String("dom");
    TPara para(tmp.path());
    TdmXML xml;
    TdmProjekt projekt;
    para.sActProjektPath = folder;
    para.sActProjektFile = QStringLiteral("Bench.xmlprj");
    para.bBackUp = true;
    const QString file = para.GetActProjekt();

    const TKoordArray koords = MakeKoords(count);
    const double peakBefore = PeakRssMB();
    projekt.uForm.edPROJEKT = QStringLiteral("Benchmark");
    projekt.uForm.edXMLFILE = AppendPath(folder, QStringLiteral("Bench.XML"));

    TTimes save{"save", {}, {}}, open{"open", {}, {}}, sort{"sort", {}, {}};
    TTimes write{" write", {}, {}}, load{" load", {}, {}}, parse{"  parse", {}, {}};
    for (int round = 0; round < rounds; ++round) {
        projekt.arrKoord = koords;
        {
            TStopwatch watch(save);
            if (!projekt.SaveProjekt()) {
                err << "save failed\n";
                return 1;
            }
        }
        {
            TStopwatch watch(open);
            if (!projekt.ReLoadProjekt(file)) {
                err << "open failed\n";
                return 1;
            }
        }
        if (projekt.arrKoord.size() != count) {
            err << "read " << projekt.arrKoord.size() << " coordinates instead of " << count << "\n";
            return 1;
        }

        // A list of its own, as after opening: the copy it would make of a shared list is not
        // part of sorting.
        projekt.arrKoord = koords;
        projekt.arrKoord.detach();
        {
            TStopwatch watch(sort);
            projekt.SortKoord();
        }

        // The steps on their own.
        projekt.arrKoord = koords;
        {
            TStopwatch watch(write);
            if (!projekt.ProjektSaveFormToXML(file)) {
                err << "write failed\n";
                return 1;
            }
        }
        {
            TNullHandler handler;
            TStopwatch watch(parse);
            TXMLStreamReader::readFile(file, handler);
        }
        {
            TStopwatch watch(load);
            projekt.ProjektLoadXMLToForm(file);
        }
    }
    const double peakStream = PeakRssMB();

    out << "coordinates " << count << ", project file " << QFileInfo(file).size() << " bytes, " << rounds
        << " rounds\n";
    out << "step      first [s]  best [s]  median [s]  median cpu [s]\n";
    for (const TTimes* t : {&save, &open, &sort, &write, &load, &parse})
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(QString::fromLatin1(t->sName), -9)
                   .arg(t->wall.front(), 9, 'f', 3)
                   .arg(*std::min_element(t->wall.begin(), t->wall.end()), 9, 'f', 3)
                   .arg(Median(t->wall), 11, 'f', 3)
                   .arg(Median(t->cpu), 15, 'f', 3);
    out << "(save = write + backup copy; open = load + sort; load = parse + taking over the values)\n";
    out << QStringLiteral("peak resident memory %1 MB; %2 MB of it before the first save (the program and "
                          "the test's own coordinate list)\n")
               .arg(peakStream, 0, 'f', 0)
               .arg(peakBefore, 0, 'f', 0);
    out << QStringLiteral("RESULT save=%1 open=%2 sort=%3 save_cpu=%4 open_cpu=%5 peak_rss_mb=%6\n")
               .arg(Median(save.wall), 0, 'f', 3)
               .arg(Median(open.wall), 0, 'f', 3)
               .arg(Median(sort.wall), 0, 'f', 3)
               .arg(Median(save.cpu), 0, 'f', 3)
               .arg(Median(open.cpu), 0, 'f', 3)
               .arg(peakStream, 0, 'f', 0);
    out.flush();

    if (compareDom) {
        TTimes dom{"dom parse", {}, {}};
        {
            TXMLDocument doc;
            TStopwatch watch(dom);
            doc.loadFromFile(file);
        }
        out << QStringLiteral(
                   "for comparison, the tree: parse %1 s (cpu %2 s), peak resident memory then %3 MB\n")
                   .arg(dom.wall.front(), 0, 'f', 3)
                   .arg(dom.cpu.front(), 0, 'f', 3)
                   .arg(PeakRssMB(), 0, 'f', 0);
    }
    return 0;
}

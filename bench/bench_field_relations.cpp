// Time to reload the project-dependent drop-downs of the field catalogue (RelLoadRefItms) on
// a large project: 50,000 coordinates and 20,000 objects.
//
//   bench_field_relations [ROUNDS]
//
// The project: 50,000 points with the kinds of a real survey (covers and bottoms of manholes,
// pipe points, connection points, structures, a few points for every kind), spread over a few
// square kilometres, and 20,000 objects (8,000 manholes, 2,000 connection points, 500
// structures, 8,000 Haltungen, 1,500 Leitungen) whose numbers are partly those of the points.
// The active geometry grid holds two points, so the radius test runs for every candidate.
//
// Timed calls: the first reload after the coordinate list came in unsorted (it includes the
// sort), then ROUNDS reloads each for a new Schacht, a new Haltung, a loaded Leitung and the
// project-wide refresh (mode 1, no object). Prints best and median wall time and the median
// processor time in milliseconds. Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise.

#include "bench_common.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int ciKoords = 50000;
constexpr int ciSchacht = 8000;
constexpr int ciAP = 2000;
constexpr int ciBauwerk = 500;
constexpr int ciHaltung = 8000;
constexpr int ciLeitung = 1500;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString ms(double value)
{
    return QString::number(value, 'f', 1);
}

// The points in the shuffled order of a survey file; numbers like "S1234", "H00017", "12345".
void fillProjekt(TdmProjekt& projekt)
{
    QRandomGenerator random(4711);
    projekt.arrKoord.reserve(ciKoords);
    for (int i = 0; i < ciKoords; ++i) {
        TKoord k;
        const int kind = i % 20;
        if (kind < 8) {
            k.sNummer = QStringLiteral("S%1").arg(i);
            (kind % 2 ? k.IstSohle : k.IstDeckel) = true;
        } else if (kind < 14) {
            k.sNummer = QStringLiteral("H%1").arg(i, 6, 10, QLatin1Char('0'));
            (kind % 2 ? k.IstHaltung : k.IstLeitung) = true;
        } else if (kind < 16) {
            k.sNummer = QStringLiteral("A%1").arg(i);
            k.IstAP = true;
        } else if (kind == 16) {
            k.sNummer = QStringLiteral("B%1").arg(i);
            k.IstBauwerk = true;
        } else if (kind == 17) {
            k.sNummer = QString::number(i);
            k.IstAll = true;
        } else {
            k.sNummer = QStringLiteral("R%1").arg(i);
            (kind == 18 ? k.IstRinne : k.IstGerinne) = true;
        }
        k.dX = 3500000.0 + random.bounded(3000.0);
        k.dY = 5700000.0 + random.bounded(3000.0);
        k.dZ = 100.0 + random.bounded(20.0);
        projekt.arrKoord.append(k);
    }
    std::shuffle(projekt.arrKoord.begin(), projekt.arrKoord.end(), random);

    // Half of the manholes carry the number of a cover point, the rest numbers of their own.
    for (int i = 0; i < ciSchacht; ++i)
        projekt.slSchacht << (i % 2 ? QStringLiteral("S%1").arg(i * 20) : QStringLiteral("M%1").arg(i));
    for (int i = 0; i < ciAP; ++i)
        projekt.slAP << (i % 2 ? QStringLiteral("A%1").arg(i * 20 + 14) : QStringLiteral("AP%1").arg(i));
    for (int i = 0; i < ciBauwerk; ++i)
        projekt.slBauwerk << QStringLiteral("B%1").arg(i * 20 + 16);
    for (int i = 0; i < ciHaltung; ++i)
        projekt.slHaltung << QStringLiteral("HA%1").arg(i);
    for (int i = 0; i < ciLeitung; ++i)
        projekt.slLeitung << QStringLiteral("LE%1").arg(i);
    for (QStringList* list :
         {&projekt.slSchacht, &projekt.slAP, &projekt.slBauwerk, &projekt.slHaltung, &projekt.slLeitung})
        list->sort();
}

} // namespace

int main(int argc, char* argv[])
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 9;

    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        QTextStream(stderr) << "no temporary folder\n";
        return 1;
    }
    TBenchProgram program(tmp);
    auto ref = std::make_unique<TmodRef>();
    auto projekt = std::make_unique<TdmProjekt>();
    fillProjekt(*projekt);

    auto flds = std::make_unique<TIsyFlds>();
    flds->LoadFlds(TIsyFldsHosts());
    // Two points of the object in the active grid: a manhole's cover and bottom.
    const TKoord first = projekt->arrKoord.first(); // a copy: the reload sorts the list
    flds->fOnGetGeoGridPnts = [&](int) {
        return QList<TIsyGeoGridPnt>{{first.sNummer, first.dX, first.dY},
                                     {QStringLiteral("X"), first.dX + 0.3, first.dY - 0.2}};
    };
    qsizetype geoNums = 0;
    flds->fOnReloadGeoNums = [&](QObject*, const QStringList& numbers) { geoNums = numbers.size(); };
    TIsyFld* nummer =
        flds->GetField(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Objektbezeichnung"));

    out << "Project: " << projekt->arrKoord.size() << " coordinates, "
        << ciSchacht + ciAP + ciBauwerk + ciHaltung + ciLeitung << " objects\n";

    QElapsedTimer timer;
    timer.start();
    flds->RelLoadRefItms(ciRelLoadObjekt, QString(), 0, -1, 2);
    const double firstMs = double(timer.nsecsElapsed()) / 1e6;
    out << "  first reload, unsorted coordinate list (new Schacht): " << ms(firstMs) << " ms\n";

    struct TCase
    {
        const char* sTitle;
        int iMode;
        QString sNummer;
        int iKnotenTyp, iKantenTyp, iObjektart;
    };
    const TCase cases[] = {
        {"new Schacht (mode 0)", ciRelLoadObjekt, QString(), 0, -1, 2},
        {"new Haltung (mode 0)", ciRelLoadObjekt, QString(), -1, 0, 1},
        {"loaded Leitung (mode 1)", ciRelLoadReload, QStringLiteral("LE17"), -1, 1, 1},
        {"project refresh (mode 1, no object)", ciRelLoadReload, QString(), -1, -1, -1},
    };
    double worst = firstMs;
    for (const TCase& c : cases) {
        std::vector<double> wall;
        std::vector<double> cpu;
        for (int i = 0; i < rounds; ++i) {
            const double c0 = ProcessorMs();
            timer.start();
            flds->RelLoadRefItms(c.iMode, c.sNummer, c.iKnotenTyp, c.iKantenTyp, c.iObjektart);
            wall.push_back(double(timer.nsecsElapsed()) / 1e6);
            cpu.push_back(ProcessorMs() - c0);
        }
        worst = std::max(worst, Median(wall));
        out << "  " << c.sTitle << ": best " << ms(*std::min_element(wall.begin(), wall.end()))
            << " ms, median " << ms(Median(wall)) << " ms, processor median " << ms(Median(cpu)) << " ms ("
            << (nummer ? nummer->slRefItm.size() : 0) << " object numbers, " << geoNums
            << " point numbers)\n";
    }
    out << "Slowest (first reload or a median): " << ms(worst) << " ms (goal: at most 200 ms)\n";
    out.flush();

    flds.reset();
    projekt.reset();
    ref.reset();
    return 0;
}

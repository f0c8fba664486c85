// Loading an object with a large geometry into the object editor's grids and storing it back.
//
//   bench_geometry [ISYBAU_FILE|-] [ROUNDS]
//
// Without ISYBAU_FILE the 20,000-object network is generated first (bench_common.h). One
// Haltung of it gets 1,000 edges (2,000 points); the project's coordinate list holds those
// points among 50,000 others, so every point is numbered from it. Then, ROUNDS times (default
// 10):
//   load      selecting the Haltung in the tree: fields, pick lists and grids
//   read      of that, reading Geometriedaten with the points numbered
//   grids     of that, reading Geometriedaten and filling the grids
//   store     "Speichern" of the unchanged object (checks, grids written back in place, tree)
//   write     of that, reading the grids and writing Geometriedaten
// Prints the first, best, median and worst wall-clock time of each in milliseconds. Goal:
// loading and storing the geometry at most 100 ms.

#include "bench_common.h"
#include "editor/ata_frame.h"
#include "editor/object_tree.h"
#include "frame/ui/vela_sngl_btns.h"
#include "geometry/derivations.h"
#include "geometry/geometriedaten.h"
#include "geometry/ui/geo_grids.h"
#include "model/ata_structure.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "model/xml_header.h"
#include "project/projekt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextStream>

#include <memory>

int main(int argc, char* argv[])
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int rounds = std::max(1, args.value(2, QStringLiteral("10")).toInt());
    QTemporaryDir tmp;
    const QString file = LargeNetworkFile(args.value(1), tmp, out);
    if (file.isEmpty())
        return 1;

    TBenchNetworkEditor net(tmp);
    if (!net.Load(file, out))
        return 1;
    TdmProjekt* projekt = net.projekt.get();
    TdmXML* xml = net.xml.get();
    TfraXML* tree = net.editor.tree;
    TfraATA* frame = net.editor.frame;
    if (projekt->slHaltung.isEmpty()) {
        out << "the file holds no pipe sections\n";
        return 1;
    }
    const QString nummer = projekt->slHaltung.first();
    const TXMLNode haltung = FindATA(FindStammdatenkollektiv(HeaderRoot(xml->XMLDoc)), nummer, ciObjektartKante);

    // 1,000 edges of a zigzag line, their points among 50,000 listed coordinates.
    TGeometriedaten data;
    for (int i = 0; i < 50000; ++i) {
        TKoord k = EmptyGeoKoord();
        k.sNummer = QStringLiteral("P%1").arg(i);
        k.dX = 3500000.0 + (i % 2000) * 0.5;
        k.dY = 5800000.0 + (i / 2000) * 7.0 + (i % 2) * 0.25;
        k.dZ = 100.0 - i * 0.001;
        projekt->arrKoord.append(k);
    }
    for (int e = 0; e < 1000; ++e) {
        TKante k = EmptyKante();
        static_cast<TKoord&>(k) = projekt->arrKoord.at(2 * e);
        k.uKaEnde = projekt->arrKoord.at(2 * e + 1);
        k.sPunktattributAbwasser = k.uKaEnde.sPunktattributAbwasser = QStringLiteral("SMP");
        data.arrKanten.append(k);
    }
    WriteGeometriedaten(haltung.firstChildElement(QStringLiteral("Geometrie")), data);
    out << "object   " << nummer << " with " << data.arrKanten.size() * 2 << " points, "
        << projekt->arrKoord.size() << " listed coordinates\n";

    TBenchSeries load{"load", {}};
    TBenchSeries reading{"read", {}};
    TBenchSeries grids{"grids", {}};
    TBenchSeries store{"store", {}};
    TBenchSeries write{"write", {}};
    TGeoGrids* geo = nullptr;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        tree->SelectNode(QModelIndex(), projekt->slSchacht.first(), ciObjektartKnoten);
        QCoreApplication::processEvents();
        t.start();
        tree->SelectNode(QModelIndex(), nummer, ciObjektartKante);
        QCoreApplication::processEvents();
        load.values.push_back(ElapsedMs(t));
        if (frame->sActNr != nummer) {
            out << "the Haltung did not load\n";
            return 1;
        }
        if (!geo)
            geo = frame->findChild<TGeoGrids*>();
        const TXMLNode daten = haltung.firstChildElement(QStringLiteral("Geometrie")).firstChildElement(QStringLiteral("Geometriedaten"));
        t.start();
        const TGeometriedaten read = ReadGeometriedaten(daten, projekt->arrKoord, HeaderRoot(xml->XMLDoc));
        reading.values.push_back(ElapsedMs(t));
        if (geo)
            geo->SetGeometrie(read);
        grids.values.push_back(ElapsedMs(t));

        const QByteArray before = i == 0 ? xml->XMLDoc.toBytes() : QByteArray();
        frame->VelaSnglBtns1->btnEdit()->click();
        t.start();
        frame->VelaSnglBtns1->btnSave()->click();
        QCoreApplication::processEvents();
        store.values.push_back(ElapsedMs(t));
        if (i == 0 && xml->XMLDoc.toBytes() != before)
            out << "note: the unchanged store changed the document\n";

        t.start();
        if (geo)
            WriteGeometriedaten(haltung.firstChildElement(QStringLiteral("Geometrie")), geo->Geometrie());
        write.values.push_back(ElapsedMs(t));
    }
    for (const TBenchSeries* times : {&load, &reading, &grids, &store, &write})
        times->Print(out);
    return 0;
}

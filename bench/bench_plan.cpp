// Time of the plan of a large network.
//
//   bench_plan [FILE|-] [ROUNDS] [PNG]
//
// Loads the ISYBAU file (default: the generated 20,000-object network) and then, ROUNDS times
// (default 10):
//   first     the whole plan after loading: the layers built from the document (every object,
//             labels of name, lengths and slope) and the 1600 x 1000 picture of "Zoom all"
//             with the plan view's look                                      goal <= 300 ms
//   layers    the layer part of "first" alone
//   store     after storing one object (its position changed in the document): that object
//             read again, the layers put together and the picture rendered   goal <= 50 ms
//   view-first, view-store   the same through the plan view (Paint, or the repaint after a
//             store, and its canvas's picture of about 1600 x 1000 pixels)
//   cpu-first, cpu-store     their processor time (what they cost on an idle machine)
// Prints first, best, median and worst milliseconds. With PNG the last first
// picture is saved there to look at.

#include "bench_common.h"

#include "frame/log.h"
#include "geometry/derivations.h"
#include "graphics/plan_layers.h"
#include "graphics/ui/geo_graph.h"
#include "graphics/ui/plan_view.h"
#include "model/xml_document.h"
#include "model/xml_dom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 10;
    const QString png = args.value(3);

    QTemporaryDir tmp;
    TBenchProgram program(tmp);
    const QString file = LargeNetworkFile(args.value(1), tmp, out);
    if (file.isEmpty())
        return 1;

    TXMLDocument doc;
    QElapsedTimer load;
    load.start();
    doc.loadFromFile(file);
    out << "loaded " << file << " in " << ElapsedMs(load) << " ms\n";
    const TXMLNode stamm = FindStammdatenkollektiv(doc.root());
    int objects = 0;
    for (TXMLNode a = stamm.firstChildElement(QStringLiteral("AbwassertechnischeAnlage")); a;
         a = a.nextSiblingElement(QStringLiteral("AbwassertechnischeAnlage")))
        ++objects;
    out << objects << " objects\n";

    TPlanSettings settings = TPlanSettings::FromPara(*program.para);
    const QSize size(1600, 1000);
    TBenchSeries first{"first", {}};
    TBenchSeries layersOnly{"layers", {}};
    TBenchSeries store{"store", {}};

    // The object stored: a manhole point moved by a centimetre each round.
    TXMLNode rechtswert;
    QString stored;
    for (TXMLNode a = stamm.firstChildElement(QStringLiteral("AbwassertechnischeAnlage")); a && !rechtswert;
         a = a.nextSiblingElement(QStringLiteral("AbwassertechnischeAnlage"))) {
        stored = a.firstChildElement(QStringLiteral("Objektbezeichnung")).text().trimmed();
        const TXMLNode punkt = a.firstChildElement(QStringLiteral("Geometrie"))
                                   .firstChildElement(QStringLiteral("Geometriedaten"))
                                   .firstChildElement(QStringLiteral("Knoten"))
                                   .firstChildElement(QStringLiteral("Punkt"));
        rechtswert = punkt.firstChildElement(QStringLiteral("Rechtswert"));
    }

    TPlanIndex index;
    QImage picture;
    for (int r = 0; r < rounds; ++r) {
        TGeoLayers layers;
        QElapsedTimer t;
        t.start();
        index = BuildPlanLayers(layers, doc.root(), {}, settings);
        layersOnly.values.push_back(ElapsedMs(t));
        picture = RenderPlanImage(layers, index, settings, size);
        first.values.push_back(ElapsedMs(t));

        // Storing one object: the editor's document changed, the geometry is drawn again.
        if (rechtswert) {
            const double x = rechtswert.text().toDouble() + 0.01;
            rechtswert.setText(QString::number(x, 'f', 3));
        }
        // The stored object is the current one: it and the one current before are read again.
        const QString before = settings.sActNr;
        settings.sActNr = stored;
        settings.iActObjektArt = 2;
        t.restart();
        UpdatePlanGeometrie(layers, doc.root(), settings, index, {before, stored});
        const QImage again = RenderPlanImage(layers, index, settings, size);
        store.values.push_back(ElapsedMs(t));
        Q_UNUSED(again);
    }
    // The same in the plan view: Paint (layers, fit) and the canvas's picture; then the
    // repaint after a store of the current object.
    TBenchSeries frameFirst{"view-first", {}};
    TBenchSeries frameStore{"view-store", {}};
    TBenchSeries cpuFirst{"cpu-first", {}};
    TBenchSeries cpuStore{"cpu-store", {}};
    {
        TfraGraph frame;
        TPlanObject active;
        const TKoordArray none;
        frame.fRoot = [&doc] { return doc.root(); };
        frame.fKoords = [&none] { return &none; };
        frame.fSettings = [&settings] { return settings; };
        frame.fActive = [&active] { return active; };
        frame.resize(1708, 1030);
        frame.show();
        frame.Init();
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer t;
            t.start();
            double c = ThreadProcessorMs();
            frame.Paint();
            (void)frame.xy->Picture();
            frameFirst.values.push_back(ElapsedMs(t));
            cpuFirst.values.push_back(ThreadProcessorMs() - c);
            if (rechtswert)
                rechtswert.setText(QString::number(rechtswert.text().toDouble() + 0.01, 'f', 3));
            active = {stored, 2};
            t.restart();
            c = ThreadProcessorMs();
            frame.PaintGeometriedaten();
            (void)frame.xy->Picture();
            frameStore.values.push_back(ElapsedMs(t));
            cpuStore.values.push_back(ThreadProcessorMs() - c);
        }
    }
    out << "drawn: Schacht " << index.iCntSchacht << ", Haltung " << index.iCntHaltung << ", Leitung "
        << index.iCntLeitung << ", AP " << index.iCntAP << ", Bauwerk " << index.iCntSB << "\n";
    first.Print(out);
    layersOnly.Print(out);
    store.Print(out);
    frameFirst.Print(out);
    frameStore.Print(out);
    cpuFirst.Print(out);
    cpuStore.Print(out);
    if (!png.isEmpty())
        picture.save(png);
    return 0;
}

// Storing one object of a large network in the object editor.
//
//   bench_ata_store [ISYBAU_FILE] [ROUNDS]
//
// Without ISYBAU_FILE the 20,000-object network is generated first with
// ../shared/tools/make-large-isybau.py --copies 64 (into a temporary folder). The editor, the
// field catalogue and the object tree are built and shown offscreen as the program has them;
// the file is loaded, the tree built and the name lists read. Then, ROUNDS times (default 20)
// on objects picked at random, the time of one "Speichern" (the checks, the store, the tree's
// label and sorting, the name lists, the reload of the object and the repaint that follows):
//   unchanged   a manhole stored as it was loaded
//   schacht     a manhole with a new depth
//   haltung     a Haltung with a new material
//   renamed     a manhole with a new Objektbezeichnung (moves in the tree and the name lists)
//   new         a new manhole with the values the checks ask for
// Prints the first, best, median and worst wall-clock time of each in milliseconds. Goal: at
// most 50 ms for each.

#include "bench_common.h"
#include "editor/ata_frame.h"
#include "editor/object_tree.h"
#include "frame/environment.h"
#include "frame/ui/vela_sngl_btns.h"
#include "model/ata_structure.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "model/xml_header.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

int main(int argc, char* argv[])
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    QString file = args.value(1);
    const int rounds = std::max(1, args.value(2, QStringLiteral("20")).toInt());

    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        out << "no temporary folder\n";
        return 1;
    }
    file = LargeNetworkFile(file, tmp, out);
    if (file.isEmpty())
        return 1;

    // The program's modules in a temporary folder.
    TBenchNetworkEditor net(tmp);
    TdmProjekt* projekt = net.projekt.get();
    TfraXML* tree = net.editor.tree;
    TfraATA* frame = net.editor.frame;
    TIsyFlds* flds = net.editor.flds.get();

    QElapsedTimer t;
    t.start();
    if (!net.Load(file, out))
        return 1;
    QCoreApplication::processEvents();
    out << QStringLiteral("load     %1 ms (file, tree, name lists)\n").arg(ElapsedMs(t), 0, 'f', 1);
    const int objects = tree->Model()->rowCount(tree->Node3DKSt);
    out << "objects  " << objects << "\n";
    const QStringList schaechte = projekt->slSchacht;
    const QStringList haltungen = projekt->slHaltung;
    if (schaechte.isEmpty() || haltungen.isEmpty()) {
        out << "the file holds no manholes or pipe sections\n";
        return 1;
    }

    QRandomGenerator random(4711);
    auto pick = [&random](const QStringList& list) { return list.at(int(random.bounded(int(list.size())))); };
    auto save = [&](TBenchSeries& times) {
        t.start();
        frame->VelaSnglBtns1->btnSave()->click();
        QCoreApplication::processEvents();
        times.values.push_back(ElapsedMs(t));
    };
    auto edit = [&](const QString& nummer, int objektart) {
        tree->SelectNode(QModelIndex(), nummer, objektart);
        QCoreApplication::processEvents();
        frame->VelaSnglBtns1->btnEdit()->click();
    };

    TBenchSeries unchanged{"unchanged", {}};
    TBenchSeries schacht{"schacht", {}};
    TBenchSeries haltung{"haltung", {}};
    TBenchSeries renamed{"renamed", {}};
    TBenchSeries neu{"new", {}};
    for (int i = 0; i < rounds; ++i) {
        edit(pick(schaechte), 2);
        save(unchanged);

        edit(pick(schaechte), 2);
        flds->SetVal(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"),
                     QString::number(1.0 + i * 0.01));
        flds->SetFldChanged(true);
        save(schacht);

        edit(pick(haltungen), 1);
        flds->SetVal(QStringLiteral("Kante"), QStringLiteral("Material"),
                     i % 2 ? QStringLiteral("B") : QStringLiteral("PVCU"));
        flds->SetFldChanged(true);
        save(haltung);

        const QString name = pick(projekt->slSchacht);
        edit(name, 2);
        flds->SetVal(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Objektbezeichnung"),
                     name + QStringLiteral("-R"));
        flds->SetFldChanged(true);
        save(renamed);

        frame->NewSchacht();
        flds->SetVal(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Objektbezeichnung"),
                     QStringLiteral("BENCH-%1").arg(i));
        flds->SetVal(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Status"),
                     QStringLiteral("0"));
        flds->SetVal(QStringLiteral("Schacht"), QStringLiteral("SchachtFunktion"), QStringLiteral("1"));
        flds->SetVal(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"), QStringLiteral("2.5"));
        flds->SetVal(QStringLiteral("Geometrie"), QStringLiteral("GeoObjektart"), QStringLiteral("6"));
        save(neu);
    }
    for (const TBenchSeries* times : {&unchanged, &schacht, &haltung, &renamed, &neu})
        times->Print(out);
    out << "objects after  " << tree->Model()->rowCount(tree->Node3DKSt) << "\n";
    return 0;
}

// Building the object tree of a large network, and selecting its nodes.
//
//   bench_object_tree [ISYBAU_FILE] [ROUNDS]
//
// Without ISYBAU_FILE the 20,000-object network is generated first with
// ../shared/tools/make-large-isybau.py --copies 64 (into a temporary folder). The file is
// loaded once into the document; then ROUNDS times (default 5):
//   init     TfraXML::Init: fixed nodes, one node per object, sorting, expanding
//   paint    Init followed by the first layout and paint of the shown tree
// and, on the built tree, the time of one selection that loads the node:
//   select   SelectNode of a node (1,000 random object nodes)
//   search   SelectNode by label, the last object in tree order (the longest walk)
//   key      a Down key press and release in the tree (100 times)
// Prints the first, best and median wall-clock time of each in milliseconds. Goal: init at
// most 300 ms for 20,000 objects; a selection well below one frame (16 ms).

#include "bench_common.h"
#include "editor/object_tree.h"
#include "model/xml_document.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTextStream>

#include <algorithm>
#include <vector>

int main(int argc, char* argv[])
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    QString file = args.value(1);
    const int rounds = std::max(1, args.value(2, QStringLiteral("5")).toInt());

    QTemporaryDir tmp;
    file = LargeNetworkFile(file, tmp, out);
    if (file.isEmpty())
        return 1;

    TdmXML xml;
    QElapsedTimer t;
    t.start();
    if (!xml.LoadXMLFromFile(file)) {
        out << "cannot read " << file << ": " << xml.LoadError() << "\n";
        return 1;
    }
    out << QStringLiteral("load     %1 ms (parsing the file, not part of the tree)\n").arg(ElapsedMs(t), 0, 'f', 1);

    TfraXML tree;
    tree.resize(400, 800);
    TBenchSeries init{"init", {}};
    for (int i = 0; i < rounds; ++i) {
        t.start();
        tree.Init();
        init.values.push_back(ElapsedMs(t));
    }
    const int objects = tree.Model()->rowCount(tree.Node3DKSt);
    out << "objects  " << objects << "\n";

    tree.show();
    QCoreApplication::processEvents();
    TBenchSeries paint{"paint", {}};
    for (int i = 0; i < rounds; ++i) {
        t.start();
        tree.Init();
        tree.VST2->viewport()->repaint();
        QCoreApplication::processEvents();
        paint.values.push_back(ElapsedMs(t));
    }

    // Selecting nodes: each one is loaded (the signals have no receivers here; the editors'
    // own loading is measured with them).
    QRandomGenerator random(4711);
    TBenchSeries select{"select", {}};
    for (int i = 0; i < 1000; ++i) {
        const QModelIndex node = tree.Model()->index(int(random.bounded(objects)), 0, tree.Node3DKSt);
        t.start();
        tree.SelectNode(node);
        select.values.push_back(ElapsedMs(t));
    }
    TBenchSeries search{"search", {}};
    const QModelIndex last = tree.Model()->index(objects - 1, 0, tree.Node3DKSt);
    const TTreeData lastData = *tree.Model()->Data(last);
    for (int i = 0; i < 50; ++i) {
        t.start();
        tree.SelectNode(QModelIndex(), lastData.sNummer, lastData.iObjektArt);
        search.values.push_back(ElapsedMs(t));
    }
    if (tree.ActNodeId() != last)
        out << "search did not find the last node\n";
    TBenchSeries key{"key", {}};
    tree.SelectNode(tree.Model()->index(0, 0, tree.Node3DKSt));
    for (int i = 0; i < 100; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        t.start();
        QCoreApplication::sendEvent(tree.VST2, &press);
        QCoreApplication::sendEvent(tree.VST2, &release);
        key.values.push_back(ElapsedMs(t));
    }

    for (const TBenchSeries* times : {&init, &paint, &select, &search, &key})
        times->Print(out);
    return 0;
}

// Deleting and duplicating one object of a large network in the object editor, and finding the
// objects that name a node.
//
//   bench_lifecycle [ISYBAU_FILE] [ROUNDS]
//
// Without ISYBAU_FILE the 20,000-object network is generated first with
// ../shared/tools/make-large-isybau.py --copies 64 (into a temporary folder). The editor, the
// field catalogue and the object tree are built and shown offscreen as the program has them;
// the file is loaded, the tree built, the name lists and the reference index read. Then,
// ROUNDS times (default 20) on objects picked at random, the wall-clock time of:
//   referrers   the objects that name a manhole (the question "Löschen" asks first)
//   refused     "Löschen" on a manhole that pipes name: the refusal with its list
//   delete      "Löschen" on a pipe nothing names, answered Yes: the document, the tree (its
//               node goes, the one before is loaded), the name lists and the index
//   duplicate   a new manhole as a copy of the one shown ("Duplizieren"): the free number,
//               the copied values, the new tree node
//   dup+store   the same, then "Speichern" of the copy with its depth
//   load        selecting a manhole in the tree, which loads it into the editor: a part of
//               "delete" (the object before the deleted one is loaded) and of "duplicate"
//               (the pick lists of the new object), shown for comparison
// Prints the first, best, median and worst time of each in milliseconds. Goal: at most 50 ms
// for each.

#include "bench_common.h"
#include "editor/ata_frame.h"
#include "editor/object_tree.h"
#include "frame/messages.h"
#include "frame/ui/vela_sngl_btns.h"
#include "geometry/ata_references.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>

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

    // Questions are answered Yes, messages only recorded.
    TScriptedMessageHandler messages;
    SetMessageHandler(&messages);
    TBenchNetworkEditor net(tmp);
    TdmProjekt* projekt = net.projekt.get();
    TfraXML* tree = net.editor.tree;
    TfraATA* frame = net.editor.frame;
    TIsyFlds* flds = net.editor.flds.get();
    QObject::connect(tree, &TfraXML::ClearFldChanged, flds, [flds] { flds->SetFldChanged(false); });
    frame->fDuplicateChecked = [] { return true; };
    Para->bCopyLast = true;

    QElapsedTimer t;
    t.start();
    if (!net.Load(file, out))
        return 1;
    QCoreApplication::processEvents();
    out << QStringLiteral("load     %1 ms (file, tree, name lists, references)\n")
               .arg(ElapsedMs(t), 0, 'f', 1);
    out << "objects  " << frame->References().Count() << "\n";

    // Manholes that pipes name, and pipes that nothing names.
    QStringList held;
    QStringList free;
    for (const QString& s : std::as_const(projekt->slSchacht))
        if (!frame->References().Referrers(s, {2, -1, 0, -1}).isEmpty())
            held << s;
    for (const QString& h : std::as_const(projekt->slHaltung))
        if (frame->References().Referrers(h, {1, 0, -1, -1}).isEmpty())
            free << h;
    if (held.isEmpty() || free.size() < rounds) {
        out << "the file holds too few manholes or pipe sections\n";
        return 1;
    }

    QRandomGenerator random(4711);
    auto pick = [&random](const QStringList& list) { return list.at(int(random.bounded(int(list.size())))); };
    auto select = [&](const QString& nummer, int objektart) {
        tree->SelectNode(QModelIndex(), nummer, objektart);
        QCoreApplication::processEvents();
        return frame->sActNr == nummer;
    };

    TBenchSeries referrers{"referrers", {}};
    TBenchSeries refused{"refused", {}};
    TBenchSeries deleted{"delete", {}};
    TBenchSeries duplicate{"duplicate", {}};
    TBenchSeries stored{"dup+store", {}};
    TBenchSeries load{"load", {}};
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        const QString schacht = pick(held);
        t.start();
        if (!select(schacht, 2))
            ++failures;
        load.values.push_back(ElapsedMs(t));
        t.start();
        const qsizetype named = frame->Referrers().size();
        referrers.values.push_back(ElapsedMs(t));
        failures += named == 0 ? 1 : 0;

        t.start();
        frame->VelaSnglBtns1->btnDelete()->click();
        QCoreApplication::processEvents();
        refused.values.push_back(ElapsedMs(t));

        const QString haltung = free.takeAt(int(random.bounded(int(free.size()))));
        if (!select(haltung, 1))
            ++failures;
        t.start();
        frame->VelaSnglBtns1->btnDelete()->click();
        QCoreApplication::processEvents();
        deleted.values.push_back(ElapsedMs(t));
        failures += frame->References().Contains(haltung, 1) ? 1 : 0;

        if (!select(pick(projekt->slSchacht), 2))
            ++failures;
        t.start();
        frame->NewSchacht();
        QCoreApplication::processEvents();
        duplicate.values.push_back(ElapsedMs(t));
        frame->VelaSnglBtns1->btnCancel()->click();

        if (!select(pick(projekt->slSchacht), 2))
            ++failures;
        t.start();
        frame->NewSchacht();
        // The generated network's names carry a prefix, so no number is proposed.
        if (flds->GetVal(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Objektbezeichnung"))
                .isEmpty())
            flds->SetVal(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Objektbezeichnung"),
                         QStringLiteral("BENCH-%1").arg(i));
        flds->SetVal(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"), QStringLiteral("2.5"));
        frame->VelaSnglBtns1->btnSave()->click();
        QCoreApplication::processEvents();
        stored.values.push_back(ElapsedMs(t));
        if (tree->GetWorkState() != wsBrowse) {
            ++failures;
            if (failures < 3)
                for (const auto& m : messages.Messages())
                    out << "  " << m.sText << "\n";
            frame->VelaSnglBtns1->btnCancel()->click();
        }
        messages.ClearMessages();
    }
    for (const TBenchSeries* times : {&referrers, &refused, &deleted, &duplicate, &stored, &load})
        times->Print(out);
    out << "objects after  " << frame->References().Count() << "\n";
    if (failures > 0)
        out << failures << " steps did not do what they should\n";
    SetMessageHandler(nullptr);
    return failures > 0 ? 1 : 0;
}

// Load and save times of the DOM engine on a large ISYBAU file.
//
//   bench_xml_dom FILE [ROUNDS]
//
// Loads FILE and saves it (pretty-printed, ISO-8859-1, through the safe temporary-file
// path) into a temporary folder, ROUNDS times (default 3), and prints the best and the
// median time of each step in seconds. bench/xml_dom.sh runs it beside xmllint.

#include "model/xml_dom.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int CountElements(const TXMLNode& node)
{
    int count = 1;
    for (TXMLNode child = node.firstChildElement(); child; child = child.nextSiblingElement())
        count += CountElements(child);
    return count;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: bench_xml_dom FILE [ROUNDS]\n";
        return 2;
    }
    const QString path = args.at(1);
    const int rounds = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 3;
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        err << "no temporary folder\n";
        return 1;
    }
    const QString target = tmp.filePath(QStringLiteral("saved.xml"));

    std::vector<double> loads;
    std::vector<double> saves;
    int elements = 0;
    try {
        for (int i = 0; i < rounds; ++i) {
            TXMLDocument doc;
            QElapsedTimer timer;
            timer.start();
            doc.loadFromFile(path);
            loads.push_back(timer.nsecsElapsed() / 1e9);
            if (i == 0)
                elements = CountElements(doc.root());

            QString error;
            timer.restart();
            if (!doc.saveToFile(target, &error)) {
                err << "save failed: " << error << "\n";
                return 1;
            }
            saves.push_back(timer.nsecsElapsed() / 1e9);
        }
    } catch (const EXMLError& e) {
        err << e.text() << "\n";
        return 1;
    }

    out << "file      " << path << " (" << QFileInfo(path).size() << " bytes, " << elements << " elements)\n";
    out << "saved     " << QFileInfo(target).size() << " bytes\n";
    // The first load of a run also pays for growing the heap, as a program that opens one
    // project does; later rounds reuse the memory of the freed tree.
    out << QStringLiteral("load      first %1 s  best %2 s  median %3 s\n")
               .arg(loads.front(), 0, 'f', 3)
               .arg(*std::min_element(loads.begin(), loads.end()), 0, 'f', 3)
               .arg(Median(loads), 0, 'f', 3);
    out << QStringLiteral("save      best %1 s  median %2 s\n")
               .arg(*std::min_element(saves.begin(), saves.end()), 0, 'f', 3)
               .arg(Median(saves), 0, 'f', 3);
    // One machine-readable line for the script.
    out << QStringLiteral("RESULT first=%1 load=%2 save=%3\n")
               .arg(loads.front(), 0, 'f', 3)
               .arg(Median(loads), 0, 'f', 3)
               .arg(Median(saves), 0, 'f', 3);
    return 0;
}

// Time to build the field catalogue at start-up: all 323 fields with their controls on the
// editor panels and their check boxes on the settings page "Felder".
//
//   bench_field_catalogue [ROUNDS]
//
// Each round creates the settings window and the catalogue afresh in a temporary program
// folder. It times the panels (52 editor panels and 52 panels of the page "Felder", which the
// editors and the settings window may also create themselves) and then LoadFlds on those
// panels: the 323 fields with their controls. Two series: an ini file without "CheckBoxes"
// keys (the usual case: a field writes its key only when the user switched it) and one with a
// key for every field. Prints best and median wall time and the median processor time in
// milliseconds (processor time is the steadier figure on a busy machine). Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench_common.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "model/field_catalogue.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "settings/para.h"
#include "settings/ui/settings_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QWidget* container(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    return widget;
}

struct TTimes
{
    double dPanels = 0; // wall, ms
    double dFields = 0;
    double dFieldsCpu = 0;
};

// One start: settings window and editor containers, their panels, then LoadFlds.
TTimes TimeOneStart(int& built)
{
    QWidget editors;
    TIsyFldsHosts hosts;
    hosts.pKollektiv = container(&editors);
    hosts.pATA = container(&editors);
    auto frm = std::make_unique<TfrmPara>();
    hosts.pPara = frm.get();
    auto flds = std::make_unique<TIsyFlds>();

    TTimes times;
    QElapsedTimer timer;
    timer.start();
    flds->PreparePanels(hosts);
    times.dPanels = double(timer.nsecsElapsed()) / 1e6;

    const double cpu = ProcessorMs();
    timer.start();
    flds->LoadFlds(hosts);
    times.dFields = double(timer.nsecsElapsed()) / 1e6;
    times.dFieldsCpu = ProcessorMs() - cpu;
    built = flds->Count();
    frm.reset(); // releases the fields, as at program end
    return times;
}

QString ms(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

int main(int argc, char* argv[])
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 5;

    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        QTextStream(stderr) << "no temporary folder\n";
        return 1;
    }
    TBenchProgram program(tmp);
    auto ref = std::make_unique<TmodRef>();

    auto run = [&](const char* title, bool keys) {
        Env->fIniFile->EraseSection(csCheckBoxesSection.toString());
        if (keys)
            for (int k = 0; k < ciIsyFldCount; ++k)
                Env->fIniFile->WriteString(csCheckBoxesSection.toString(), IsyFldCheckBoxKey(k),
                                           QStringLiteral("1"));
        std::vector<double> panels;
        std::vector<double> fields;
        std::vector<double> fieldsCpu;
        int built = 0;
        for (int i = 0; i < rounds; ++i) {
            const TTimes t = TimeOneStart(built);
            panels.push_back(t.dPanels);
            fields.push_back(t.dFields);
            fieldsCpu.push_back(t.dFieldsCpu);
        }
        out << title << " (" << rounds << " rounds)\n"
            << "  LoadFlds, " << built << " fields: best "
            << ms(*std::min_element(fields.begin(), fields.end())) << " ms, median " << ms(Median(fields))
            << " ms, processor median " << ms(Median(fieldsCpu)) << " ms\n"
            << "  104 panels: best " << ms(*std::min_element(panels.begin(), panels.end())) << " ms, median "
            << ms(Median(panels)) << " ms\n";
        out.flush();
    };
    run("ini without CheckBoxes keys", false);
    run("ini with a key per field", true);

    ref.reset();
    return 0;
}

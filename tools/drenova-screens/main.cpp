// drenova-screens: takes the screenshots of the user manual from the real windows.
//   drenova-screens <project.xmlprj> <images folder>
// Builds the program's modules as the editor's start does, opens the project and
// grabs the main window, the coordinate window and the window of the content checks into PNG
// files. Run it through
// doc/screenshots.sh, which prepares a throw-away configuration folder and a sample project.
#include "checks/ui/plausi_window.h"
#include "editor/main_window.h"
#include "editor/object_tree.h"
#include "editor/program.h"
#include "project/ui/koord_window.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/messages.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Aufruf: drenova-screens PROJEKT.xmlprj BILDORDNER\n");
        return 2;
    }
    const QString projekt = QFileInfo(args.at(1)).absoluteFilePath();
    const QDir images(args.at(2));
    QDir().mkpath(images.absolutePath());

    InitDateEpoch(QDate::currentDate().year());
    InitLog(QDir(QDir::tempPath()).filePath(QStringLiteral("drenova-screens")));
    auto env = std::make_unique<TEnv>();
    TScriptedMessageHandler messages;
    SetMessageHandler(&messages);

    int exitCode = 0;
    {
        auto program = std::make_unique<TProgram>();
        TfrmMain& main = program->Main();
        main.resize(1280, 820);
        main.show();
        QTest::qWait(300);
        main.fFileDialog = [&projekt](const TFileDialogRequest&) { return projekt; };
        main.ProjektOeffnen();
        main.pcProjekt->setCurrentWidget(main.tsProjektXML);
        QTest::qWait(500);
        const auto save = [&](QWidget* widget, const QString& name) {
            const QString file = images.filePath(name);
            if (!widget->grab().save(file)) {
                std::fprintf(stderr, "%s kann nicht geschrieben werden\n", qPrintable(file));
                exitCode = 2;
                return;
            }
            std::printf("%s\n", qPrintable(file));
        };
        save(&main, QStringLiteral("hauptfenster.png"));
        // The project's coordinate list.
        main.menuKoord->trigger();
        QTest::qWait(300);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* koord = qobject_cast<TfrmKoord*>(top); koord && koord->isVisible()) {
                koord->resize(900, 520);
                QTest::qWait(300);
                save(koord, QStringLiteral("koordinaten.png"));
                koord->close();
            }
        }
        // The content checks over the sample network.
        main.menuPlausi->trigger();
        QWidget* plausi = main.frmPlausi;
        plausi->resize(900, 420);
        QTest::qWait(500);
        save(plausi, QStringLiteral("plausi.png"));
        plausi->close();
        for (const auto& m : messages.Messages())
            std::fprintf(stderr, "Meldung: %s\n", qPrintable(m.sText));
        program.reset();
    }
    SetMessageHandler(nullptr);
    env.reset();
    DoneLog();
    return exitCode;
}

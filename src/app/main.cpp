#include "app/unix_signals.h"
#include "editor/main_window.h"
#include "editor/program.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/ui/splash.h"
#include "frame/ui/vela_meldung.h"
#include "update/running_lock.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

void loadGermanQtTexts(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    loadGermanQtTexts(app);

    // Program load: log and conversion constants, then the environment.
    InitDateEpoch(QDate::currentDate().year());
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    InitLog(ProgramLogPath(programName));
    auto env = std::make_unique<TEnv>();
    // VUpdate refuses to install while this is held, until main() returns.
    const TDrenovaRunningLock runningLock(Env->fIniFileName);
    InstallDialogMessageHandler();

    // A logout (SIGTERM) or Ctrl+C closes the main window as its close box does; one that
    // arrives while the program is still starting closes it as soon as it is shown.
    static bool bQuitRequested = false;
    InstallQuitSignals([] {
        if (frmMain && frmMain->isVisible())
            frmMain->close();
        else
            bQuitRequested = true;
    });

    // Start-up sequence.
    int exitCode = 0;
    {
        auto splash = std::make_unique<TfrmSplash>(VersionStr(ciVersionMain, ciVersionSub, ciVersionRelease));
        splash->SetProgress(0);
        splash->show();
        splash->SetProgress(2);
        splash->SetProgress(4);
        QApplication::processEvents();
        splash->SetProgress(6);

        auto program = std::make_unique<TProgram>([&splash](int value) { splash->SetProgress(value); });
        TfrmMain* mainWindow = &program->Main();
        // "Drenova FILE.xml" or "Drenova FILE.xmlprj" opens that file. arguments() has Qt's own
        // options taken out and, on Windows, comes from the wide command line, so that a path
        // with characters outside the ANSI code page arrives whole.
        if (const QStringList args = QCoreApplication::arguments(); args.size() > 1)
            mainWindow->SetStartFile(args.at(1));
        splash->SetProgress(90);
        splash->SetProgress(99);
        splash->repaint();
        splash->close();
        splash.reset();

        mainWindow->show();
        if (bQuitRequested)
            QTimer::singleShot(0, mainWindow, &QWidget::close);
        exitCode = QApplication::exec();
        program.reset();
    }

    // Program end: the environment writes its keys and goes last.
    Env->WriteEndKeys();
    env.reset();
    DoneLog();
    return exitCode;
}

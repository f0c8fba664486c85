// VUpdate: installs an update package of the main program over its installation.
//   VUpdate <path of the program's ini file> [<package name>]

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/ui/vela_meldung.h"
#include "update/ui/update_window.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    // The updater's own log, conversions and environment (its own ini file, never the main
    // program's).
    InitDateEpoch(QDate::currentDate().year());
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    InitLog(QDir(QDir::tempPath()).filePath(programName));
    auto env = std::make_unique<TEnv>();
    InstallDialogMessageHandler();

    int exitCode = 0;
    {
        Updater::TfrmMain window(QCoreApplication::arguments().mid(1));
        window.show();
        exitCode = QApplication::exec();
    }

    Env->WriteEndKeys();
    env.reset();
    DoneLog();
    return exitCode;
}

#include "app/unix_signals.h"
#include "editor/ata_frame.h"
#include "editor/kollektiv_frame.h"
#include "editor/main_window.h"
#include "editor/object_tree.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/ui/info_window.h"
#include "frame/ui/splash.h"
#include "frame/ui/vela_meldung.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"
#include "settings/ui/settings_window.h"

#include <QApplication>
#include <QDate>
#include <QDir>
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
    InitLog(QDir(QDir::tempPath()).filePath(programName));
    auto env = std::make_unique<TEnv>();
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

        Env->fMeldungsStil = msDrenova;
        splash->SetProgress(8);
        auto para = std::make_unique<TPara>();
        splash->SetProgress(10);
        QApplication::setApplicationName(QStringLiteral("Drenova"));
        QApplication::setApplicationDisplayName(QStringLiteral("Drenova"));
        splash->SetProgress(12);
        Para->LoadParams();
        // From here on numbers shown to the user use the ISYBAU file's separators.
        ApplyXMLSeparators(*Para);

        auto projekt = std::make_unique<TdmProjekt>();
        splash->SetProgress(20);
        auto xml = std::make_unique<TdmXML>();
        splash->SetProgress(22);
        auto references = std::make_unique<TmodRef>();
        splash->SetProgress(30);
        auto mainWindow = std::make_unique<TfrmMain>();
        splash->SetProgress(36);
        auto settingsWindow = std::make_unique<TfrmPara>();
        splash->SetProgress(56);
        auto infoWindow = std::make_unique<TfrmInfo>();
        mainWindow->frmInfo = infoWindow.get();
        splash->SetProgress(58);
        // "Jetzt prüfen" in the settings window runs the update check at once.
        QObject::connect(settingsWindow.get(), &TfrmPara::UpdateCheckRequested, mainWindow.get(),
                         &TfrmMain::UpdateCheckNow);

        // The field catalogue: its settings check boxes live on the settings window, its
        // editor panels go to the editor frames as they come.
        auto isyFlds = std::make_unique<TIsyFlds>();
        mainWindow->IsyFlds = isyFlds.get();
        isyFlds->fOnGetWorkState = [w = mainWindow.get()] { return w->fraXML->GetWorkState(); };
        isyFlds->fOnSetWorkState = [w = mainWindow.get()](TWorkState state) { w->fraXML->SetWorkState(state); };
        TIsyFldsHosts hosts;
        hosts.pPara = settingsWindow.get();
        hosts.pKollektiv = mainWindow->fraKollektiv->PanelHost();
        hosts.aFraKollektiv = mainWindow->fraKollektiv;
        hosts.aTsKollektiv = mainWindow->tsKollektiv;
        hosts.pATA = mainWindow->fraATA->PanelHost();
        hosts.aFraATA = mainWindow->fraATA;
        hosts.aTsATA = mainWindow->tsATA;
        isyFlds->LoadFlds(hosts);
        mainWindow->fraATA->ConnectFields(isyFlds.get());
        // New objects are made in the object editor, which needs the catalogue.
        mainWindow->uHooks.NewATA = [ata = mainWindow->fraATA](int objektArt, int kantenTyp, int bauwerksTyp,
                                                               int knotenTyp) {
            ata->NewATA(objektArt, kantenTyp, bauwerksTyp, knotenTyp);
        };

        splash->SetProgress(90);
        splash->SetProgress(99);
        splash->repaint();
        splash->close();
        splash.reset();

        mainWindow->show();
        if (bQuitRequested)
            QTimer::singleShot(0, mainWindow.get(), &QWidget::close);
        exitCode = QApplication::exec();
        // Windows first (each saves its position), then the modules they use.
        infoWindow.reset();
        settingsWindow.reset(); // releases the catalogue's check boxes first
        mainWindow->IsyFlds = nullptr;
        isyFlds.reset();
        mainWindow.reset();
        references.reset();
        xml.reset();
        projekt.reset();
        para.reset();
    }

    // Program end: the environment writes its keys and goes last.
    Env->WriteEndKeys();
    env.reset();
    DoneLog();
    return exitCode;
}

/*
 * The updater's main window. The constructor takes the ini file from the first parameter and reads
 * the update path, the program path and the installed version from it. The first show searches the
 * update path for a package newer than the installed version sum. "Update" runs Install, which
 * checks the package and refuses while the program runs or while another updater holds the update
 * lock. It then calls InstallUpdatePackage with a progress callback and a second running check
 * before the first file is replaced. While an installation runs, bInstalling blocks closing,
 * Escape and a second install. A one-second timer keeps the free-space display current.
 */
#include "update/ui/update_window.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/info_window.h"
#include "frame/ui/vela_gauge.h"
#include "frame/wait_cursor.h"
#include "update/running_lock.h"
#include "update/update_install.h"
#include "update/update_package.h"
#include "update/zip_package.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLockFile>
#include <QPushButton>
#include <QStatusBar>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace Updater {

TfrmMain::TfrmMain(const QStringList& parameters, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    setWindowTitle(QStringLiteral("VUpdate"));
    // A fixed-size dialog without the help button. Together with the SetFixedSize constraint
    // below, the window follows its contents when buttons appear or disappear.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    // Information panel: the maker and how to reach him.
    auto* info = new QFrame(this);
    info->setObjectName(QStringLiteral("pnlInfo"));
    info->setFrameShape(QFrame::StyledPanel);
    info->setAutoFillBackground(true);
    QPalette infoPalette = info->palette();
    infoPalette.setColor(QPalette::Window, Qt::white);
    info->setPalette(infoPalette);
    auto* logo = new QLabel(info);
    logo->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48, 48));
    auto* title = new QLabel(QStringLiteral("Drenova"), info);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* contact = new QLabel(
        QStringLiteral("Installation von Updates\n%1").arg(QString::fromLatin1(csWebAddress)), info);
    auto* infoLayout = new QHBoxLayout(info);
    infoLayout->addWidget(logo, 0, Qt::AlignTop);
    auto* infoText = new QVBoxLayout;
    infoText->addWidget(title);
    infoText->addWidget(contact);
    infoLayout->addLayout(infoText, 1);

    const auto value = [this](const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    lblAktVersion = value(QStringLiteral("lblAktVersion"));
    lblNeuVersion = value(QStringLiteral("lblNeuVersion"));
    lblIniFile = value(QStringLiteral("lblIniFile"));
    lblUpdatePath = value(QStringLiteral("lblUpdatePath"));
    lblIniFile->setMinimumWidth(360);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Aktuell installierte Version"), this), 0, 0);
    grid->addWidget(lblAktVersion, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Neu verfügbare Version"), this), 1, 0);
    grid->addWidget(lblNeuVersion, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Inidatei"), this), 2, 0);
    grid->addWidget(lblIniFile, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Updatepfad"), this), 3, 0);
    grid->addWidget(lblUpdatePath, 3, 1);
    grid->setColumnStretch(1, 1);

    btnUpdate = new QPushButton(QStringLiteral("Update"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnFertig = new QPushButton(QStringLiteral("Fertig"), this);
    btnFertig->setObjectName(QStringLiteral("btnFertig"));
    // Neither button is auto-default, so Enter presses neither one.
    btnUpdate->setAutoDefault(false);
    btnFertig->setAutoDefault(false);
    // Both buttons stay hidden until SearchPackage or Install decides which ones apply.
    btnUpdate->hide();
    btnFertig->hide();
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmMain::Install);
    connect(btnFertig, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnFertig);

    // Status bar: progress gauge (100 pixels), free space, the updater's name and version.
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    Gauge = new TVelaGauge(StatusBar);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setFixedSize(100, 16);
    Gauge->SetProgress(0);
    pnlFree = new QLabel(StatusBar);
    pnlVersion = new QLabel(StatusBar);
    StatusBar->addWidget(Gauge);
    StatusBar->addWidget(pnlFree, 1);
    StatusBar->addPermanentWidget(pnlVersion);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);
    // The dialog's size follows the layout's size hint, so hiding or showing a button resizes the
    // window.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer = new QTimer(this);
    // A one-second tick; the only thing it drives is the free-space display.
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TfrmMain::onTimer);

    // QStringList::value gives an empty string for a missing parameter. A start without parameters
    // therefore reaches the message below, and the ini file is not read.
    SetTempIniFile(parameters.value(0));
    sDefaultZipFile = parameters.value(1);
    if (Env)
        Env->SetVersion(ciVUpdateMain, ciVUpdateSub, ciVUpdateRelease);
    pnlVersion->setText(QStringLiteral(" VUpdate · V") +
                        VersionStr(ciVUpdateMain, ciVUpdateSub, ciVUpdateRelease));

    if (sTempIniFile.isEmpty())
        MeldeProt0(QStringLiteral("Die Inidatei muss mit als Programmparameter übergeben werden"));
    else
        readIniFile();
    // The zip library is linked into the program; there is no library folder to look for.
    Prot0(QStringLiteral("VUpdate: libzip %s"), {ZipLibraryVersion()}, esProg);
    // Filled once here; after the first show the timer refreshes it every second.
    showFreeSpace();
}

TfrmMain::~TfrmMain()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfrmMain::readIniFile()
{
    // A missing ini file is reported, but reading goes on regardless.
    if (!QFileInfo(sTempIniFile).isFile())
        MeldeProt0(QStringLiteral("Die Inidatei %s wurde nicht gefunden"), {sTempIniFile});
    const TVelaIniFile ini(sTempIniFile);
    SetUpdatePath(
        NormalizeDirectory(ini.ReadString(QStringLiteral("Update"), QStringLiteral("UpdatePath"), {})));
    sProgramPath = ini.ReadString(QStringLiteral("System"), QStringLiteral("ProgPath"), {});
    sAktProgVersion = ini.ReadString(QStringLiteral("System"), QStringLiteral("ProgVersion"), {});
    // The version sum is 0 when the key is absent; SearchPackage passes it to FindUpdatePackage.
    iAktProgVersionSum = ini.ReadInteger(QStringLiteral("System"), QStringLiteral("ProgVersionSum"), 0);
    Prot0(QStringLiteral("VUpdate: Programmpfad %s, Version %s (%d)"),
          {sProgramPath, sAktProgVersion, iAktProgVersionSum}, esProg);
    if (sUpdatePath.isEmpty())
        MeldeProt0(QStringLiteral("Der Updatepfad ist nicht definiert"));
    // Without it there is nothing to install over; say so now rather than after "Update".
    if (ini.Exists() && sProgramPath.isEmpty())
        MeldeProt0(QStringLiteral("Der Programmpfad ist in der Inidatei %s nicht eingetragen"),
                   {sTempIniFile});
}

void TfrmMain::SetTempIniFile(const QString& value)
{
    sTempIniFile = value;
    lblIniFile->setText(value);
}

void TfrmMain::SetUpdatePath(const QString& value)
{
    sUpdatePath = value;
    lblUpdatePath->setText(value);
}

void TfrmMain::SetAktProgVersion(const QString& value)
{
    sAktProgVersion = value;
    lblAktVersion->setText(value);
}

// The program's name comes from the ini file's name: ".../Drenova.ini" gives "Drenova", and an
// empty name falls back to "Drenova".
QString TfrmMain::programName() const
{
    const QString name = QFileInfo(sTempIniFile).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Drenova") : name;
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show starts the timer and the package search; later shows only run QDialog's
    // own handling.
    if (bShown)
        return;
    bShown = true;
    Prot0(QStringLiteral("Show %s"), {objectName()}, esDebug);
    Timer->start();
    // Puts the installed version read from the ini file into its label.
    SetAktProgVersion(sAktProgVersion);
    SearchPackage();
}

void TfrmMain::SearchPackage()
{
    const TPackageSearch found = FindUpdatePackage(sUpdatePath, iAktProgVersionSum);
    // These three logs only describe the search. What is offered depends only on bOffered and the
    // program path checked below.
    if (!found.bSearched) {
        Prot0(QStringLiteral("VUpdate: keine installierte Version bekannt, keine Suche"), esProg);
    } else if (!QFileInfo(sUpdatePath).isDir()) {
        Prot0(QStringLiteral("VUpdate: Updatepfad %s nicht gefunden"), {sUpdatePath}, esProg);
    } else if (!found.sFileName.isEmpty()) {
        Prot0(QStringLiteral("VUpdate: Paket %s, Version %s"), {found.sFileName, found.version.Text()},
              esProg);
    }
    // With no offered package, or no program path to install into, "Update" stays hidden and the
    // new version reads "keine".
    if (!found.bOffered || sProgramPath.isEmpty()) {
        btnUpdate->hide();
        lblNeuVersion->setText(QStringLiteral("keine"));
        return;
    }
    // sAktProgVersion now holds the offered version. After a successful Install it is shown as the
    // installed one.
    sAktProgVersion = found.version.Text();
    sUpdateFile = found.sFileName;
    lblNeuVersion->setText(sAktProgVersion);
    btnUpdate->show();
}

void TfrmMain::progress(qint64 done, qint64 total)
{
    ZipProgress = done;
    // The percentage of bytes done, capped at 100, and 0 when the total is 0 or less. For example,
    // 250 of 1000 gives 25. Later calls that still give 25 return early, so only a change in the
    // percentage repaints the gauge.
    const int percent = total > 0 ? int(qMin<qint64>(100, done * 100 / total)) : 0;
    if (percent == iLastPercent)
        return;
    iLastPercent = percent;
    Gauge->SetMaxValue(100);
    Gauge->SetProgress(percent);
    // Paint the gauge; the user's clicks wait until the installation is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmMain::Install()
{
    // Returns at once if an installation is already under way.
    if (bInstalling)
        return;
    btnUpdate->hide();
    // The update path and the file name are joined as plain strings.
    const QString package = sUpdatePath + sUpdateFile;
    const auto finished = [this] {
        btnFertig->show();
        Gauge->SetProgress(0);
    };
    // A missing package ends like a finished run: only "Fertig" is offered, and "Update" stays
    // hidden.
    if (sUpdateFile.isEmpty() || !QFileInfo(package).isFile()) {
        MeldeProt0(QStringLiteral("Die Datei %s wurde nicht gefunden"), {package});
        finished();
        return;
    }
    // The program's files must not be replaced under a running program.
    if (IsDrenovaRunning(sTempIniFile)) {
        MeldungProt0(
            QStringLiteral("%1 läuft noch. Bitte beenden Sie %1 und drücken Sie dann erneut „Update“.")
                .arg(programName()),
            mtWarnung);
        // Here "Update" comes back together with "Fertig", so the user can close the program and
        // try again.
        btnUpdate->show();
        btnFertig->show();
        return;
    }
    // The lock is held until Install returns, because QLockFile releases it when destroyed; a
    // second updater for the same ini file is refused for the whole installation. A stale time of
    // 0 means the lock is never freed because of its age.
    QLockFile updateLock(UpdateLockFileName(sTempIniFile));
    updateLock.setStaleLockTime(0);
    if (!updateLock.tryLock(0)) {
        MeldungProt0(
            QStringLiteral("Ein anderes VUpdate installiert gerade ein Update für %1.").arg(programName()),
            mtWarnung);
        btnUpdate->show();
        btnFertig->show();
        return;
    }
    // Only the name's suffix is checked, trimmed and without regard to case: "pkg.Zip" passes,
    // while "pkg.rar" ends the run with an error.
    if (QFileInfo(sUpdateFile).suffix().trimmed().toUpper() != QLatin1String("ZIP")) {
        Meldung(QStringLiteral("Die Datei %1 ist kein Zip-Archiv.").arg(package), mtFehler);
        finished();
        return;
    }

    TInstallResult result;
    {
        // The block limits the wait cursor, bInstalling and the disabled "Fertig" to the
        // InstallUpdatePackage call, so they all end before any message appears.
        TWaitCursor wait;
        bInstalling = true;
        btnFertig->setEnabled(false);
        // iCnt counts the calls to fnBeforeReplace. iLastPercent of -1 makes the first progress
        // call paint the gauge, even at 0 percent.
        iCnt = 0;
        iLastPercent = -1;
        Prot0(QStringLiteral("UnZip: Zip-Datei %s"), {package}, esProg);
        TInstallOptions options;
        options.fnProgress = [this](qint64 done, qint64 total) { progress(done, total); };
        // Returns a message only on its first call, and only if the program is running at that
        // moment; every other call returns an empty string.
        options.fnBeforeReplace = [this](const QString&) {
            ++iCnt;
            // Checked again right before the first file is replaced: the user may have
            // started the program while the package was tested.
            if (iCnt == 1 && IsDrenovaRunning(sTempIniFile))
                return QStringLiteral("%1 wurde während der Installation gestartet.").arg(programName());
            return QString();
        };
        result = InstallUpdatePackage(package, sProgramPath, options);
        bInstalling = false;
        btnFertig->setEnabled(true);
    }
    // Shows "Fertig" and empties the gauge after success and failure alike; "Update" stays hidden.
    finished();
    if (!result.bOk) {
        // An error message logs its own text.
        Prot0(QStringLiteral("Update: Failed"), esErr);
        Meldung(result.sMessage, mtFehler);
        return;
    }
    Prot0(QStringLiteral("Update: Finished"), esProg);
    // The label now shows the package version that SearchPackage stored.
    SetAktProgVersion(sAktProgVersion);
    lblNeuVersion->setText(QStringLiteral("installiert"));
    MeldeProt0(QStringLiteral("Update abgeschlossen"));
}

void TfrmMain::onTimer()
{
    // Skips a tick while an earlier one is still inside showFreeSpace.
    if (InTimer)
        return;
    InTimer = true;
    showFreeSpace();
    InTimer = false;
}

void TfrmMain::showFreeSpace()
{
    // Shows the free space on the drive that holds the program path, or the updater's own folder
    // when no path is known. An invalid or negative answer blanks the display.
    const QString where = !sProgramPath.isEmpty() ? sProgramPath : QCoreApplication::applicationDirPath();
    const QStorageInfo storage(where);
    pnlFree->setText(
        storage.isValid() && storage.bytesAvailable() >= 0
            ? QStringLiteral(" Frei: %1").arg(QLocale().formattedDataSize(storage.bytesAvailable()))
            : QString());
}

void TfrmMain::reject()
{
    // Escape reaches reject; while an installation runs it is ignored.
    if (!bInstalling)
        QDialog::reject();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Closing in the middle would leave the work folder and, in the worst case, half the files.
    if (bInstalling) {
        // Every attempt to close during an installation is ignored, and the window stays open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace Updater

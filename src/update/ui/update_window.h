#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class TVelaGauge;

// The updater's own version (shown in its status bar and set on its environment).
inline constexpr int ciVUpdateMain = 1;
inline constexpr int ciVUpdateSub = 0;
inline constexpr int ciVUpdateRelease = 6;

// The window of VUpdate, the separate program that installs an update package over the main
// program's installation. It lives in its own namespace: the editor's main window has the
// same class name.
namespace Updater {

// Started with the path of the main program's ini file, it reads from there where the
// packages are, where the program is installed and which version that is; when it is shown it
// looks for the newest package and offers "Update" if that is newer. Installing is all or
// nothing (update/update_install.h) and refused while the program runs
// (update/running_lock.h). Every failure is shown and logged.
class TfrmMain : public QDialog
{
    Q_OBJECT

public:
    // `parameters`: the command line after the program name; 1 the ini path, 2 a package name
    // (kept in sDefaultZipFile, not used further).
    explicit TfrmMain(const QStringList& parameters, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Set the field and its label together.
    void SetTempIniFile(const QString& value);    // psTempIniFile
    void SetUpdatePath(const QString& value);     // psUpdatePath
    void SetAktProgVersion(const QString& value); // psAktProgVersion

    // Looks for the newest package and shows "Update" when it is above the installed version
    // (and the ini file names the program folder to install into).
    void SearchPackage();
    // The button "Update": installs sUpdateFile over the program folder.
    void Install();
    bool IsInstalling() const { return bInstalling; }

    QString sTempIniFile;
    QString sUpdatePath; // ends in a separator
    QString sProgramPath;
    QString sAktProgVersion;
    int iAktProgVersionSum = 0;
    QString sUpdateFile;
    QString sDefaultZipFile;
    qint64 ZipProgress = 0;
    int iCnt = 0;
    bool InTimer = false;

    QLabel* lblAktVersion = nullptr;
    QLabel* lblNeuVersion = nullptr;
    QLabel* lblIniFile = nullptr;
    QLabel* lblUpdatePath = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnFertig = nullptr;
    QStatusBar* StatusBar = nullptr;
    TVelaGauge* Gauge = nullptr;
    QLabel* pnlFree = nullptr;
    QLabel* pnlVersion = nullptr;
    QTimer* Timer = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void readIniFile();
    void onTimer();
    void showFreeSpace();
    void progress(qint64 done, qint64 total);
    // The main program's name: the ini file's name without extension ("Drenova").
    QString programName() const;

    bool bShown = false;
    bool bInstalling = false;
    int iLastPercent = -1;
};

} // namespace Updater

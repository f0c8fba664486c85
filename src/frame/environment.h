#pragma once

#include "frame/ini_file.h"
#include "frame/messages.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

// Where a TEnv finds the platform. The defaults come from the running program and the
// platform's folders; tests pass their own temporary folders.
struct TEnvOptions
{
    QString sExecutable;       // full path of the executable
    QString sRoamingAppData;   // the user's roaming application-data folder (without program name)
    QString sCommonAppData;    // the all-users application-data folder (without program name)

    static TEnvOptions FromPlatform();
};

// The program's environment: its folders, ini files, version and shared resources. One
// instance, `Env`, created before the start-up sequence and released after every window.
class TEnv
{
public:
    explicit TEnv(const TEnvOptions& options = TEnvOptions::FromPlatform());
    ~TEnv();
    TEnv(const TEnv&) = delete;
    TEnv& operator=(const TEnv&) = delete;

    void SetVersion(int main, int sub, int release);
    const QFont& GetFont(int index) const;
    // Writes the environment's keys (program end; also tells the updater where we live).
    void WriteEndKeys();

    QString fProgramPath;   // ends in a separator
    QString fProgramName;
    QString fAppDataDir;
    QString fIniPath;
    QString fIniFileName;
    std::unique_ptr<TVelaIniFile> fIniFile;
    QString fGlobalIniFileName;
    std::unique_ptr<TVelaIniFile> fGlobalIniFile;
    QString fDataPath;
    QString fDataBackUpPath;
    QString fSQLPath;
    QString fImagePath;
    QString fDocPath;
    QString fReportPath;
    QString fExportPath;
    QString fUpdatePath; // ends in a separator
    QString fHelpFile;
    QString fWinUser;
    QString fActUser;
    QString fIpAddress;
    QString fVersion;
    int iVersionSum = 0;
    TMeldungsStil fMeldungsStil = msAllgemein;
    bool fAutoUpdate = true;
    int fButtonHeight = 33;
    bool fScreenCenterMsg = false;
    QList<QFont> fFonts;
    QChar SystemDecimalSeparator;
    QChar SystemThousandSeparator;

private:
    void createDir(const QString& dir, const QString& failText);
};

extern TEnv* Env;

// Restoring a window: the saved bounds clamped to the primary screen and the desktop.
struct TWinPos
{
    int iLeft, iTop, iWidth, iHeight;
};
TWinPos ClampWinPos(TWinPos saved, const QSize& screen, int desktopWidth);

// The program's version and build date.
inline constexpr int ciVersionMain = 11;
inline constexpr int ciVersionSub = 0;
inline constexpr int ciVersionRelease = 71;
inline constexpr const char* csBuildDate = "14.04.2026";

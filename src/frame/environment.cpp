/*
 * Builds the program's single environment object. TEnvOptions::FromPlatform gathers the executable
 * path and the user and all-users configuration folders, and the TEnv constructor derives every
 * folder, ini file and default from them, logging each step through Prot0. The constructor
 * registers itself in Env first, seeds the user ini once from an ini beside the executable,
 * locates the global ini and creates the folders it needs. WriteEndKeys later writes paths and
 * version back into the user ini, so SetVersion must run before it or the version keys are written
 * empty and zero. ClampWinPos is a standalone helper that pulls saved window bounds back onto the
 * screen.
 */
#include "frame/environment.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/sysinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>

// Set by the TEnv constructor; the destructor clears it only if it still points at that same
// instance.
TEnv* Env = nullptr;

TEnvOptions TEnvOptions::FromPlatform()
{
    TEnvOptions o;
    o.sExecutable = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    // On Windows the roaming folder comes from APPDATA, falling back to LOCALAPPDATA when that is
    // unset; the all-users folder comes from ProgramData.
    o.sRoamingAppData = qEnvironmentVariable("APPDATA");
    if (o.sRoamingAppData.isEmpty())
        o.sRoamingAppData = qEnvironmentVariable("LOCALAPPDATA");
    o.sCommonAppData = qEnvironmentVariable("ProgramData");
#else
    // $XDG_CONFIG_HOME, by default ~/.config
    o.sRoamingAppData = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first entry is the user's writable folder, so with more than one entry the last is taken
    // as the system-wide folder; with only one, /etc/xdg is used.
    o.sCommonAppData = system.size() > 1 ? system.last() : QStringLiteral("/etc/xdg");
#endif
    return o;
}

TEnv::TEnv(const TEnvOptions& options)
{
    // Env points at this instance before the first Prot0 call, while its members are still unset.
    Env = this;
    const QString dashes(70, QLatin1Char('-'));
    Prot0(QString(), esProg);
    Prot0(dashes, esDebug);
    Prot0(options.sExecutable, esDebug);
    Prot0(dashes, esDebug);
    Prot0(QStringLiteral("Env.Create"), esDebug);

    const QLocale system = QLocale::system();
    // A locale with an empty separator falls back to '.' and ' '; a multi-character separator
    // keeps only its first character.
    SystemDecimalSeparator = system.decimalPoint().isEmpty() ? QLatin1Char('.') : system.decimalPoint().at(0);
    SystemThousandSeparator = system.groupSeparator().isEmpty() ? QLatin1Char(' ') : system.groupSeparator().at(0);

    // Ten Arial fonts: indices 1 and 2 are 12 point, the rest 8 point. GetFont relies on index 0
    // existing.
    for (int i = 0; i < 10; ++i) {
        QFont font(QStringLiteral("Arial"), (i == 1 || i == 2) ? 12 : 8);
        fFonts.append(font);
    }

    const QFileInfo exe(options.sExecutable);
    // completeBaseName drops only the last suffix, so "prog.tool.exe" gives "prog.tool".
    fProgramName = exe.completeBaseName();

    fWinUser = GetWinUser();
    Prot0(QStringLiteral("WinUser %s"), {fWinUser}, esDebug);
    // An empty user name is replaced by a fixed default, so fWinUser and fActUser are never empty.
    if (fWinUser.isEmpty())
        fWinUser = QStringLiteral("VORNA");
    fActUser = fWinUser;

    fHelpFile = exe.absolutePath() + QLatin1Char('/') + fProgramName + QStringLiteral(".HLP");

    fIpAddress = SysInfo::IpAddress();
    int monitors = 0;
    // Screens are counted only when a GUI application exists; in a console application the count
    // stays 0.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        monitors = int(QGuiApplication::screens().size());
    Prot0(QStringLiteral("WindowsVersion %s"), {SysInfo::OsVersion()}, esDebug);
    Prot0(QStringLiteral("WinInstallDate %s"), {SysInfo::OsInstallDate()}, esDebug);
    Prot0(QStringLiteral("IpAddress %s"), {fIpAddress}, esDebug);
    Prot0(QStringLiteral("ComputerNetName %s"), {GetComputerNetName()}, esDebug);
    Prot0(QStringLiteral("WorkGroup %s"), {SysInfo::WorkGroup()}, esDebug);
    Prot0(QStringLiteral("ProzName %s"), {SysInfo::ProcessorName()}, esDebug);
    Prot0(QStringLiteral("SerNo C %s"), {SysInfo::DriveSerial()}, esDebug);
    Prot0(QStringLiteral("MonitorCount %d"), {monitors}, esDebug);
    Prot0(QStringLiteral("WinDir %s"), {SysInfo::SystemDir()}, esDebug);

    fProgramPath = NormalizeDirectory(exe.absolutePath());
    Prot0(QStringLiteral("AppDir %s"), {fProgramPath}, esDebug);
    // Relative paths used later in the process resolve against the program folder from here on.
    QDir::setCurrent(fProgramPath);

    fAppDataDir = AppendPath(options.sRoamingAppData, fProgramName);
    Prot0(QStringLiteral("AppDataDir %s"), {fAppDataDir}, esDebug);

    // fProgramPath ends in a separator, so subfolder names are appended directly, e.g.
    // "/opt/prog/" gives "/opt/prog/Image".
    fImagePath = fProgramPath + QStringLiteral("Image");
    fDocPath = fProgramPath + QStringLiteral("Doc");
    fReportPath = fProgramPath + QStringLiteral("Report");
    fExportPath = fProgramPath + QStringLiteral("Export");
    Prot0(QStringLiteral("ImageDir %s"), {fImagePath}, esDebug);
    Prot0(QStringLiteral("DocDir %s"), {fDocPath}, esDebug);
    Prot0(QStringLiteral("ReportDir %s"), {fReportPath}, esDebug);
    Prot0(QStringLiteral("ExportDir %s"), {fExportPath}, esDebug);

    // The app-data folder must exist before the installed ini can be copied into it.
    createDir(fAppDataDir, QStringLiteral("Verzeichnis konnte nicht %s angelegt werden"));

    fIniPath = fAppDataDir;
    fIniFileName = AppendPath(fIniPath, fProgramName + QStringLiteral(".ini"));
    // An ini file that the installation placed beside the executable is the user's default
    // on first start; an existing user ini is never overwritten.
    const QString installedIni = fProgramPath + fProgramName + QStringLiteral(".ini");
    if (QFileInfo::exists(installedIni) && !QFileInfo::exists(fIniFileName)) {
        // failIfExists is true, so even if the file appears between the check and the copy, an
        // existing user ini is not replaced.
        if (VelaCopyFile(installedIni, fIniFileName, true, true, false))
            Prot0(QStringLiteral("INI-Datei kopiert %s --> %s"), {installedIni, fIniFileName}, esDebug);
    }
    fIniFile = std::make_unique<TVelaIniFile>(fIniFileName);
    Prot0(QStringLiteral("INI-File %s"), {fIniFileName}, esDebug);
    if (!fIniFile->Exists())
        Prot0(QStringLiteral("INI-File not found %s"), {fIniFileName}, esDebug);

    // The default is the user ini's own folder, so without this key the global ini lives beside
    // the user ini.
    QString globalDir = fIniFile->ReadString(QStringLiteral("GlobalINI"), QStringLiteral("INIFilePath"),
                                             NormalizeDirectory(fIniPath));
    // A configured or default folder that does not exist is replaced by the program's folder under
    // the all-users app-data, created if needed.
    if (!QFileInfo(globalDir).isDir()) {
        globalDir = AppendPath(options.sCommonAppData, fProgramName);
        createDir(globalDir, QStringLiteral("Verzeichnis konnte nicht %s angelegt werden"));
    }
    // Defaults to "G" plus the program name, e.g. "GProg.ini" for program "Prog"; surrounding
    // spaces are trimmed.
    fGlobalIniFileName = fIniFile->ReadString(QStringLiteral("GlobalINI"), QStringLiteral("INIFile"),
                                              QStringLiteral("G") + fProgramName + QStringLiteral(".ini"))
                             .trimmed();
    fGlobalIniFile = std::make_unique<TVelaIniFile>(AppendPath(globalDir, fGlobalIniFileName));
    Prot0(QStringLiteral("Global INI-File %s%s"), {NormalizeDirectory(globalDir), fGlobalIniFileName}, esDebug);

    const QString db = QStringLiteral("Database");
    // These defaults are not normalized, so they carry no trailing separator.
    fDataPath = fIniFile->ReadString(db, QStringLiteral("DataPath"), fProgramPath + QStringLiteral("Data"));
    fDataBackUpPath =
        fIniFile->ReadString(db, QStringLiteral("DataBackUpPath"), fProgramPath + QStringLiteral("BackUpData"));
    fSQLPath = fIniFile->ReadString(db, QStringLiteral("SQLPath"), fProgramPath + QStringLiteral("SQL"));
    fAutoUpdate = fIniFile->ReadBool(QStringLiteral("Program"), QStringLiteral("AutoUpdate"), true);

    // The same folder as fAppDataDir plus "Update", normalized to end in a separator.
    fUpdatePath = NormalizeDirectory(AppendPath(AppendPath(options.sRoamingAppData, fProgramName),
                                                QStringLiteral("Update")));
    createDir(fUpdatePath, QStringLiteral("Verzeichnis konnte nicht %s angelegt werden"));

    fMeldungsStil = msAllgemein;
    fButtonHeight = 33;

    bool allCreated = true;
    for (const QString& dir : {fDataPath, fDataBackUpPath, fSQLPath})
        allCreated = QDir().mkpath(dir) && allCreated;
    if (!allCreated)
        Prot0(QStringLiteral("Verzeichnis konnte nicht angelegt werden"), esDebug);
}

TEnv::~TEnv()
{
    // The global ini is released before the user ini.
    fGlobalIniFile.reset();
    fIniFile.reset();
    if (Env == this)
        Env = nullptr;
}

void TEnv::createDir(const QString& dir, const QString& failText)
{
    // An existing directory is left alone and nothing is logged; otherwise failText gets the
    // directory for its %s.
    if (QFileInfo(dir).isDir())
        return;
    if (QDir().mkpath(dir))
        Prot0(QStringLiteral("Verzeichnis %s angelegt"), {dir}, esDebug);
    else
        Prot0(failText, {dir}, esDebug);
}

void TEnv::SetVersion(int main, int sub, int release)
{
    // Example: 11.0.71 gives 1100071. The sum keeps version order only while release stays below
    // 100 and sub below 1000.
    iVersionSum = main * 100000 + sub * 100 + release;
    fVersion = VersionStr(main, sub, release);
}

const QFont& TEnv::GetFont(int index) const
{
    // Any out-of-range index, negative included, returns font 0.
    return (index >= 0 && index < fFonts.size()) ? fFonts.at(index) : fFonts.at(0);
}

void TEnv::WriteEndKeys()
{
    // Requires fIniFile, which is valid from construction until the destructor.
    TVelaIniFile& ini = *fIniFile;
    const QString db = QStringLiteral("Database");
    ini.WriteString(db, QStringLiteral("DataPath"), fDataPath);
    ini.WriteString(db, QStringLiteral("DataBackUpPath"), fDataBackUpPath);
    ini.WriteString(db, QStringLiteral("SQLPath"), fSQLPath);
    ini.WriteBool(QStringLiteral("Program"), QStringLiteral("AutoUpdate"), fAutoUpdate);
    const QString sys = QStringLiteral("System");
    ini.WriteString(sys, QStringLiteral("ProgVersion"), fVersion);
    ini.WriteInteger(sys, QStringLiteral("ProgVersionSum"), iVersionSum);
    ini.WriteString(sys, QStringLiteral("ProgPath"), fProgramPath);
    ini.WriteString(sys, QStringLiteral("DataPath"), fDataPath);
    // DataBaseName is always written empty.
    ini.WriteString(sys, QStringLiteral("DataBaseName"), QString());
    ini.WriteString(sys, QStringLiteral("ImagePath"), fImagePath);
    ini.WriteString(sys, QStringLiteral("DocPath"), fDocPath);
    ini.WriteString(sys, QStringLiteral("Path"), fProgramPath);
    ini.WriteString(QStringLiteral("Update"), QStringLiteral("UpdatePath"), fUpdatePath);
}

TWinPos ClampWinPos(TWinPos pos, const QSize& screen, int desktopWidth)
{
    // Width and height are capped first, so the position checks below use the capped size.
    if (pos.iWidth > screen.width())
        pos.iWidth = screen.width();
    if (pos.iHeight > screen.height())
        pos.iHeight = screen.height();
    if (pos.iLeft > desktopWidth)
        pos.iLeft = desktopWidth - pos.iWidth - 2;
    if (pos.iLeft < 0)
        pos.iLeft = 0;
    if (pos.iTop + pos.iHeight > screen.height())
        pos.iTop = screen.height() - pos.iHeight - 30;
    if (pos.iTop < 0)
        pos.iTop = 0;
    return pos;
}

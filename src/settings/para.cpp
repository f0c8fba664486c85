/*
 * Holds the program's settings: folders, number separators, coordinate columns, window switches,
 * graph colours and label switches, and the parameters of section "Params". The constructor fills
 * in defaults and makes the object the global Para. LoadParams reads every value from the
 * environment's INI file, using the default whenever a key is missing. SaveParams writes the
 * values back, and SaveEnd writes only the last project. Colours, label switches, coordinate
 * columns and point-code lists come from tables of member pointers, so defaults, loading and
 * saving all walk the same list. Without an INI file from Env, loading and saving only log an
 * error and leave the values untouched.
 */
#include "settings/para.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The global settings object. The constructor sets it, and the destructor clears it only while it
// still points at that same object.
TPara* Para = nullptr;

namespace {

// Section and key names are Latin-1 C strings; this turns one into the QString the INI file
// expects.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Each section name is built once on first use and kept in a function-local static, so every read
// and write of a section shares one QString.
const QString& secPath()
{
    static const QString s = key(csParaPath);
    return s;
}
const QString& secExtensions()
{
    static const QString s = key(csParaExtensions);
    return s;
}
const QString& secKoordCol()
{
    static const QString s = key(csParaKoordCol);
    return s;
}
const QString& secMain()
{
    static const QString s = key(csParaMain);
    return s;
}
const QString& secGraph()
{
    static const QString s = key(csParaGraph);
    return s;
}
const QString& secParams()
{
    static const QString s = key(csParaParams);
    return s;
}

// The switches of section "Params", in the order they are written.
struct TParamSwitch
{
    const char* sKey;
    bool TPara::*pField;
    bool bDefault;
};

// The texts of section "Params" (prefix, namespace and the point-code lists).
struct TParamText
{
    // Key of the text in section "Params".
    const char* sKey;
    // Member that holds the text; reads and writes go through this pointer.
    QString TPara::*pField;
};

// The eight point-code lists. SetDefaults clears them, LoadParams reads each one with an empty
// default, and SaveParams writes them under the same keys.
const TParamText caPointCodeKeys[] = {
    {"SchachtDeckelCodes", &TPara::sSchachtDeckelCodes},
    {"SchachtSohleCodes", &TPara::sSchachtSohleCodes},
    {"APCodes", &TPara::sAPCodes},
    {"HaltungCodes", &TPara::sHaltungCodes},
    {"LeitungCodes", &TPara::sLeitungCodes},
    {"RinneCodes", &TPara::sRinneCodes},
    {"GerinneCodes", &TPara::sGerinneCodes},
    {"BauwerkCodes", &TPara::sBauwerkCodes},
};

} // namespace

// sDocumentsDir must be settled before SetDefaults runs, because DefaultProjektPath builds the
// default project folder from it.
TPara::TPara(const QString& documentsDir) : sDocumentsDir(documentsDir)
{
    // An empty argument falls back to the user's documents folder.
    if (sDocumentsDir.isEmpty())
        sDocumentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    SetDefaults();
    // The most recently constructed TPara becomes the global one.
    Para = this;
}

TPara::~TPara()
{
    // Destroying an older instance leaves a newer registered one in place.
    if (Para == this)
        Para = nullptr;
}

// Each entry gives the key in section "Graph", the colour member and its default. Each "...Num"
// entry shares the default of its line colour; for example, CrvKoordNum starts as ccCrvKoord.
const QList<TParaColorKey>& TPara::ColorKeys()
{
    static const QList<TParaColorKey> keys = {
        {"GraphBK", &TPara::cGraphBK, ccGraphBK},
        {"GraphFrame", &TPara::cGraphFrame, ccGraphFrame},
        {"ActivePnt", &TPara::cCrvActivePnt, ccActivePnt},
        {"GraphErr", &TPara::cCrvKanteErr, ccGraphErr},
        {"CrvKoord", &TPara::cCrvKoord, ccCrvKoord},
        {"CrvKoordNum", &TPara::cCrvKoordNum, ccCrvKoord},
        {"CrvSchacht", &TPara::cCrvSchacht, ccCrvSchacht},
        {"CrvSchachtNum", &TPara::cCrvSchachtNum, ccCrvSchacht},
        {"CrvAP", &TPara::cCrvAP, ccCrvAP},
        {"CrvAPNum", &TPara::cCrvAPNum, ccCrvAP},
        {"CrvHaltung", &TPara::cCrvHaltung, ccCrvHaltung},
        {"CrvHaltungNum", &TPara::cCrvHaltungNum, ccCrvHaltung},
        {"CrvLeitung", &TPara::cCrvLeitung, ccCrvLeitung},
        {"CrvLeitungNum", &TPara::cCrvLeitungNum, ccCrvLeitung},
        {"CrvRinne", &TPara::cCrvRinne, ccCrvRinne},
        {"CrvRinneNum", &TPara::cCrvRinneNum, ccCrvRinne},
        {"CrvGerinne", &TPara::cCrvGerinne, ccCrvGerinne},
        {"CrvGerinneNum", &TPara::cCrvGerinneNum, ccCrvGerinne},
        {"CrvBauwerk", &TPara::cCrvBauwerk, ccCrvBauwerk},
        {"CrvBauwerkNum", &TPara::cCrvBauwerkNum, ccCrvBauwerk},
        {"CrvUnknown", &TPara::cCrvUnknown, ccCrvUnknown},
        {"CrvUnknownNum", &TPara::cCrvUnknownNum, ccCrvUnknown},
    };
    return keys;
}

// Label switches of the graph, with their defaults. Key "GrafikLaenge" stands for the 3D length,
// while the 2D length has a key of its own.
const QList<TParaSwitchKey>& TPara::LabelSwitchKeys()
{
    static const QList<TParaSwitchKey> keys = {
        {"GrafikNummer", &TPara::bGrafikNummer, true},
        {"GrafikLaenge", &TPara::bGrafikLaenge3D, true},
        {"GrafikLaenge2D", &TPara::bGrafikLaenge2D, true},
        {"GrafikGefaelle", &TPara::bGrafikGefaelle, true},
        {"GrafikGefaellePromille", &TPara::bGrafikGefaellePromille, false},
        {"GrafikMaterial", &TPara::bGrafikMaterial, false},
        {"GrafikDimension", &TPara::bGrafikDimension, false},
    };
    return keys;
}

void TPara::SetDefaults()
{
    sProjektPath = DefaultProjektPath();
    // The coordinate folder starts out as the project folder.
    sKoordPath = sProjektPath;
    sSchemaPath = DefaultSchemaPath();
    sKoordDecSeparator = QLatin1Char('.');
    sKoordThSeparator = QLatin1Char(' ');
    cXMLDecSeparator = QLatin1Char('.');
    cXMLThSeparator = QLatin1Char(' ');
    uKoordCol = TKoordCol();
    bSnglWindows = false;
    bOpenLastProjekt = true;
    sLastProjekt.clear();
    // Colours and label switches take their defaults from the same tables that LoadParams and
    // SaveParams walk, so a new entry needs no code here.
    for (const TParaColorKey& c : ColorKeys())
        this->*c.pField = c.cDefault;
    for (const TParaSwitchKey& s : LabelSwitchKeys())
        this->*s.pField = s.bDefault;
    dGraphBorder = 10.0;
    bCopyLast = true;
    bBackUp = true;
    bSchachtSohleFang = true;
    dSchachtFangRadius = 1.0;
    bBauwerkFang = true;
    dBauwerkFangRadius = 1.0;
    bColorMode = true;
    bKantenGeoDatenAuto = false;
    bWriteXMLNS = true;
    sXMLPrefix.clear();
    sXMLNamespaceURI = QString::fromLatin1(csXMLNamespaceURI);
    bDeleteXMLNSEmpty = true;
    for (const TParamText& t : caPointCodeKeys)
        (this->*t.pField).clear();
}

QString TPara::DefaultProjektPath() const
{
    return AppendPath(sDocumentsDir, QString::fromLatin1(csDefaultProjektDir));
}

// Env may not exist yet; the folder of the running executable is then used instead of the
// environment's program path.
QString TPara::DefaultSchemaPath()
{
    const QString programPath = Env ? Env->fProgramPath : QCoreApplication::applicationDirPath();
    return AppendPath(programPath, QStringLiteral("Schema"));
}

// A blank or white-space-only text gives '.'. Otherwise the first character of the untrimmed text
// is used and the rest ignored; for example, ",00" gives ','.
QChar TPara::DecimalSeparatorFromText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QLatin1Char('.');
    return text.at(0);
}

// Only the first character counts; an empty text gives a blank.
QChar TPara::ThousandSeparatorFromText(const QString& text)
{
    if (text.isEmpty())
        return QLatin1Char(' ');
    // A blank stays a blank; other white space (a tab typed into the file) means blank too.
    return text.at(0).isSpace() ? QLatin1Char(' ') : text.at(0);
}

// A decimal and thousands separator that are the same could not be told apart in numbers, so both
// go back to '.' and ' '. For example, ',' and ',' become '.' and ' '.
void TPara::NormalizeSeparatorPair(QChar& decimal, QChar& thousand)
{
    if (decimal == thousand) {
        decimal = QLatin1Char('.');
        thousand = QLatin1Char(' ');
    }
}

// Null when Env is missing; every caller checks for that.
TVelaIniFile* TPara::iniFile() const
{
    return Env ? Env->fIniFile.get() : nullptr;
}

// An empty name or an existing folder is left alone. A folder that cannot be created is only
// logged, and the setting keeps its value.
void TPara::createDir(const QString& dir) const
{
    if (dir.isEmpty() || QFileInfo(dir).isDir())
        return;
    if (QDir().mkpath(dir))
        Prot0(QStringLiteral("Verzeichnis %s angelegt"), {dir}, esDebug);
    else
        Prot0(QStringLiteral("Verzeichnis konnte nicht %s angelegt werden"), {dir}, esErr);
}

void TPara::LoadParams()
{
    TVelaIniFile* ini = iniFile();
    if (!ini) {
        Prot0(QStringLiteral("LoadParams ohne INI-Datei"), esErr);
        return;
    }

    // Path. An empty stored directory is as good as none: it could not be created and
    // every file dialog would start somewhere unexpected.
    const QString defPath = DefaultProjektPath();
    sProjektPath = ini->ReadString(secPath(), QStringLiteral("ProjektPath"), defPath);
    if (sProjektPath.trimmed().isEmpty())
        sProjektPath = defPath;
    createDir(sProjektPath);
    // The coordinate files live with the projects unless a folder of their own is set.
    sKoordPath = ini->ReadString(secPath(), QStringLiteral("KoordPath"), sProjektPath);
    if (sKoordPath.trimmed().isEmpty())
        sKoordPath = sProjektPath;
    createDir(sKoordPath);
    // The schema folder is only defaulted when blank; it is never created here.
    sSchemaPath = ini->ReadString(secPath(), QStringLiteral("SchemaPath"), DefaultSchemaPath());
    if (sSchemaPath.trimmed().isEmpty())
        sSchemaPath = DefaultSchemaPath();

    // Extensions
    sKoordDecSeparator = DecimalSeparatorFromText(
        ini->ReadString(secExtensions(), QStringLiteral("KoordSep"), QStringLiteral(".")));
    sKoordThSeparator = ThousandSeparatorFromText(
        ini->ReadString(secExtensions(), QStringLiteral("KoordThSep"), QStringLiteral(" ")));
    NormalizeSeparatorPair(sKoordDecSeparator, sKoordThSeparator);
    cXMLDecSeparator = DecimalSeparatorFromText(
        ini->ReadString(secExtensions(), QStringLiteral("XMLSep"), QStringLiteral(".")));
    cXMLThSeparator = ThousandSeparatorFromText(
        ini->ReadString(secExtensions(), QStringLiteral("XMLThSep"), QStringLiteral(" ")));
    NormalizeSeparatorPair(cXMLDecSeparator, cXMLThSeparator);

    // KoordCol
    const TKoordCol defCol;
    // Every column is read key by key, with the matching value of a default-constructed TKoordCol
    // as its fallback.
    for (const TKoordColKey& k : caKoordColKeys)
        uKoordCol.*k.pField = ini->ReadInteger(secKoordCol(), key(k.sKey), defCol.*k.pField);

    // Main
    bSnglWindows = ini->ReadBool(secMain(), QStringLiteral("SnglWindows"), false);
    bOpenLastProjekt = ini->ReadBool(secMain(), QStringLiteral("OpenLastProjekt"), true);
    sLastProjekt = ini->ReadString(secMain(), QStringLiteral("LastProjekt"), QString());

    // Graph
    for (const TParaColorKey& c : ColorKeys())
        this->*c.pField = quint32(ini->ReadInteger(secGraph(), key(c.sKey), int(c.cDefault))) & 0xFFFFFFu;
    for (const TParaSwitchKey& s : LabelSwitchKeys())
        this->*s.pField = ini->ReadBool(secGraph(), key(s.sKey), s.bDefault);
    // The graph border is stored in section "Graph", not "Params".
    dGraphBorder = ini->ReadFloat(secGraph(), QStringLiteral("GraphBorder"), 2, 10.0);

    // Params
    bCopyLast = ini->ReadBool(secParams(), QStringLiteral("CopyLast"), true);
    bBackUp = ini->ReadBool(secParams(), QStringLiteral("BackUp"), true);
    bSchachtSohleFang = ini->ReadBool(secParams(), QStringLiteral("SchachtSohleFang"), true);
    // The two catch radii default to 1.0.
    dSchachtFangRadius = ini->ReadFloat(secParams(), QStringLiteral("SchachtSohleFangRadius"), 3, 1.0);
    bBauwerkFang = ini->ReadBool(secParams(), QStringLiteral("BauwerkFang"), true);
    dBauwerkFangRadius = ini->ReadFloat(secParams(), QStringLiteral("BauwerkFangRadius"), 3, 1.0);
    bColorMode = ini->ReadBool(secParams(), QStringLiteral("ColorMode"), true);
    bKantenGeoDatenAuto = ini->ReadBool(secParams(), QStringLiteral("KantenGeoDatenAuto"), false);
    bWriteXMLNS = ini->ReadBool(secParams(), QStringLiteral("WriteXMLNS"), true);
    sXMLPrefix = ini->ReadString(secParams(), QStringLiteral("XMLPrefix"), QString());
    sXMLNamespaceURI = ini->ReadString(secParams(), QStringLiteral("XMLNamespaceURI"),
                                       QString::fromLatin1(csXMLNamespaceURI));
    bDeleteXMLNSEmpty = ini->ReadBool(secParams(), QStringLiteral("DeleteXMLNSEmpty"), true);
    for (const TParamText& t : caPointCodeKeys)
        this->*t.pField = ini->ReadString(secParams(), key(t.sKey), QString());
}

// Writes only the column section, and does nothing without an INI file, logging nothing, unlike
// SaveParams.
void TPara::SaveKoordCol()
{
    if (TVelaIniFile* ini = iniFile())
        for (const TKoordColKey& k : caKoordColKeys)
            ini->WriteInteger(secKoordCol(), key(k.sKey), uKoordCol.*k.pField);
}

void TPara::SaveParams()
{
    TVelaIniFile* ini = iniFile();
    if (!ini) {
        Prot0(QStringLiteral("SaveParams ohne INI-Datei"), esErr);
        return;
    }

    ini->WriteString(secPath(), QStringLiteral("ProjektPath"), sProjektPath);
    ini->WriteString(secPath(), QStringLiteral("KoordPath"), sKoordPath);
    ini->WriteString(secPath(), QStringLiteral("SchemaPath"), sSchemaPath);

    // Each separator is written as a one-character text, which DecimalSeparatorFromText and
    // ThousandSeparatorFromText read back unchanged.
    ini->WriteString(secExtensions(), QStringLiteral("KoordSep"), QString(sKoordDecSeparator));
    ini->WriteString(secExtensions(), QStringLiteral("KoordThSep"), QString(sKoordThSeparator));
    ini->WriteString(secExtensions(), QStringLiteral("XMLSep"), QString(cXMLDecSeparator));
    ini->WriteString(secExtensions(), QStringLiteral("XMLThSep"), QString(cXMLThSeparator));

    SaveKoordCol();

    ini->WriteBool(secMain(), QStringLiteral("SnglWindows"), bSnglWindows);
    ini->WriteBool(secMain(), QStringLiteral("OpenLastProjekt"), bOpenLastProjekt);
    ini->WriteString(secMain(), QStringLiteral("LastProjekt"), sLastProjekt);

    for (const TParaColorKey& c : ColorKeys())
        ini->WriteInteger(secGraph(), key(c.sKey), int(this->*c.pField & 0xFFFFFFu));
    for (const TParaSwitchKey& s : LabelSwitchKeys())
        ini->WriteBool(secGraph(), key(s.sKey), this->*s.pField);

    ini->WriteBool(secParams(), QStringLiteral("CopyLast"), bCopyLast);
    ini->WriteBool(secParams(), QStringLiteral("BackUp"), bBackUp);
    ini->WriteBool(secParams(), QStringLiteral("SchachtSohleFang"), bSchachtSohleFang);
    ini->WriteFloat(secParams(), QStringLiteral("SchachtSohleFangRadius"), 3, dSchachtFangRadius);
    ini->WriteBool(secParams(), QStringLiteral("BauwerkFang"), bBauwerkFang);
    ini->WriteFloat(secParams(), QStringLiteral("BauwerkFangRadius"), 3, dBauwerkFangRadius);
    ini->WriteBool(secParams(), QStringLiteral("ColorMode"), bColorMode);
    ini->WriteBool(secParams(), QStringLiteral("KantenGeoDatenAuto"), bKantenGeoDatenAuto);
    ini->WriteBool(secParams(), QStringLiteral("WriteXMLNS"), bWriteXMLNS);
    ini->WriteString(secParams(), QStringLiteral("XMLPrefix"), sXMLPrefix);
    ini->WriteString(secParams(), QStringLiteral("XMLNamespaceURI"), sXMLNamespaceURI);
    ini->WriteBool(secParams(), QStringLiteral("DeleteXMLNSEmpty"), bDeleteXMLNSEmpty);
    // The point-code lists are written under the same keys that LoadParams reads.
    for (const TParamText& t : caPointCodeKeys)
        ini->WriteString(secParams(), key(t.sKey), this->*t.pField);

    // Written into section "Graph", matching LoadParams.
    ini->WriteFloat(secGraph(), QStringLiteral("GraphBorder"), 2, dGraphBorder);
}

// Stores only the current project as LastProjekt; other settings changed since the last SaveParams
// are not written here.
void TPara::SaveEnd()
{
    TVelaIniFile* ini = iniFile();
    if (!ini) {
        Prot0(QStringLiteral("SaveEnd ohne INI-Datei"), esErr);
        return;
    }
    // An empty result of GetActProjekt is stored too, so a later start finds no last project.
    sLastProjekt = GetActProjekt();
    ini->WriteString(secMain(), QStringLiteral("LastProjekt"), sLastProjekt);
}

QString TPara::GetActProjekt() const
{
    // A blank file name means no project is open, whatever the path holds.
    if (sActProjektFile.trimmed().isEmpty())
        return QString();
    return AppendPath(sActProjektPath, sActProjektFile);
}

// Copies the XML separators into the shared FormatSettings, so number formatting through it uses
// them afterwards; the coordinate separators are not applied here.
void ApplyXMLSeparators(const TPara& para)
{
    FormatSettings().ThousandSeparator = para.cXMLThSeparator;
    FormatSettings().DecimalSeparator = para.cXMLDecSeparator;
}

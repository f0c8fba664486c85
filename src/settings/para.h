#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QtGlobal>

class TVelaIniFile;

// Point codes of one kind of object are kept as one text, the codes separated by this.
inline constexpr QChar csPCodeSep = QLatin1Char(';');

// The namespace that the ISYBAU 2013-02 schema gives the element Identifikation.
inline constexpr const char* csXMLNamespaceURI = "http://www.ofd-hannover.la/Identifikation";

// The look of the windows when the ini file names none.
inline constexpr const char* csDefaultColorStyle = "Windows";

// Sections of the program's ini file that the settings use.
inline constexpr const char* csParaPath = "Path";
inline constexpr const char* csParaExtensions = "Extensions";
inline constexpr const char* csParaKoordCol = "KoordCol";
inline constexpr const char* csParaMain = "Main";
inline constexpr const char* csParaGraph = "Graph";
inline constexpr const char* csParaParams = "Params";

// Column layout of a fixed-column coordinate file: for every value the first and the last
// column (1-based, inclusive) of its text in a line.
struct TKoordCol
{
    int iNr1Org = 1, iNr2Org = 10;    // point number
    int iPC1 = 44, iPC2 = 45;         // point code
    int iBem1 = 47, iBem2 = 52;       // remark
    int iX1 = 11, iX2 = 21;           // X, easting
    int iY1 = 23, iY2 = 33;           // Y, northing
    int iZ1 = 36, iZ2 = 42;           // Z, height
    int iNrFSch1 = 60, iNrFSch2 = 65; // number of the following manhole
    int iKSTyp1 = 66, iKSTyp2 = 70;   // inlet or outlet
    int iST1 = 71, iST2 = 75;         // manhole depth
    int iSM1 = 76, iSM2 = 80;         // manhole material
    int iSD1 = 81, iSD2 = 85;         // manhole diameter
    int iHM1 = 86, iHM2 = 90;         // pipe material
    int iHD1 = 91, iHD2 = 95;         // pipe diameter

    bool operator==(const TKoordCol&) const = default;
};

// The ini key of every TKoordCol field, in the field order.
struct TKoordColKey
{
    const char* sKey;
    int TKoordCol::*pField;
};
inline constexpr TKoordColKey caKoordColKeys[] = {
    {"Nr1", &TKoordCol::iNr1Org},      {"Nr2", &TKoordCol::iNr2Org},      {"PC1", &TKoordCol::iPC1},
    {"PC2", &TKoordCol::iPC2},         {"Bem1", &TKoordCol::iBem1},       {"Bem2", &TKoordCol::iBem2},
    {"X1", &TKoordCol::iX1},           {"X2", &TKoordCol::iX2},           {"Y1", &TKoordCol::iY1},
    {"Y2", &TKoordCol::iY2},           {"Z1", &TKoordCol::iZ1},           {"Z2", &TKoordCol::iZ2},
    {"NrFSch1", &TKoordCol::iNrFSch1}, {"NrFSch2", &TKoordCol::iNrFSch2}, {"KSTyp1", &TKoordCol::iKSTyp1},
    {"KSTyp2", &TKoordCol::iKSTyp2},   {"ST1", &TKoordCol::iST1},         {"ST2", &TKoordCol::iST2},
    {"SM1", &TKoordCol::iSM1},         {"SM2", &TKoordCol::iSM2},         {"SD1", &TKoordCol::iSD1},
    {"SD2", &TKoordCol::iSD2},         {"HM1", &TKoordCol::iHM1},         {"HM2", &TKoordCol::iHM2},
    {"HD1", &TKoordCol::iHD1},         {"HD2", &TKoordCol::iHD2},
};

// Default colours of the plan view (24 bit, red in the low byte).
inline constexpr quint32 ccGraphBK = 16777215;    // white
inline constexpr quint32 ccGraphFrame = 14540253; // 221,221,221
inline constexpr quint32 ccActivePnt = 16711935;  // fuchsia
inline constexpr quint32 ccGraphErr = 255;        // red
inline constexpr quint32 ccCrvKoord = 8421504;    // grey
inline constexpr quint32 ccCrvSchacht = 13771814; // 38,36,210
inline constexpr quint32 ccCrvAP = 15784704;      // 0,219,240
inline constexpr quint32 ccCrvHaltung = 1972950;  // 214,26,30
inline constexpr quint32 ccCrvLeitung = 3643129;  // 249,150,55
inline constexpr quint32 ccCrvRinne = 3873693;    // 157,27,59
inline constexpr quint32 ccCrvGerinne = 6298277;  // 165,26,96
inline constexpr quint32 ccCrvBauwerk = 1104936;  // 40,220,16
inline constexpr quint32 ccCrvUnknown = 0;        // black

// Default folder names below the user's documents folder.
inline constexpr const char* csDefaultProjektDir = "VDrenova";

class TPara;

// One colour setting: its ini key, its field and its default.
struct TParaColorKey
{
    const char* sKey;
    quint32 TPara::*pField;
    quint32 cDefault;
};

// One switch of the plan labels: its ini key, its field and its default.
struct TParaSwitchKey
{
    const char* sKey;
    bool TPara::*pField;
    bool bDefault;
};

// The program's settings and the identity of the open project. One instance, `Para`, created
// by main() (or a test) and released at program end; all values live in the program's ini
// file (Env->fIniFile).
class TPara
{
public:
    // `documentsDir` is the user's documents folder the default directories are made in;
    // empty means the platform's.
    explicit TPara(const QString& documentsDir = QString());
    ~TPara();
    TPara(const TPara&) = delete;
    TPara& operator=(const TPara&) = delete;

    // Reads every setting (except the field switches and the window style) from the
    // program's ini file, with defaults and the separator rules, and creates the project and
    // coordinate directories when they are missing.
    void LoadParams();
    // Writes every setting that LoadParams reads.
    void SaveParams();
    // Writes only the column layout of fixed-column coordinate files (section KoordCol).
    void SaveKoordCol();
    // Remembers the project that is open at program end as the last project.
    void SaveEnd();
    // Full name of the open project file; empty when no project is open.
    QString GetActProjekt() const;

    // Puts every setting back to its default (the ini file is not touched).
    void SetDefaults();

    // The user's documents folder used for the default directories.
    const QString& DocumentsDir() const { return sDocumentsDir; }
    QString DefaultProjektPath() const;
    // The folder "Schema" beside the program.
    static QString DefaultSchemaPath();

    // The colour settings of the plan view in the order they are written, and the label
    // switches likewise.
    static const QList<TParaColorKey>& ColorKeys();
    static const QList<TParaSwitchKey>& LabelSwitchKeys();

    // The separator rules: a decimal separator is its text's first character, "." for an
    // empty or blank text; a thousands separator the first character or a blank. A pair of
    // equal separators is reset to "." and blank.
    static QChar DecimalSeparatorFromText(const QString& text);
    static QChar ThousandSeparatorFromText(const QString& text);
    static void NormalizeSeparatorPair(QChar& decimal, QChar& thousand);

    // Path
    QString sProjektPath;
    QString sKoordPath;
    // The folder of the official schema files (1302-metadaten.xsd …); every save of a project
    // checks the written file against them when they are there.
    QString sSchemaPath;
    // Open project
    QString sActProjektName;
    QString sActProjektPath;
    QString sActProjektFile;
    // Extensions
    QChar sKoordDecSeparator;
    QChar sKoordThSeparator;
    QChar cXMLDecSeparator;
    QChar cXMLThSeparator;
    // KoordCol
    TKoordCol uKoordCol;
    // Main
    bool bSnglWindows = false;
    bool bOpenLastProjekt = true;
    QString sLastProjekt;
    // Graph: colours
    quint32 cGraphBK = ccGraphBK;
    quint32 cGraphFrame = ccGraphFrame;
    quint32 cCrvActivePnt = ccActivePnt;
    quint32 cCrvKanteErr = ccGraphErr;
    quint32 cCrvKoord = ccCrvKoord;
    quint32 cCrvKoordNum = ccCrvKoord;
    quint32 cCrvSchacht = ccCrvSchacht;
    quint32 cCrvSchachtNum = ccCrvSchacht;
    quint32 cCrvAP = ccCrvAP;
    quint32 cCrvAPNum = ccCrvAP;
    quint32 cCrvHaltung = ccCrvHaltung;
    quint32 cCrvHaltungNum = ccCrvHaltung;
    quint32 cCrvLeitung = ccCrvLeitung;
    quint32 cCrvLeitungNum = ccCrvLeitung;
    quint32 cCrvRinne = ccCrvRinne;
    quint32 cCrvRinneNum = ccCrvRinne;
    quint32 cCrvGerinne = ccCrvGerinne;
    quint32 cCrvGerinneNum = ccCrvGerinne;
    quint32 cCrvBauwerk = ccCrvBauwerk;
    quint32 cCrvBauwerkNum = ccCrvBauwerk;
    quint32 cCrvUnknown = ccCrvUnknown;
    quint32 cCrvUnknownNum = ccCrvUnknown;
    // Graph: labels and margin
    bool bGrafikNummer = true;
    bool bGrafikLaenge3D = true;
    bool bGrafikLaenge2D = true;
    bool bGrafikGefaelle = true;
    bool bGrafikGefaellePromille = false;
    bool bGrafikMaterial = false;
    bool bGrafikDimension = false;
    double dGraphBorder = 10.0;
    // Params
    bool bCopyLast = true;
    bool bBackUp = true;
    bool bSchachtSohleFang = true;
    double dSchachtFangRadius = 1.0;
    bool bBauwerkFang = true;
    double dBauwerkFangRadius = 1.0;
    bool bColorMode = true;
    bool bKantenGeoDatenAuto = false;
    bool bWriteXMLNS = true;
    QString sXMLPrefix;
    QString sXMLNamespaceURI;
    bool bDeleteXMLNSEmpty = true;
    QString sSchachtDeckelCodes;
    QString sSchachtSohleCodes;
    QString sAPCodes;
    QString sHaltungCodes;
    QString sLeitungCodes;
    QString sRinneCodes;
    QString sGerinneCodes;
    QString sBauwerkCodes;

private:
    TVelaIniFile* iniFile() const;
    void createDir(const QString& dir) const;

    QString sDocumentsDir;
};

extern TPara* Para;

// Start-up: from here on every conversion that names no separators of its own uses the
// separators of the ISYBAU file (`XMLSep`, `XMLThSep`).
void ApplyXMLSeparators(const TPara& para);

#include "project/projekt.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "model/xml_document.h"
#include "settings/para.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QStringView>

#include <algorithm>
#include <iterator>

TdmProjekt* dmProjekt = nullptr;

namespace {

const QString csCaptionTitle = QStringLiteral("VORNA Drenova");
const QString csRoot = QStringLiteral("DRENOVA");

// The hourglass while the project is read or written; restored also when an error
// leaves the operation early. Without a GUI application (headless runs) there is no cursor.
class TWaitCursor
{
public:
    TWaitCursor() : bActive(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (bActive)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TWaitCursor()
    {
        if (bActive)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool bActive;
};

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// ---- the Koord element ------------------------------------------------------------------

enum TKoordValueKind
{
    kvText,
    kvInt,
    kvFloat,
    kvFlag
};

struct TKoordElement
{
    const char* sName;
    TKoordValueKind kind;
    QString TKoord::*pText = nullptr;
    qint32 TKoord::*pInt = nullptr;
    double TKoord::*pFloat = nullptr;
    bool TKoord::*pFlag = nullptr;
};

constexpr TKoordElement Text(const char* name, QString TKoord::*p)
{
    return {name, kvText, p, nullptr, nullptr, nullptr};
}
constexpr TKoordElement Int(const char* name, qint32 TKoord::*p)
{
    return {name, kvInt, nullptr, p, nullptr, nullptr};
}
constexpr TKoordElement Float(const char* name, double TKoord::*p)
{
    return {name, kvFloat, nullptr, nullptr, p, nullptr};
}
constexpr TKoordElement Flag(const char* name, bool TKoord::*p)
{
    return {name, kvFlag, nullptr, nullptr, nullptr, p};
}

// The children of Koord, in the order they are written.
const TKoordElement caKoordElements[] = {
    Text("Nummer", &TKoord::sNummer),
    Text("NummerAlt", &TKoord::sNummerImp),
    Text("NummerFS", &TKoord::sNummerFS),
    Text("PCode", &TKoord::sPCodeImp),
    Text("PunktattributAbwasser", &TKoord::sPunktattributAbwasser),
    Int("Lagegenauigkeitsstufe", &TKoord::iLagegenauigkeitsstufe),
    Int("Hoehengenauigkeitsstufe", &TKoord::iHoehengenauigkeitsstufe),
    Float("X", &TKoord::dX),
    Float("Y", &TKoord::dY),
    Float("Z", &TKoord::dZ),
    Float("Z2", &TKoord::dZ2),
    Float("Tiefe", &TKoord::dTiefe),
    Int("DM", &TKoord::iDM),
    Int("DDM", &TKoord::iDDM),
    Text("KSTyp", &TKoord::sKSTyp),
    Text("SM", &TKoord::sSM),
    Text("HM", &TKoord::sHM),
    Int("HD", &TKoord::iHD),
    Flag("IstAll", &TKoord::IstAll),
    Flag("IstDeckel", &TKoord::IstDeckel),
    Flag("IstSohle", &TKoord::IstSohle),
    Flag("IstAP", &TKoord::IstAP),
    Flag("IstBauwerk", &TKoord::IstBauwerk),
    Flag("IstHaltung", &TKoord::IstHaltung),
    Flag("IstLeitung", &TKoord::IstLeitung),
    Flag("IstRinne", &TKoord::IstRinne),
    Flag("IstGerinne", &TKoord::IstGerinne),
};
constexpr int ciKoordElements = int(std::size(caKoordElements));
static_assert(ciKoordElements <= 32, "the reader marks the elements it has seen in one 32-bit word");

// The element names as QStrings, made once, and the index of every name.
struct TKoordNames
{
    QString asNames[ciKoordElements];
    QHash<QString, int> hIndex;
    TKoordNames()
    {
        for (int i = 0; i < ciKoordElements; ++i) {
            asNames[i] = QString::fromLatin1(caKoordElements[i].sName);
            hIndex.insert(asNames[i], i);
        }
    }
};

const TKoordNames& KoordNames()
{
    static const TKoordNames names;
    return names;
}

const QString csFlagSet = QStringLiteral("1");
const QString csFlagClear = QStringLiteral("0");

// A coordinate value is written unless it is one of the markers for "no value".
bool IsFloatMarker(double value)
{
    return value == crXError || value == crXEmpty || value == crFloatEmpty;
}

void WriteKoord(TXMLNode parent, const TKoord& k)
{
    // The document is built anew for every save, so each child is simply appended in the
    // fixed order; the rules for leaving a value out are those of the shared setters.
    const TKoordNames& names = KoordNames();
    for (int i = 0; i < ciKoordElements; ++i) {
        const TKoordElement& e = caKoordElements[i];
        QString text;
        switch (e.kind) {
        case kvText:
            text = k.*e.pText;
            break;
        case kvInt:
            if (k.*e.pInt > crIntEmpty)
                text = QString::number(k.*e.pInt);
            break;
        case kvFloat:
            if (!IsFloatMarker(k.*e.pFloat))
                text = FloatToStringPoints(ciXYPrec, k.*e.pFloat);
            break;
        case kvFlag:
            text = k.*e.pFlag ? csFlagSet : csFlagClear;
            break;
        }
        if (!text.isEmpty())
            parent.appendChild(names.asNames[i]).setText(text);
    }
}

// Numbers as this program writes them ("-12.345", "800") are read directly; anything else
// goes through the general conversions, which give the same value for these texts.
bool IsPlainNumber(QStringView text, bool allowPoint)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == QLatin1Char('-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i;
    if (i == digitsStart || i - digitsStart > 15)
        return false;
    if (allowPoint && i < n && text[i] == QLatin1Char('.')) {
        const qsizetype fractionStart = ++i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        if (i == fractionStart)
            return false;
    }
    return i == n;
}

qint32 ReadInt(const QString& text)
{
    if (text.size() <= 10 && IsPlainNumber(text, false)) {
        bool ok = false;
        const int value = QStringView(text).toInt(&ok);
        if (ok)
            return value;
    }
    return StringToInteger(text, 0);
}

double ReadFloat(const QString& text)
{
    if (IsPlainNumber(text, true)) {
        bool ok = false;
        const double value = QLocale::c().toDouble(text, &ok);
        if (ok)
            return value;
    }
    return StringToFloatPoints(text, QStringLiteral("."), 0.0);
}

void ReadKoord(const TXMLNode& element, TKoord& k)
{
    // One pass over the children instead of one search per field; the first element of a
    // name counts, as with the child accessors, and unknown elements are passed over.
    const TKoordNames& names = KoordNames();
    quint32 seen = 0;
    for (TXMLNode child = element.firstChildElement(); child; child = child.nextSiblingElement()) {
        const auto it = names.hIndex.constFind(child.localName());
        if (it == names.hIndex.constEnd())
            continue;
        const int i = it.value();
        if (seen & (1u << i))
            continue;
        seen |= 1u << i;
        const TKoordElement& e = caKoordElements[i];
        const QString text = child.text();
        switch (e.kind) {
        case kvText:
            k.*e.pText = text;
            break;
        case kvInt:
            k.*e.pInt = ReadInt(text);
            break;
        case kvFloat:
            k.*e.pFloat = ReadFloat(text);
            break;
        case kvFlag:
            k.*e.pFlag = text == csFlagSet;
            break;
        }
    }
}

// ---- paths ------------------------------------------------------------------------------

// The file name of a path written on any platform (a project file made on Windows names
// its ISYBAU file with backslashes).
QString FileNameOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// The path with the extension of its file name replaced (or added).
QString ChangeFileExt(const QString& path, const QString& extension)
{
    const qsizetype nameStart = path.size() - FileNameOf(path).size();
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot >= nameStart ? path.left(dot) : path) + extension;
}

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString AbsolutePath(const QString& file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

} // namespace

QString ProjektBackupFile(const QString& projektFile, const QDateTime& time)
{
    const QFileInfo info(projektFile);
    const QString folder = AppendPath(info.path(), QStringLiteral("backup"));
    return AppendPath(
        folder,
        info.completeBaseName() +
            QStringLiteral(".backup-%1.xmlprj").arg(time.toString(QStringLiteral("yyyy-MM-dd_HHmmss"))));
}

// ---- TdmProjekt ---------------------------------------------------------------------------

TdmProjekt::TdmProjekt()
{
    dmProjekt = this;
    Prot0(QStringLiteral("Create %s"), {QStringLiteral("dmProjekt")}, esDebug);
}

TdmProjekt::~TdmProjekt()
{
    Prot0(QStringLiteral("Destroy %s"), {QStringLiteral("dmProjekt")}, esDebug);
    if (dmProjekt == this)
        dmProjekt = nullptr;
}

bool TdmProjekt::IsUnreadableProjekt(const QString& file) const
{
    return !file.trimmed().isEmpty() && fUnreadable.contains(AbsolutePath(file));
}

bool TdmProjekt::ReLoadProjekt(const QString& file, const QString& newXMLFile)
{
    TWaitCursor cursor;
    Call(uHooks.ReadForm);

    const bool open = !FileNameOf(file).trimmed().isEmpty() && IsFile(file);
    if (open) {
        Prot0(QStringLiteral("ReLoadProjekt"), esDebug);
        try {
            ProjektLoadXMLToForm(file);
        } catch (const EXMLError& e) {
            // Nothing has been taken over from the file: the project open before stays open,
            // and the settings point at it again so that a save writes it to its own file.
            const QString absolute = AbsolutePath(file);
            if (!fUnreadable.contains(absolute))
                fUnreadable.append(absolute);
            if (Para && Para->GetActProjekt() == file) {
                Para->sActProjektName = fOpen.sName;
                Para->sActProjektPath = fOpen.sPath;
                Para->sActProjektFile = fOpen.sFile;
            }
            const QString where =
                e.line() > 0 ? QStringLiteral("Zeile %1: %2").arg(e.line()).arg(e.message()) : e.message();
            Meldung(QStringLiteral("Die Projekt-Datei \"%1\" konnte nicht gelesen werden (%2). "
                                   "Die Datei wird nicht geöffnet und nicht überschrieben.")
                        .arg(QDir::toNativeSeparators(file), where),
                    mtFehler);
            return false;
        }
        SettleXMLFile(file, newXMLFile);
    } else {
        CreateNew(file);
    }

    // The same for an opened and a created project.
    uForm.lblPROJEKTFilePath = file;
    uForm.edXMLFILE = sXMLFile;
    uForm.sCaption = QStringLiteral("%1 [%2]").arg(csCaptionTitle, file);
    if (Para) {
        Para->sLastProjekt = file;
        fOpen = {Para->sActProjektName, Para->sActProjektPath, Para->sActProjektFile};
    }
    fUnreadable.removeAll(AbsolutePath(file));
    bSaved = false;
    Call(uHooks.ShowForm);
    Call(uHooks.ShowProjektTabs);
    Call(uHooks.InitTree);

    if (!open) {
        // A new document gets the header of a new project.
        TNewProjektHeader header;
        header.sKommentar = QStringLiteral("ISYBAU-Austauschformate Abwasser (XML)");
        header.sLiegenschaftsbezeichnung = uForm.edPROJEKT;
        header.sDatenstatus = QStringLiteral("1");
        header.sErstellungsdatum = DateToStrMySQL2(Now());
        if (uHooks.FillNewHeader)
            uHooks.FillNewHeader(header);
        Call(uHooks.SetTreeBrowse);
    }

    ReLoadKoord();
    ReLoadATAs();
    Call(uHooks.SelectAdminNode);
    Call(uHooks.FocusProjektName);
    return true;
}

void TdmProjekt::SettleXMLFile(const QString& file, const QString& newXMLFile)
{
    // Which ISYBAU file belongs to the project: the one passed in, else the recorded one if
    // it exists, else (after asking) one of the same name beside the project file, which is
    // what a project folder moved or copied as a whole needs.
    const QString recorded = uForm.edXMLFILE;
    const QString neighbour = FileNameOf(recorded).isEmpty()
                                  ? QString()
                                  : AppendPath(QFileInfo(file).absolutePath(), FileNameOf(recorded));
    if (!newXMLFile.trimmed().isEmpty()) {
        sXMLFile = newXMLFile;
    } else if (IsFile(recorded)) {
        sXMLFile = recorded;
    } else if (IsFile(neighbour)) {
        const int answer = MeldungProt0(
            QStringLiteral("Soll der Pfad XML-Datei durch den aktuellen Projektpfad ersetzt werden?"),
            mtFrage, mbYesNo);
        sXMLFile = answer == mrYes ? neighbour : recorded;
    } else {
        sXMLFile = recorded;
    }
    LoadXMLFile();

    // The coordinate window sorts the list before it shows it; sorting here as well keeps
    // the list in the same order when no window is there.
    SortKoord();
    Call(uHooks.LoadKoordToGrid);
    Call(uHooks.PaintPlan);
}

void TdmProjekt::CreateNew(const QString& file)
{
    Prot0(QStringLiteral("CreateProjekt"), esDebug);
    sXMLFile = file.isEmpty() ? QString() : ChangeFileExt(file, QStringLiteral(".XML"));
    arrKoord.clear();
    slTemp.clear();
    slSchacht.clear();
    slAP.clear();
    slBauwerk.clear();
    slHaltung.clear();
    slLeitung.clear();
    slRinne.clear();
    slGerinne.clear();
    LoadXMLFile();
}

void TdmProjekt::LoadXMLFile()
{
    if (!dmXML)
        return;
    if (dmXML->LoadXMLFromFile(sXMLFile))
        return;
    // The document stays empty and dmXML remembers that it must not be written over the
    // file; the user has to know at once why the project shows no objects.
    QString reason = dmXML->LoadError();
    const int line = dmXML->LoadErrorLine();
    if (line > 0) {
        // The module's text names the file again; the message names it once.
        const QString mark = QStringLiteral("Zeile %1: ").arg(line);
        const qsizetype at = reason.indexOf(mark);
        reason =
            QStringLiteral("Zeile %1: %2").arg(line).arg(at >= 0 ? reason.mid(at + mark.size()) : reason);
    }
    Meldung(
        QStringLiteral("Die XML-Datei \"%1\" konnte nicht gelesen werden (%2). Das Projekt wird ohne ihre "
                       "Objekte geöffnet; die Datei bleibt unverändert.")
            .arg(QDir::toNativeSeparators(sXMLFile), reason),
        mtFehler);
}

void TdmProjekt::ProjektLoadXMLToForm(const QString& file)
{
    // Parsed into a document of its own first: a file that is not well-formed raises here,
    // before anything of the open project has been touched.
    TXMLDocument doc;
    doc.loadFromFile(file);
    XMLProjekt = std::move(doc);

    uForm.lblPROJEKTFilePath = file;
    uForm.sCaption = QStringLiteral("%1 [%2]").arg(csCaptionTitle, file);
    arrKoord.clear();

    const TXMLNode root = XMLProjekt.topLevelElement(csRoot);
    if (root.isNull()) {
        // Not a project file of ours: the edits keep their texts, the list stays empty.
        Prot0(QStringLiteral("Projekt-Datei ohne Element %s: %s"), {csRoot, file}, esErr);
        XMLProjekt.clear();
        Call(uHooks.ShowForm);
        return;
    }

    const TXMLNode projekt = root.firstChildElement(QStringLiteral("Projekt"));
    uForm.edPROJEKT = GetChildStr(projekt, QStringLiteral("Name"));
    uForm.edBEARBEITER = GetChildStr(projekt, QStringLiteral("Bearbeiter"));
    uForm.edORT = GetChildStr(projekt, QStringLiteral("Ort"));
    uForm.edKUNDE = GetChildStr(projekt, QStringLiteral("Kunde"));
    uForm.edXMLFILE = GetChildStr(projekt, QStringLiteral("XMLFile"));
    uForm.memoBem1 = GetChildStr(projekt, QStringLiteral("Bemerkungen"));

    const TXMLNode koords = root.firstChildElement(QStringLiteral("Koords"));
    if (!koords.isNull()) {
        arrKoord.resize(koords.childElementCount());
        qsizetype i = 0;
        for (TXMLNode child = koords.firstChildElement(); child; child = child.nextSiblingElement())
            ReadKoord(child, arrKoord[i++]);
    }
    // The tree of a large list is many times the size of the list; it is not needed any more.
    XMLProjekt.clear();
    Call(uHooks.ShowForm);
}

void TdmProjekt::ProjektSaveFormToXML()
{
    Call(uHooks.ReadForm);
    XMLProjekt.clear();
    TXMLNode root = XMLProjekt.createRoot(csRoot);

    TXMLNode projekt = root.appendChild(QStringLiteral("Projekt"));
    SetChildStr(projekt, QStringLiteral("Name"), uForm.edPROJEKT);
    SetChildStr(projekt, QStringLiteral("Bearbeiter"), uForm.edBEARBEITER);
    SetChildStr(projekt, QStringLiteral("Ort"), uForm.edORT);
    SetChildStr(projekt, QStringLiteral("Kunde"), uForm.edKUNDE);
    SetChildStr(projekt, QStringLiteral("XMLFile"), uForm.edXMLFILE);
    SetChildStr(projekt, QStringLiteral("Bemerkungen"), uForm.memoBem1);

    TXMLNode software = root.appendChild(QStringLiteral("Software"));
    SetChildStr(software, QStringLiteral("Software"), QStringLiteral("DRENOVA"));
    SetChildStr(software, QStringLiteral("Version"),
                VersionStr(ciVersionMain, ciVersionSub, ciVersionRelease));
    SetChildStr(software, QStringLiteral("VersionDate"), QString::fromLatin1(csBuildDate));

    TXMLNode params = root.appendChild(QStringLiteral("Params"));
    SetChildStr(params, QStringLiteral("User"), GetWinUser());
    SetChildStr(params, QStringLiteral("Computer"), GetComputerNetName());

    TXMLNode koords = root.appendChild(QStringLiteral("Koords"));
    const QString koordName = QStringLiteral("Koord");
    for (const TKoord& k : std::as_const(arrKoord))
        WriteKoord(koords.appendChild(koordName), k);
}

bool TdmProjekt::SaveProjekt()
{
    const QString file = Para ? Para->GetActProjekt() : QString();
    if (file.trimmed().isEmpty()) {
        Prot0(QStringLiteral("Projekt-Datei ist leer"), esErr);
        return false;
    }
    if (IsUnreadableProjekt(file)) {
        // Its content is unknown to us; writing our data over it would destroy it.
        Meldung(QStringLiteral("Die Projekt-Datei \"%1\" konnte nicht gelesen werden und wird deshalb nicht "
                               "überschrieben.")
                    .arg(QDir::toNativeSeparators(file)),
                mtFehler);
        return false;
    }

    TWaitCursor cursor;
    ProjektSaveFormToXML();
    if ((!Para || Para->bBackUp) && IsFile(file))
        MakeBackup(file);

    QString error;
    const bool written = XMLProjekt.saveToFile(file, &error);
    XMLProjekt.clear();
    if (!written) {
        QString reason = error.trimmed();
        if (!reason.endsWith(QLatin1Char('.')))
            reason += QLatin1Char('.');
        Meldung(QStringLiteral(
                    "Das Projekt konnte nicht gespeichert werden. %1 Die bisherige Projekt-Datei bleibt "
                    "erhalten.")
                    .arg(reason),
                mtFehler);
        return false;
    }
    bSaved = true;
    return true;
}

void TdmProjekt::MakeBackup(const QString& file)
{
    // A copy, not a move: the project file stays in place until the new one replaces it.
    const QString backup = ProjektBackupFile(file, fClock());
    const QString folder = QFileInfo(backup).path();
    if (!QDir().mkpath(folder))
        Prot0(QStringLiteral("Backup-Ordner kann nicht angelegt werden: %s"), {folder}, esErr);
    if (QFileInfo::exists(backup))
        QFile::remove(backup);
    Prot0(QStringLiteral("Erzeuge Projekt-BackUp-Datei") + backup, esProg);
    if (!QFile::copy(file, backup))
        Prot0(QStringLiteral("Fehler beim Erzeugen der Projekt-BackUp-Datei") + backup, esProg);
}

void TdmProjekt::ReLoadKoord()
{
    Call(uHooks.RelLoadRefItms);
}

void TdmProjekt::ReLoadATAs()
{
    Call(uHooks.LoadATAList);
    ReLoadKoord();
}

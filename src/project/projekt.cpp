#include "project/projekt.h"

#include "frame/backup.h"
#include "frame/conversions.h"
#include "frame/wait_cursor.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "model/xml_document.h"
#include "model/xml_dom_stream.h"
#include "settings/para.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

TdmProjekt* dmProjekt = nullptr;

namespace {

const QString csCaptionTitle = QStringLiteral("VORNA Drenova");
const QString csRoot = QStringLiteral("DRENOVA");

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

// The index of an element name in caKoordElements, -1 for a name that is not one of them.
// The file has the children in the written order, so the search starts after the element
// found last and nearly always succeeds at once.
int KoordElementIndex(QByteArrayView name, int after)
{
    for (int n = 0; n < ciKoordElements; ++n) {
        const int i = (after + 1 + n) % ciKoordElements;
        if (name == QByteArrayView(caKoordElements[i].sName))
            return i;
    }
    return -1;
}

const char* const caProjektElements[] = {"Name", "Bearbeiter", "Ort", "Kunde", "XMLFile", "Bemerkungen"};
constexpr int ciProjektElements = int(std::size(caProjektElements));

int ProjektElementIndex(QByteArrayView name)
{
    for (int i = 0; i < ciProjektElements; ++i)
        if (name == QByteArrayView(caProjektElements[i]))
            return i;
    return -1;
}

// A coordinate value is written unless it is one of the markers for "no value".
bool IsFloatMarker(double value)
{
    return value == crXError || value == crXEmpty || value == crFloatEmpty;
}

// ---- writing -----------------------------------------------------------------------------

// FloatToStringPoints(ciXYPrec, value) for the ordinary values of a coordinate list, without
// its way through several strings, which would be a good part of the time of a save: the
// shortest text that reads back as the value, rounded half away from zero to three places.
// Returns the length written to `out` (room for 24 bytes), or 0 for a value that must take
// the general way (very large or very small, not a number).
qsizetype FixedPointText(double value, char* out)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15))
        return 0;
    char shortest[64];
    const auto [end, error] =
        std::to_chars(shortest, shortest + sizeof shortest, magnitude, std::chars_format::fixed);
    if (error != std::errc())
        return 0;
    const char* dot = std::find(shortest, end, '.');
    const char* fraction = dot == end ? end : dot + 1;
    // The digits of the result without the point: the whole part, then three decimals.
    char digits[24];
    char* d = std::copy(static_cast<const char*>(shortest), dot, digits);
    for (int i = 0; i < ciXYPrec; ++i)
        *d++ = fraction + i < end ? fraction[i] : '0';
    if (fraction + ciXYPrec < end && fraction[ciXYPrec] >= '5') {
        char* carry = d - 1;
        while (carry >= digits && *carry == '9')
            *carry-- = '0';
        if (carry >= digits) {
            ++*carry;
        } else {
            std::memmove(digits + 1, digits, size_t(d - digits));
            digits[0] = '1';
            ++d;
        }
    }
    char* o = out;
    // A value that rounds to zero is written without a sign.
    if (value < 0 && std::any_of(digits, d, [](char c) { return c != '0'; }))
        *o++ = '-';
    o = std::copy(digits, d - ciXYPrec, o);
    *o++ = '.';
    o = std::copy(d - ciXYPrec, d, o);
    return o - out;
}

// A text child, written only when the text is not empty (as SetChildStr adds it).
void WriteText(TXMLStreamWriter& writer, const char* name, const QString& text)
{
    if (!text.isEmpty())
        writer.writeTextElement(QLatin1StringView(name), text);
}

void WriteKoord(TXMLStreamWriter& writer, const TKoord& k)
{
    // The rules for leaving a value out are those of the shared setters: no empty text, no
    // whole number of crIntEmpty or less, no decimal that marks a missing value.
    writer.startElement(QLatin1StringView("Koord"));
    for (const TKoordElement& e : caKoordElements) {
        const QLatin1StringView name(e.sName);
        switch (e.kind) {
        case kvText:
            WriteText(writer, e.sName, k.*e.pText);
            break;
        case kvInt:
            if (k.*e.pInt > crIntEmpty) {
                char digits[16];
                const auto end = std::to_chars(digits, digits + sizeof digits, k.*e.pInt).ptr;
                writer.writeTextElement(name, QLatin1StringView(digits, end - digits));
            }
            break;
        case kvFloat:
            if (!IsFloatMarker(k.*e.pFloat)) {
                char text[24];
                const qsizetype length = FixedPointText(k.*e.pFloat, text);
                if (length > 0)
                    writer.writeTextElement(name, QLatin1StringView(text, length));
                else
                    writer.writeTextElement(name, FloatToStringPoints(ciXYPrec, k.*e.pFloat));
            }
            break;
        case kvFlag:
            writer.writeTextElement(name, QLatin1StringView(k.*e.pFlag ? "1" : "0"));
            break;
        }
    }
    writer.endElement();
}

// ---- reading -----------------------------------------------------------------------------

// Numbers as this program writes them ("-12.345", "800") are read directly; anything else
// goes through the general conversions, which give the same value for these texts.
bool IsPlainNumber(QByteArrayView text, bool allowPoint)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == '-')
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digitsStart || i - digitsStart > 15)
        return false;
    if (allowPoint && i < n && text[i] == '.') {
        const qsizetype fractionStart = ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == fractionStart)
            return false;
    }
    return i == n;
}

qint32 ReadInt(QByteArrayView text)
{
    if (text.size() <= 10 && IsPlainNumber(text, false)) {
        qint32 value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size())
            return value;
    }
    return StringToInteger(QString::fromUtf8(text), 0);
}

double ReadFloat(QByteArrayView text)
{
    if (IsPlainNumber(text, true)) {
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size())
            return value;
    }
    return StringToFloatPoints(QString::fromUtf8(text), QStringLiteral("."), 0.0);
}

// Collects the content of a project file while it is read. Nothing is taken over from it
// before the whole file has turned out well-formed.
//
// What it reads is what the child lookups of the tree would find: the root must be DRENOVA;
// of Projekt and Koords the first counts, and within them the first child of each name; a
// value is the whole text of its element; every child of Koords is one coordinate, whatever
// its name; names are compared without a namespace prefix, and unknown elements are passed
// over.
class TProjektFileReader : public TXMLStreamHandler
{
public:
    bool bRoot = false;                   // the root element is DRENOVA
    QString asProjekt[ciProjektElements]; // the texts of the children of Projekt
    TKoordArray arrKoord;

    void startElement(QByteArrayView name) override
    {
        ++iDepth;
        switch (iDepth) {
        case 1:
            bRoot = name == QByteArrayView("DRENOVA");
            break;
        case 2:
            section = sNone;
            if (!bRoot)
                break;
            if (name == QByteArrayView("Projekt") && !bProjektSeen) {
                bProjektSeen = true;
                section = sProjekt;
                iSeen = 0;
            } else if (name == QByteArrayView("Koords") && !bKoordsSeen) {
                bKoordsSeen = true;
                section = sKoords;
            }
            break;
        case 3:
            if (section == sProjekt) {
                capture(ProjektElementIndex(name));
            } else if (section == sKoords) {
                arrKoord.emplace_back();
                iSeen = 0;
                iLastKoordElement = -1;
            }
            break;
        case 4:
            if (section == sKoords) {
                const int i = KoordElementIndex(name, iLastKoordElement);
                if (i >= 0)
                    iLastKoordElement = i;
                capture(i);
            }
            break;
        default:
            break;
        }
    }

    void characters(QByteArrayView text) override
    {
        if (iCapture >= 0)
            sText.append(text.data(), size_t(text.size()));
    }

    void endElement() override
    {
        if (iCapture >= 0 && iDepth == iCaptureDepth) {
            const QByteArrayView text(sText.data(), qsizetype(sText.size()));
            if (section == sProjekt)
                asProjekt[iCapture] = QString::fromUtf8(text);
            else
                readValue(arrKoord.back(), caKoordElements[iCapture], text);
            iCapture = -1;
        }
        if (iDepth == 2)
            section = sNone;
        --iDepth;
    }

private:
    enum TSection
    {
        sNone,
        sProjekt,
        sKoords
    };

    // Starts collecting the text of the element of index `i` at this depth, unless it is not
    // a known element (-1) or one of that name came before.
    void capture(int i)
    {
        if (i < 0 || (iSeen & (1u << i)))
            return;
        iSeen |= 1u << i;
        iCapture = i;
        iCaptureDepth = iDepth;
        sText.clear();
    }

    static void readValue(TKoord& k, const TKoordElement& e, QByteArrayView text)
    {
        switch (e.kind) {
        case kvText:
            k.*e.pText = QString::fromUtf8(text);
            break;
        case kvInt:
            k.*e.pInt = ReadInt(text);
            break;
        case kvFloat:
            k.*e.pFloat = ReadFloat(text);
            break;
        case kvFlag:
            k.*e.pFlag = text == QByteArrayView("1");
            break;
        }
    }

    int iDepth = 0;
    TSection section = sNone;
    bool bProjektSeen = false;
    bool bKoordsSeen = false;
    quint32 iSeen = 0;          // the elements of the current Projekt or Koord read so far
    int iLastKoordElement = -1; // the Koord child found last
    int iCapture = -1;          // the element whose text is collected, -1 for none
    int iCaptureDepth = 0;
    std::string sText; // its text so far, UTF-8
};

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
    return BackupFileName(projektFile, time, QStringLiteral(".xmlprj"));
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
    }
    // Only a document of its own, not one the new project takes over, gets a new header.
    const bool newDocument = !open && CreateNew(file, newXMLFile);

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
    Call(uHooks.LoadHeader);

    if (newDocument) {
        // A new document gets the header of a new project.
        TNewProjektHeader header;
        header.sKommentar = QStringLiteral("ISYBAU-Austauschformate Abwasser (XML)");
        header.sLiegenschaftsbezeichnung = uForm.edPROJEKT;
        header.sDatenstatus = QStringLiteral("1");
        header.sErstellungsdatum = DateToStrMySQL2(Now());
        if (uHooks.FillNewHeader)
            uHooks.FillNewHeader(header);
    }
    if (!open)
        Call(uHooks.SetTreeBrowse);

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

bool TdmProjekt::CreateNew(const QString& file, const QString& newXMLFile)
{
    Prot0(QStringLiteral("CreateProjekt"), esDebug);
    if (!newXMLFile.trimmed().isEmpty())
        sXMLFile = newXMLFile;
    else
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
    const bool newDocument = !IsFile(sXMLFile);
    LoadXMLFile();
    return newDocument;
}

void TdmProjekt::LoadXMLFile()
{
    if (!dmXML)
        return;
    if (dmXML->LoadXMLFromFile(sXMLFile)) {
        if (dmXML->ReadOnly())
            Meldung(dmXML->ReadOnlyReason(), mtWarnung);
        return;
    }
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
    // Read to the end first: a file that is not well-formed raises here, before anything of
    // the open project has been touched.
    TProjektFileReader reader;
    TXMLStreamReader::readFile(file, reader);

    uForm.lblPROJEKTFilePath = file;
    uForm.sCaption = QStringLiteral("%1 [%2]").arg(csCaptionTitle, file);
    arrKoord.clear();

    if (!reader.bRoot) {
        // Not a project file of ours: the edits keep their texts, the list stays empty.
        Prot0(QStringLiteral("Projekt-Datei ohne Element %s: %s"), {csRoot, file}, esErr);
        Call(uHooks.ShowForm);
        return;
    }
    uForm.edPROJEKT = reader.asProjekt[0];
    uForm.edBEARBEITER = reader.asProjekt[1];
    uForm.edORT = reader.asProjekt[2];
    uForm.edKUNDE = reader.asProjekt[3];
    uForm.edXMLFILE = reader.asProjekt[4];
    uForm.memoBem1 = reader.asProjekt[5];
    arrKoord = std::move(reader.arrKoord);
    Call(uHooks.ShowForm);
}

bool TdmProjekt::ProjektSaveFormToXML(const QString& file, QString* errorMessage)
{
    Call(uHooks.ReadForm);
    TXMLStreamWriter writer;
    if (writer.open(file)) {
        writer.startElement(QLatin1StringView("DRENOVA"));

        writer.startElement(QLatin1StringView("Projekt"));
        WriteText(writer, "Name", uForm.edPROJEKT);
        WriteText(writer, "Bearbeiter", uForm.edBEARBEITER);
        WriteText(writer, "Ort", uForm.edORT);
        WriteText(writer, "Kunde", uForm.edKUNDE);
        WriteText(writer, "XMLFile", uForm.edXMLFILE);
        WriteText(writer, "Bemerkungen", uForm.memoBem1);
        writer.endElement();

        writer.startElement(QLatin1StringView("Software"));
        WriteText(writer, "Software", QStringLiteral("DRENOVA"));
        WriteText(writer, "Version", VersionStr(ciVersionMain, ciVersionSub, ciVersionRelease));
        WriteText(writer, "VersionDate", QString::fromLatin1(csBuildDate));
        writer.endElement();

        writer.startElement(QLatin1StringView("Params"));
        WriteText(writer, "User", GetWinUser());
        WriteText(writer, "Computer", GetComputerNetName());
        writer.endElement();

        writer.startElement(QLatin1StringView("Koords"));
        for (const TKoord& k : std::as_const(arrKoord))
            WriteKoord(writer, k);
        writer.endElement();
        if (writer.finish())
            return true;
    }
    if (errorMessage)
        *errorMessage = writer.errorString();
    return false;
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
    if ((!Para || Para->bBackUp) && IsFile(file))
        MakeBackup(file);

    QString error;
    if (!ProjektSaveFormToXML(file, &error)) {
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
    CopyToBackup(file, ProjektBackupFile(file, fClock()), QStringLiteral("Fehler beim Erzeugen der Projekt-BackUp-Datei"));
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

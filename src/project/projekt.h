#pragma once

#include "model/xml_dom.h"
#include "project/koord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The project module: loads and creates projects, writes the project file (.xmlprj) with
// dated backups, keeps the coordinate list and the name lists of the objects in the
// document, and remembers whether the project has unsaved changes.
//
// The project file holds the project's descriptive data and its coordinates, never the
// ISYBAU objects; those live in the ISYBAU file that dmXML reads. Its layout:
//
//   DRENOVA
//     Projekt   Name, Bearbeiter, Ort, Kunde, XMLFile, Bemerkungen (each only when not empty)
//     Software  Software, Version, VersionDate (informational, never read)
//     Params    User, Computer (informational, never read)
//     Koords    one Koord per coordinate, in list order

// The project's descriptive data as the main window's edits show them. The module fills
// them on loading and reads them on saving; the main window mirrors them through the hooks.
struct TProjektForm
{
    QString edPROJEKT;          // project name
    QString edBEARBEITER;       // editor
    QString edORT;              // place
    QString edKUNDE;            // customer
    QString edXMLFILE;          // full path of the ISYBAU file
    QString memoBem1;           // remarks, line breaks kept
    QString lblPROJEKTFilePath; // the project file shown above the edits
    QString sCaption;           // the main window's caption
};

// What a newly created project writes into the header of its new ISYBAU document.
struct TNewProjektHeader
{
    QString sKommentar;                // meta data: comment
    QString sLiegenschaftsbezeichnung; // meta data: property name = project name
    QString sDatenstatus;              // collective: status
    QString sErstellungsdatum;         // collective: creation date, yyyy-mm-dd
};

// The places where loading a project reaches into windows and frames. The windows install
// them when they are created; an empty hook does nothing, so the module also runs headless.
struct TProjektHooks
{
    // Main window: copy the edits into dmProjekt->uForm (before the module reads them).
    std::function<void()> ReadForm;
    // Main window: show uForm in the edits, the file label and the caption.
    std::function<void()> ShowForm;
    // Main window: show the project tabs and make the project-data page the active one.
    std::function<void()> ShowProjektTabs;
    // Main window: give the project-name edit the keyboard focus when it can take it.
    std::function<void()> FocusProjektName;
    // Coordinate window: refill its grid from arrKoord.
    std::function<void()> LoadKoordToGrid;
    // Coordinate window: put what was typed into its grid since it was filled into arrKoord
    // before something else changes the list; false when the grid cannot be saved (it says why).
    std::function<bool()> SaveKoordGrid;
    // Plan view: repaint.
    std::function<void()> PaintPlan;
    // Object tree: rebuild from the document; put into the browse state; select the
    // administrative-data node.
    std::function<void()> InitTree;
    std::function<void()> SetTreeBrowse;
    std::function<void()> SelectAdminNode;
    // Header sections: show the header of the document just loaded or created.
    std::function<void()> LoadHeader;
    // Meta and collectives frames: set these values and post them into the document.
    std::function<void(const TNewProjektHeader&)> FillNewHeader;
    // Field catalogue: refresh the project-dependent pick lists (RelLoadRefItms with mode 1,
    // no number, -1, -1, -1).
    std::function<void()> RelLoadRefItms;
    // Object editor: rebuild the object name lists (LoadATAList).
    std::function<void()> LoadATAList;
};

class TdmProjekt
{
public:
    TdmProjekt();
    ~TdmProjekt();
    TdmProjekt(const TdmProjekt&) = delete;
    TdmProjekt& operator=(const TdmProjekt&) = delete;

    // Opens the project file `file` (the active project the caller has just set in Para), or
    // creates the project in memory when that file does not exist. A non-empty `newXMLFile`
    // replaces the project's ISYBAU file. A project file that is not well-formed is reported
    // to the user and changes nothing: the project open before stays open, Para points at it
    // again, and the unreadable file is never written by SaveProjekt. Returns false then.
    bool ReLoadProjekt(const QString& file, const QString& newXMLFile = QString());
    // Writes the project file (with a dated backup copy of the previous one when the setting
    // BackUp is on). The file is replaced only when the new one was written completely; a
    // failure is reported to the user, keeps the previous file and leaves the project
    // unsaved. Returns whether the file was written.
    bool SaveProjekt();

    // Reads the project file into uForm and the coordinate list. Raises EXMLError for a file
    // that is not well-formed, and then changes nothing. The file is read as a stream, never
    // held as a tree: the tree of a large coordinate list is many times the size of the list.
    void ProjektLoadXMLToForm(const QString& file);
    // Writes the project file from uForm and the coordinate list, element by element. The
    // file is replaced only when it was written completely; otherwise the previous file stays
    // and the German reason is in `errorMessage`.
    bool ProjektSaveFormToXML(const QString& file, QString* errorMessage = nullptr);

    void SetNewXMLFile(const QString& path) { sXMLFile = path; }
    void SetSaved(bool saved) { bSaved = saved; }
    // Refreshes the project-dependent pick lists of the field catalogue.
    void ReLoadKoord();
    // Rebuilds the object name lists, then refreshes the pick lists.
    void ReLoadATAs();

    // The coordinate-list operations on arrKoord (see project/koord.h).
    void EmptyKoord(TKoord& koord) const { EmptyKoordNotFound(koord); }
    TKoord GetKoord(const QString& nummer) const { return ::GetKoord(arrKoord, nummer); }
    QString GetKoordNr(const TKoord& point) const { return ::GetKoordNr(arrKoord, point); }
    QString IncKoordNr(const QString& nummer) const { return ::IncKoordNr(arrKoord, nummer); }
    void SortKoord() { ::SortKoord(arrKoord); }

    // True for a project file whose last reading failed; such a file is never written.
    bool IsUnreadableProjekt(const QString& file) const;

    QString sXMLFile;     // full path of the project's ISYBAU file
    TKoordArray arrKoord; // the coordinate list, in list order
    bool bSaved = false;  // false while there are changes that are not saved
    // Object numbers (Objektbezeichnung) per kind, kept sorted by the object editor.
    QStringList slSchacht;
    QStringList slAP;
    QStringList slBauwerk;
    QStringList slHaltung;
    QStringList slLeitung;
    QStringList slRinne;
    QStringList slGerinne;
    QStringList slTemp; // scratch list of the field relations
    struct TData
    {
        QString sKorPath; // folder of the coordinate-file dialogs; empty = default
    } uData;

    TProjektForm uForm;
    TProjektHooks uHooks;
    // The time that names the backups; tests fix it.
    std::function<QDateTime()> fClock = [] { return QDateTime::currentDateTime(); };

private:
    struct TOpenProjekt
    {
        QString sName;
        QString sPath;
        QString sFile;
    };

    // After reading an existing project file: decides which ISYBAU file belongs to it, loads
    // that, and lets the coordinate window and the plan show the new list.
    void SettleXMLFile(const QString& file, const QString& newXMLFile);
    // A project in memory with the ISYBAU file `newXMLFile` (or the one named after the
    // project file). True when that file does not exist yet, so the document is a new one.
    bool CreateNew(const QString& file, const QString& newXMLFile);
    void LoadXMLFile();
    void MakeBackup(const QString& file);

    TOpenProjekt fOpen;      // the project that is open (as Para named it)
    QStringList fUnreadable; // project files that could not be read (absolute paths)
};

extern TdmProjekt* dmProjekt;

// The name of the backup of a project file made at `time`:
// <folder>/backup/<name>.backup-yyyy-mm-dd_hhnnss.xmlprj
QString ProjektBackupFile(const QString& projektFile, const QDateTime& time);

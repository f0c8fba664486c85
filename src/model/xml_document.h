#pragma once

#include "model/xml_dom.h"

#include <QString>

// Markers for values that are not given.
inline constexpr int crIntEmpty = -99;           // no integer; writing it removes the element
inline constexpr double crFloatEmpty = -1e10;     // no decimal value
inline constexpr double crXEmpty = -1e101;        // no coordinate
inline constexpr double crXError = -9.9e100;      // a coordinate whose text was no number
inline constexpr int ciXYPrec = 3;                // decimals of easting and northing
inline constexpr int ciZPrec = 3;                 // decimals of heights
inline constexpr int ciUnkown = -1;               // no index, no kind

// ---- child accessors ---------------------------------------------------------------------
// They work on the first child element of a name (qualified or local) and never raise for a
// missing child. A child that a setter creates goes to its schema position among its
// siblings, so an edited ISYBAU file stays valid; under a parent the schema table does not
// know (the project file, say) it is appended.

QString GetChildStr(const TXMLNode& parent, const QString& name);
int GetChildInt(const TXMLNode& parent, const QString& name);
double GetChildFloat(const TXMLNode& parent, const QString& name);
// A non-empty value sets (or creates) the child and gives true; an empty one removes it.
bool SetChildStr(TXMLNode parent, const QString& name, const QString& value);
// crIntEmpty or less removes the child and gives false.
bool SetChildInt(TXMLNode parent, const QString& name, int value);
// Written with the point and exactly `decimals` decimals.
bool SetChildFloat(TXMLNode parent, const QString& name, int decimals, double value);

// The element path from the root by local names ("Identifikation/Admindaten/Verwaltung").
QString ElementPath(const TXMLNode& element);
// A new child element at its schema position (appended under a parent the schema table
// does not know).
TXMLNode AddChildInOrder(TXMLNode parent, const QString& name);

// The one ISYBAU document of the program.
class TdmXML
{
public:
    TdmXML();
    ~TdmXML();
    TdmXML(const TdmXML&) = delete;
    TdmXML& operator=(const TdmXML&) = delete;

    // Empties the document completely.
    void SetHeader();
    void ClearXMLDoc();
    // A new document with the 2013-02 skeleton (not written to disk).
    void CreateXMLFile();
    // Loads an ISYBAU file. A missing file gives the new skeleton; a file that cannot be read
    // leaves the document empty, logs the failure and remembers it (LoadFailed()), so that
    // the empty document is never saved over the file. Returns false only for that failure.
    // A file of a foreign format loads read-only (ReadOnly()).
    bool LoadXMLFromFile(const QString& fileName);

    // True while the document did not come from the file it belongs to because that file
    // could not be read; the reason is the parser's text with file and line.
    bool LoadFailed() const { return bLoadFailed; }
    const QString& LoadError() const { return sLoadError; }
    int LoadErrorLine() const { return iLoadErrorLine; }
    // The document now stands on its own again (another file chosen, a successful reload).
    void ClearLoadFailure();

    // True when the loaded file has another format than the one this program edits (another
    // ISYBAU version, another namespace, no ISYBAU root): it is shown, but nothing may be
    // stored into it and it is never written back. The reason is the German message.
    bool ReadOnly() const { return !sReadOnlyReason.isEmpty(); }
    const QString& ReadOnlyReason() const { return sReadOnlyReason; }

    TXMLNode Root() const { return XMLDoc.root(); }

    TXMLDocument XMLDoc;

private:
    bool bLoadFailed = false;
    QString sLoadError;
    int iLoadErrorLine = 0;
    QString sReadOnlyReason;
};

extern TdmXML* dmXML;

#pragma once

#include "model/xml_dom.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What saving the ISYBAU document needs besides the header: the backup name, the removal of
// empty namespace declarations, the object counts and the check of a written file against
// the official schema.

// <folder>/backup/<name>.backup-yyyy-mm-dd_hhnnss.xml
QString XMLBackupFile(const QString& xmlFile, const QDateTime& time);

// Removes xmlns="" from the children Version, Admindaten and Datenkollektive of the root
// Identifikation, so they fall into the root's namespace. Only a plain declaration is
// removed: an element that carries any other attribute or declaration keeps it. Returns how
// many were removed.
int RemoveEmptyNamespaceDeclarations(TXMLDocument& doc);

// The objects of the master-data collectives by kind.
struct TATACounts
{
    int iSchacht = 0;
    int iAP = 0;
    int iBauwerk = 0;
    int iHaltung = 0;
    int iLeitung = 0;
    int iRinne = 0;
    int iGerinne = 0;
};
TATACounts CountATAs(const TXMLDocument& doc);
// The kinds with their counts as the XML window names them, in the order of TATACounts.
QList<std::pair<QString, int>> ATACountList(const TATACounts& counts);

// The entry file of the official 2013-02 schema in a folder; empty when the folder does not
// hold it.
QString SchemaEntryFile(const QString& schemaDir);
// The notice that the check after saving is off because `schemaDir` holds no ISYBAU schema
// 2013-02; "" when it holds one.
QString SchemaMissingNotice(const QString& schemaDir);

// One problem of a file against the schema: its line, the Objektbezeichnung of the object
// the line belongs to (empty outside objects) and the validator's message.
struct TSchemaProblem
{
    int iLine = 0;
    QString sObjekt;
    QString sMessage;
    // "Zeile 12 (Objekt 4711): …"
    QString text() const;
};

// Checks a written file against the schema entry file. A file that is not well-formed gives
// one problem with the parser's message; a schema that cannot be read raises EXMLError.
QList<TSchemaProblem> CheckSchema(const QString& xmlFile, const QString& schemaFile);

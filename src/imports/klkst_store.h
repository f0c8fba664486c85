#pragma once

#include "imports/klkst.h"

#include <QString>
#include <QStringList>

#include <functional>

class TXMLDocument;

// The transfer of the K-LK-ST records into the document: every manhole, pipe section,
// connection point and connection line whose name the document does not hold yet becomes an
// object with its catalogue values and geometry, stored as the object editor stores it: the
// values a new object starts with, the invert heights and length an edge takes from its
// nodes, the depth a manhole takes from its points, and (unless switched off) the editor's
// checks before storing. The objects are stored in one run (see TATABatchStore); tree, name
// lists and plan are for the caller to bring up to date once.
//
// Nothing is dropped silently: a record that is refused is counted and named with the
// reason, and values or references the document cannot take are listed.

struct TKLKSTSummary
{
    int iCreated = 0;
    int iPassedOver = 0; // the document holds the name already
    int iRefused = 0;
    QString sError;        // the document takes no objects at all (no root, another format)
    QStringList slRefused; // "Haltung H1: reason"
    QStringList slMissing; // "Haltung H1002: Schacht 2 S9999 nicht vorhanden": kept, but the node is missing
    QStringList slNotes;   // values not taken, per object and of the header

    // Nothing refused and nothing left out.
    bool Clean() const { return sError.isEmpty() && iRefused == 0 && slMissing.isEmpty() && slNotes.isEmpty(); }
    // "Angelegt: 3, übergangen (schon vorhanden): 1, abgewiesen: 0" and the lists below it.
    QStringList Lines() const;
    // The closing message of a run: success only when Clean().
    QString Message() const;
};

struct TKLKSTStoreOptions
{
    // "Feldprüfungen ignorieren": store what the checks would refuse.
    bool bNoChecks = false;
    // Whether a catalogue field can be filled (the editor's switched-off fields cannot: their
    // values are named as not taken); every field when not set.
    std::function<bool(int row)> fieldOn;
    // (done, total) after each record.
    std::function<void(int, int)> progress;
};

// Runs the transfer over the reader's lists (manholes, pipe sections, connection points,
// connection lines, in that order).
TKLKSTSummary KLKSTStore(TXMLDocument& doc, const TKLKSTReader& reader, const TKLKSTStoreOptions& options);

#pragma once

#include "imports/klkst.h"

#include <QString>
#include <QStringList>

#include <functional>

class TfrmMain;

// The transfer of the K-LK-ST records into the open project: every manhole, pipe section,
// connection point and connection line whose name the project does not hold yet becomes an
// object through the object editor (new object, catalogue values, geometry rows, "Speichern"),
// so it is stored exactly as a manual edit stores it. The tree, the name lists and the plan
// follow each store the way the editor keeps them; nothing is rebuilt as a whole.
//
// Nothing is dropped silently: a record the store refuses is counted and named with the
// editor's reason, and values or references the document cannot take are listed.

struct TKLKSTSummary
{
    int iCreated = 0;
    int iPassedOver = 0; // the project holds the name already
    int iRefused = 0;
    QStringList slRefused; // "Haltung H1: reason"
    QStringList slMissing; // "Haltung H1002: Schacht 2 S9999 nicht vorhanden": kept, but the node is missing
    QStringList slNotes;   // values not taken, per object and of the header

    // Nothing refused and nothing left out.
    bool Clean() const { return iRefused == 0 && slMissing.isEmpty() && slNotes.isEmpty(); }
    // "Angelegt: 3, übergangen (schon vorhanden): 1, abgewiesen: 0" and the lists below it.
    QStringList Lines() const;
    // The closing message of a run: success only when Clean().
    QString Message() const;
};

// Runs the transfer over the reader's lists (manholes, pipe sections, connection points,
// connection lines, in that order). `noChecks` skips the checks before storing for the run.
// `progress` gets (done, total) after each record.
TKLKSTSummary KLKSTTransfer(TfrmMain& main, const TKLKSTReader& reader, bool noChecks,
                            const std::function<void(int, int)>& progress = {});

// Puts the administrative data the last run's header pair gave into the header frame's edits;
// the values that do not fit go to `notes`. Returns how many were put in.
int KLKSTHeaderToFrame(TfrmMain& main, const TKLKSTReader& reader, QStringList* notes);

#pragma once

#include "imports/klkst.h"
#include "imports/klkst_store.h"

#include <QStringList>

#include <functional>

class TfrmMain;

// The K-LK-ST records into the open project (see KLKSTStore): the fields switched off in the
// object editor are not filled, and the tree, the name lists and the plan follow once at the
// end of the run.
TKLKSTSummary KLKSTTransfer(TfrmMain& main, const TKLKSTReader& reader, bool noChecks,
                            const std::function<void(int, int)>& progress = {});

// Puts the administrative data the last run's header pair gave into the header frame's edits;
// the values that do not fit go to `notes`. Returns how many were put in.
int KLKSTHeaderToFrame(TfrmMain& main, const TKLKSTReader& reader, QStringList* notes);

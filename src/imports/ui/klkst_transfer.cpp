/*
 * Connects the K-LK-ST reader to the main window. KLKSTTransfer passes the read records to
 * KLKSTStore against the project's XML document, using the object editor's field switches. When
 * the run creates objects, it marks the project unsaved and notifies the window.
 * KLKSTHeaderToFrame copies the header values into the meta frame and notes each value the frame
 * did not keep.
 */
#include "imports/ui/klkst_transfer.h"

#include "editor/main_window.h"
#include "editor/meta_frame.h"
#include "imports/klkst_objects.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "project/projekt.h"

TKLKSTSummary KLKSTTransfer(TfrmMain& main, const TKLKSTReader& reader, bool noChecks,
                            const std::function<void(int, int)>& progress)
{
    if (!dmXML) {
        TKLKSTSummary none;
        none.sError = QStringLiteral("Das Projekt hat kein lesbares ISYBAU-Dokument.");
        return none;
    }
    TKLKSTStoreOptions options;
    options.bNoChecks = noChecks;
    options.progress = progress;
    if (TIsyFlds* flds = main.IsyFlds)
        options.fieldOn = [flds](int row) { return flds->Fld(row) && flds->Fld(row)->HasControl(); };
    const TKLKSTSummary summary = KLKSTStore(dmXML->XMLDoc, reader, options);
    if (summary.iCreated > 0) {
        if (dmProjekt)
            dmProjekt->SetSaved(false);
        main.ObjectsImported();
    }
    return summary;
}

int KLKSTHeaderToFrame(TfrmMain& main, const TKLKSTReader& reader, QStringList* notes)
{
    if (!main.fraMeta)
        return 0;
    const QList<TKLKSTMetaValue> values = KLKSTMetaValues(reader, notes);
    for (const TKLKSTMetaValue& v : values) {
        main.fraMeta->SetValue(v.sElement, v.sValue);
        // A drop-down that does not offer the code shows something else: say so.
        if (main.fraMeta->Value(v.sElement) != v.sValue && notes)
            notes->append(QStringLiteral("Kopfdaten: %1 \"%2\" nicht übernommen").arg(v.sElement, v.sValue));
    }
    return int(values.size());
}

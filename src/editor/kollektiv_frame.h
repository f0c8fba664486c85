#pragma once

#include "editor/header_frame.h"
#include "model/xml_header.h"

class QTimer;
class TVelaPanel;

// The section "Kollektiv": the entry of one data collective in Kennungen (Kennung, kind,
// rule set, date, comment) and the properties of its kind. The values are fields of the
// field catalogue, which places them on the five panels of this frame; the frame shows the
// panels of the kind it holds.
class TfraKollektiv : public TfraHeader
{
    Q_OBJECT

public:
    explicit TfraKollektiv(QWidget* parent = nullptr);

    void Init() {}
    // Loads the first collective of a kind (1 master, 2 condition, 3 hydraulic, 4 operating
    // data). Opening the master-data collective creates it with its defaults when the
    // document has none.
    void LoadXMLToFlds(int aKollektivart);
    void SetPanels(int aKollektivart);
    // The catalogue fields as a new collective of the kind has them.
    void SetStandard(int aKollektivart);
    void EmptyFields();
    // The collective the object store files objects under (see GetStammdatenKollektivKennung
    // of the document header). Returns false.
    bool GetStammdatenKollektivKennung(int aKollektivArt, QString& aKennung, QString& aBeschreibung) const;
    // The check before the document is saved: true when Kennungen lists a collective. When it
    // does not, the user is asked whether to fill in the collectives; the missing header
    // values are added either way (see CompleteHeader). `changed` tells whether the document
    // was changed. The result is the check before any filling.
    bool CheckKollektiv(bool* changed = nullptr);

    // The widget the catalogue builds the panels' fields in.
    QWidget* PanelHost() const { return pnlContent; }
    int ActKollektivArt() const { return iActKollektivArt; }

    TVelaPanel* pnlA77 = nullptr;
    TVelaPanel* pnlA78 = nullptr;
    TVelaPanel* pnlA79 = nullptr;
    TVelaPanel* pnlA710 = nullptr;
    TVelaPanel* pnlA711 = nullptr;
    QTimer* Timer = nullptr;

protected:
    bool CheckBeforePost() override;
    void DoPost() override;
    void Reload() override { LoadXMLToFlds(iActKollektivArt); }

private:
    void putValues(const TKollektivValues& values);
    TIsyFld* field(const QString& key) const;

    int iActKollektivArt = ciKollektivStamm;
};

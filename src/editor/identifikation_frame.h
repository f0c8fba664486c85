#pragma once

#include "editor/header_frame.h"

class QLineEdit;
class TVelaPanel;

// The section "Identifikation": the format version of the document.
class TfraIdentifikation : public TfraHeader
{
    Q_OBJECT

public:
    explicit TfraIdentifikation(QWidget* parent = nullptr);

    // Shows the version the program writes.
    void Init();
    void LoadXMLToFlds();
    void EmptyFlds();
    // Writes the shown version into the document (the format's one when the edit is empty),
    // creating the root when needed and declaring the namespace when the settings ask for it.
    void WriteIdentifikation();

    TVelaPanel* pnlHauptebene = nullptr;
    QLineEdit* edVersion = nullptr;

protected:
    void DoPost() override;
    void Reload() override { LoadXMLToFlds(); }
};

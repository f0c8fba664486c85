#pragma once

#include "editor/header_frame.h"

class QLineEdit;

// The section "Datenkollektive": the status, creation date and comment of the whole data
// set.
class TfraKollektive : public TfraHeader
{
    Q_OBJECT

public:
    explicit TfraKollektive(QWidget* parent = nullptr);

    void Init() { EmptyFields(); }
    // Datenstatus "1", Erstellungsdatum today, no comment.
    void EmptyFields();
    void LoadXMLToFlds();

    QLineEdit* edDatenstatus = nullptr;
    QLineEdit* edErstellungsdatum = nullptr;
    QLineEdit* edKommentar = nullptr;

protected:
    bool CheckBeforePost() override;
    void DoPost() override;
    void Reload() override { LoadXMLToFlds(); }
};

#pragma once

#include "editor/header_frame.h"

#include <QList>

#include <functional>

class QComboBox;
class QLineEdit;

// The section "Admin-Metadaten": the property (Liegenschaft), the administration
// (Verwaltung) and the height reference (Geometrie/CRSHoehe) of the document. Zustaendigkeit
// and Abwasserbeseitigungspflicht are drop-downs of their reference lists; dates are typed
// as TT.MM.JJJJ or JJJJ-MM-TT and stored as JJJJ-MM-TT.
class TfraMeta : public TfraHeader
{
    Q_OBJECT

public:
    explicit TfraMeta(QWidget* parent = nullptr);

    void Init() { EmptyFlds(); }
    // All inputs empty; the designation of the property takes the project name.
    void EmptyFlds();
    void LoadXMLToFlds();

    // The value shown for an element of the administrative data ("Aktenzeichen"), and
    // putting one in as the program does (no change of the edit state).
    QString Value(QStringView element) const;
    void SetValue(QStringView element, const QString& value);
    // The input of an element: a QLineEdit or, for a reference list, a QComboBox.
    QWidget* Input(QStringView element) const;

    // The project name (the main window's project edit); empty when not set.
    std::function<QString()> fProjektName;

protected:
    bool CheckBeforePost() override;
    void DoPost() override;
    void Reload() override { LoadXMLToFlds(); }

private:
    QString projektName() const { return fProjektName ? fProjektName().trimmed() : QString(); }

    QList<QWidget*> fInputs; // in the order of the element table
};

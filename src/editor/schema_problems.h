#pragma once

#include "model/xml_export.h"

#include <QList>
#include <QString>

class QWidget;

// The window that lists what the schema check found in a saved ISYBAU file: line, object
// and the validator's message per problem. Modal; the file has been saved already.
void ShowSchemaProblems(QWidget* parent, const QString& file, const QList<TSchemaProblem>& problems);

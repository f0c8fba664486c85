/*
 * Creates a named push button, adds a tooltip only for a non-empty hint and turns off
 * auto-default.
 */
#include "frame/ui/named_button.h"

#include <QPushButton>

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

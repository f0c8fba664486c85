#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A push button with an object name (what tests and the window positions find it by) and an
// optional tooltip. It never becomes the default button: Return stays with the focused field.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {});

#pragma once

class QWidget;

// Window positions in the program's ini file, one section per window named after the
// window's objectName ("frmMain", "frmKoord", ...).
void LoadWinPos(QWidget* window);
void SaveWinPos(QWidget* window);

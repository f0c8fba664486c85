#include "frame/ui/vela_combo_box.h"

TVelaComboBox::TVelaComboBox(QWidget* parent) : QComboBox(parent) {}

void TVelaComboBox::showPopup()
{
    bDroppedDown = true;
    QComboBox::showPopup();
}

void TVelaComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // hidePopup() also runs when nothing was dropped down (e.g. on focus changes); only a
    // list that was really open closes up.
    if (bDroppedDown) {
        bDroppedDown = false;
        Q_EMIT OnCloseUp();
    }
}

#pragma once

#include <QComboBox>

// A combo box that says when its drop-down list has closed (the grid cell editors commit
// their value then, whether or not the choice changed).
class TVelaComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TVelaComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void OnCloseUp();

private:
    bool bDroppedDown = false;
};

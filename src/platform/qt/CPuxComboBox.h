#pragma once
// CPuxComboBox: a combo box that reports its list opening and closing and lets its
// owner draw the closed box's current item. Private to the Qt back-end (Qt types).

#include <QComboBox>

#include <functional>

namespace pux_qt {

class CPuxComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    /// Told true when the list opens, false when it closed.
    std::function<void(bool)> m_onPopup;
    /// Paints the current item into the closed box's field; empty: Qt paints it.
    std::function<void(QPainter&, const QRect&)> m_paintCurrent;

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

}  // namespace pux_qt

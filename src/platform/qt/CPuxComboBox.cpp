#include "platform/qt/CPuxComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace pux_qt {

void CPuxComboBox::showPopup() {
    if (m_onPopup) m_onPopup(true);
    // An empty list has nothing to offer (a date field opens its own calendar instead).
    if (count() == 0) {
        if (m_onPopup) m_onPopup(false);
        return;
    }
    QComboBox::showPopup();
}

void CPuxComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (m_onPopup) m_onPopup(false);
}

void CPuxComboBox::paintEvent(QPaintEvent* pEvent) {
    if (!m_paintCurrent || isEditable()) {
        QComboBox::paintEvent(pEvent);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    m_paintCurrent(painter, field);
}

}  // namespace pux_qt

/*
 * A combo box with adjustable size hints, a callback around its popup and optional custom painting
 * of the closed field. A given width wins over everything else, then Qt's own hints apply unless
 * m_bFitsItems is set, and CompactSize() serves the rest.
 */
#include "platform/qt/CPuxComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace pux_qt {

QSize CPuxComboBox::CompactSize() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Room for minimumContentsLength() letters X: 10 at 8 pixels each ask for 80, to which the
    // style adds its frame and arrow.
    const QSize contents(minimumContentsLength() * fontMetrics().horizontalAdvance(QLatin1Char('X')), fontMetrics().height());
    const QSize size = style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    return QSize(size.width(), QComboBox::sizeHint().height());
}

QSize CPuxComboBox::sizeHint() const {
    if (m_nGivenWidth > 0) return QSize(m_nGivenWidth, QComboBox::sizeHint().height());
    if (!m_bFitsItems) return QComboBox::sizeHint();
    const QSize compact = CompactSize();
    return m_bCompactHint ? compact : QComboBox::sizeHint().expandedTo(compact);
}

QSize CPuxComboBox::minimumSizeHint() const {
    if (m_nGivenWidth > 0) return QSize(m_nGivenWidth, QComboBox::minimumSizeHint().height());
    if (!m_bFitsItems) return QComboBox::minimumSizeHint();
    return CompactSize();
}

void CPuxComboBox::showPopup() {
    // The callback runs before the items are counted, so any it adds now are seen. The empty case
    // must report the close itself, since no popup opens.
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
    // Text and icon are emptied so that the style leaves the field's content to m_paintCurrent.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    m_paintCurrent(painter, field);
}

}  // namespace pux_qt

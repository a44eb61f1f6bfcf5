/*
 * Builds the start screen as one widget: a two-column grid of picture buttons on the left, then
 * two captioned lists side by side. Clicks on tiles and on list rows end in the same helper, which
 * puts off the caller's callback until the event loop runs again. The reported index is the
 * entry's position in the model's own vector, headings counted, so the caller can look the entry
 * up directly. The widgets hang under the screen, so deleting the screen frees them with it.
 */
#include "platform/qt/CQtStartScreen.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/QtConvert.h"

namespace {

/// Reports the choice after the signal that made it.
void StartScreenReport(QWidget* pScreen, const std::function<void(int, int)>& onChoice, int nList, int nIndex) {
    if (!onChoice) return;
    // The screen is the timer's context object, so a report still waiting when the screen is
    // deleted is dropped. The lambda copies the callback and the numbers because the clicked
    // widget may be gone by the time it runs.
    QTimer::singleShot(0, pScreen, [onChoice, nList, nIndex] { onChoice(nList, nIndex); });
}

QLabel* StartScreenCaption(const std::string& text, QWidget* pParent) {
    auto* pLabel = new QLabel(pux_qt::ToQString(text), pParent);
    QFont font = pLabel->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    pLabel->setFont(font);
    return pLabel;
}

/// A list of entries: headings in bold and not selectable, files with their picture and a
/// second line.
QListWidget* StartScreenList(const std::vector<SStartScreenEntry>& entries, int nList, const char* pszName,
                             QWidget* pScreen, const std::function<void(int, int)>& onChoice) {
    auto* pList = new QListWidget(pScreen);
    pList->setObjectName(QString::fromLatin1(pszName));
    pList->setIconSize(QSize(32, 32));
    pList->setSpacing(2);
    pList->setWordWrap(false);
    pList->setTextElideMode(Qt::ElideMiddle);
    // Narrow enough that the tiles and both lists fit an 800-pixel window (the screen's least
    // width is then 20 + 308 + 24 + 2 x 160 + 24 + 20 = 716); a long folder is shortened in the
    // middle and its tooltip names it whole.
    pList->setMinimumWidth(160);
    for (const SStartScreenEntry& entry : entries) {
        QString text = pux_qt::ToQString(entry.m_strCaption);
        if (!entry.m_strSecondLine.empty()) text += '\n' + pux_qt::ToQString(entry.m_strSecondLine);
        // Giving the list as parent appends the item at once, which keeps row numbers equal to the
        // indices in the vector.
        auto* pItem = new QListWidgetItem(text, pList);
        pItem->setToolTip(text);
        if (!entry.m_strPicture.empty()) pItem->setIcon(QIcon(pux_qt::ToQString(entry.m_strPicture)));
        if (entry.m_bHeading) {
            QFont font = pItem->font();
            font.setBold(true);
            pItem->setFont(font);
            // Replacing the flags by this one drops selectability, which the click handler tests,
            // while enabled keeps the heading from being drawn greyed.
            pItem->setFlags(Qt::ItemIsEnabled);
        }
    }
    QObject::connect(pList, &QListWidget::itemClicked, pList,
                     [pList, pScreen, nList, onChoice](QListWidgetItem* pItem) {
                         // Headings are enabled, so their clicks arrive here too and are filtered
                         // out by the missing flag.
                         if (!(pItem->flags() & Qt::ItemIsSelectable)) return;
                         StartScreenReport(pScreen, onChoice, nList, pList->row(pItem));
                     });
    return pList;
}

}  // namespace

namespace pux_qt {

QWidget* MakeStartScreen(const SStartScreenModel& screen, std::function<void(int, int)> onChoice, QWidget* pParent) {
    auto* pScreen = new QWidget(pParent);
    pScreen->setObjectName(QStringLiteral("puxStartScreen"));
    auto* pRow = new QHBoxLayout(pScreen);
    pRow->setContentsMargins(20, 20, 20, 20);
    pRow->setSpacing(24);

    auto* pTiles = new QWidget(pScreen);
    auto* pGrid = new QGridLayout(pTiles);
    pGrid->setContentsMargins(0, 0, 0, 0);
    pGrid->setSpacing(8);
    for (std::size_t i = 0; i < screen.m_tiles.size(); ++i) {
        const SStartScreenEntry& tile = screen.m_tiles[i];
        auto* pTile = new QToolButton(pTiles);
        pTile->setObjectName(QStringLiteral("startTile%1").arg(i));
        pTile->setText(ToQString(tile.m_strCaption));
        pTile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        pTile->setIcon(QIcon(ToQString(tile.m_strPicture)));
        pTile->setIconSize(QSize(64, 64));
        pTile->setFixedSize(150, 118);
        pTile->setAutoRaise(false);
        const int nIndex = static_cast<int>(i);
        QObject::connect(pTile, &QToolButton::clicked, pTile, [pScreen, onChoice, nIndex] {
            StartScreenReport(pScreen, onChoice, StartScreenTiles, nIndex);
        });
        // Tiles fill the grid row by row: index 3 goes to row 1, column 1.
        pGrid->addWidget(pTile, nIndex / 2, nIndex % 2);
    }
    // The empty row below the last tile takes the spare height, so the tiles stay together at the
    // top. Five tiles use rows 0 to 2 and (5 + 1) / 2 = 3 is stretched; four use rows 0 and 1 and
    // 5 / 2 = 2 is stretched.
    pGrid->setRowStretch(static_cast<int>((screen.m_tiles.size() + 1) / 2), 1);
    pRow->addWidget(pTiles, 0, Qt::AlignTop);

    auto* pRecent = new QVBoxLayout;
    pRecent->addWidget(StartScreenCaption(screen.m_strRecentCaption, pScreen));
    pRecent->addWidget(StartScreenList(screen.m_recent, StartScreenRecent, "puxStartRecent", pScreen, onChoice), 1);
    // The tiles have stretch 0, so the width left over is shared 3 to 2 between the recent files
    // and the demos, within their least widths.
    pRow->addLayout(pRecent, 3);

    auto* pDemos = new QVBoxLayout;
    pDemos->addWidget(StartScreenCaption(screen.m_strDemosCaption, pScreen));
    pDemos->addWidget(StartScreenList(screen.m_demos, StartScreenDemos, "puxStartDemos", pScreen, onChoice), 1);
    pRow->addLayout(pDemos, 2);
    return pScreen;
}

}  // namespace pux_qt

// Task dialogs: QMessageBox for push buttons, a small dialog of command links
// otherwise.

#include "platform/qt/QtTaskDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include <map>
#include <utility>
#include <vector>

#include "platform/DialogModel.h"
#include "platform/qt/QtConvert.h"

namespace pux_qt {

namespace {

// Shows a CTaskDialogData as a modal Qt box and answers with a button id. RunTaskDialog picks
// between a QMessageBox and a column of command links; both ways share the caption, HTML and link
// helpers and the CCancelGuard wrapper, which decides what Esc, the close button and a bare
// mnemonic letter do. Once the box has ended, the keyboard goes back to the owner, the check box
// state is written into the data, and the answer is settled in a fixed order: the button clicked,
// then a cancel, then the first button.
QMessageBox::Icon ToQtIcon(int nIcon) {
    switch (static_cast<unsigned>(nIcon) & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

/// The lower-case letter after the single "&" of a button text, a null character without one.
QChar MnemonicOf(const QString& text) {
    // The bound leaves out the last character, so a trailing "&" marks nothing and at(i + 1) stays
    // in range. "A&&B &C" skips the pair and gives "c".
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) continue;
        if (text.at(i + 1) != QLatin1Char('&')) return text.at(i + 1).toLower();
        ++i;  // "&&" stands for a plain "&"
    }
    return {};
}

// Escaping has to come first: done after the replacement, it would turn the inserted <br> into
// visible text.
QString EscapeLines(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")); }

/// Esc and the close button answer "cancelled" only where the box allows it; never by
/// clicking one of the box's buttons (QMessageBox would take "No" for Esc).
template <class Base>
class CCancelGuard : public Base {
public:
    // The cancel flag is taken off the front; the other arguments go on unchanged to the
    // constructor of Base.
    template <class... Args>
    explicit CCancelGuard(bool bAllowCancel, Args&&... args) : Base(std::forward<Args>(args)...), m_bAllowCancel(bAllowCancel) {}
    bool WasCancelled() const { return m_bCancelled; }
    // Must be called before the box is closed with an answer, or closeEvent would refuse the close
    // or record it as a cancel.
    void SetAnswered() { m_bAnswered = true; }

protected:
    // Handles Esc first, then the mnemonic letters, and leaves the other keys (Tab, Enter) to
    // Base. Base never sees Esc, so it cannot pick an escape button of its own.
    void keyPressEvent(QKeyEvent* pEvent) override {
        if (pEvent->matches(QKeySequence::Cancel)) {
            if (m_bAllowCancel) {
                m_bCancelled = true;
                QDialog::done(QDialog::Rejected);
            }
            // Accepted even where cancelling is not allowed, so the key ends here and the box
            // stays open.
            pEvent->accept();
            return;
        }
        // A button's underlined letter answers with that button, with Alt or without.
        if (!(pEvent->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !pEvent->text().isEmpty()) {
            const QChar letter = pEvent->text().at(0).toLower();
            // Check boxes are QAbstractButtons too and are left out, since their letter would
            // toggle them rather than answer. If two buttons carry the same letter, the first one
            // found is clicked.
            for (QAbstractButton* pButton : this->template findChildren<QAbstractButton*>())
                if (pButton->isVisible() && pButton->isEnabled() && !qobject_cast<QCheckBox*>(pButton) &&
                    MnemonicOf(pButton->text()) == letter) {
                    pEvent->accept();
                    pButton->click();
                    return;
                }
        }
        Base::keyPressEvent(pEvent);
    }
    // An answered box closes plainly, a box that may not be cancelled ignores the event and stays,
    // and otherwise the close counts as a cancel.
    void closeEvent(QCloseEvent* pEvent) override {
        if (m_bAnswered) {
            QDialog::closeEvent(pEvent);
            return;
        }
        if (!m_bAllowCancel) {
            pEvent->ignore();
            return;
        }
        m_bCancelled = true;
        QDialog::closeEvent(pEvent);
    }

private:
    bool m_bAllowCancel;
    bool m_bCancelled = false;
    // Set by the command links only; the push buttons are recognised through clickedButton()
    // instead.
    bool m_bAnswered = false;
};

/// Links of the content call the data's handler, else open through the shell; the box stays.
void ConnectLinks(QWidget& box, CTaskDialogData& data) {
    // Finds just the labels that exist now, so it has to run after the box has its text label.
    for (QLabel* pLabel : box.findChildren<QLabel*>()) {
        // If the label opened links itself, it would not emit linkActivated and the handler below
        // would not run.
        pLabel->setOpenExternalLinks(false);
        // data is captured by reference, so it must outlive the box. Both callers keep to this:
        // their box is a local that ends before the data they were handed.
        QObject::connect(pLabel, &QLabel::linkActivated, &box, [&data](const QString& link) {
            const std::string target = FromQString(link);
            if (data.m_onHyperlink)
                data.m_onHyperlink(target);
            else
                ShellOpen(target);
        });
    }
}

// Only the content can carry links. The main instruction is escaped as a whole, so an anchor in it
// shows as plain text; an empty one adds no paragraph.
QString BoxHtml(const CTaskDialogData& data) {
    QString html;
    if (!data.m_strMainInstruction.empty())
        html += QStringLiteral("<p style=\"font-size:large; font-weight:bold\">%1</p>").arg(EscapeLines(ToQString(data.m_strMainInstruction)));
    html += ToQString(TaskContentToHtml(data.m_strContent, data.m_bEnableHyperlinks));
    return html;
}

using ButtonList = std::vector<std::pair<int, std::string>>;

}  // namespace

QString ButtonTextOrStandard(int nId, const QString& text) {
    static const QRegularExpression untranslated(QStringLiteral("^#\\d+$"));
    // Trimming serves the test only; a text that is kept goes back with its spaces. "#2917" falls
    // through to the standard text, "#29a" is kept.
    if (!text.trimmed().isEmpty() && !untranslated.match(text.trimmed()).hasMatch()) return text;
    QDialogButtonBox::StandardButton standard = QDialogButtonBox::NoButton;
    switch (nId) {
    case IDOK: standard = QDialogButtonBox::Ok; break;
    case IDCANCEL: standard = QDialogButtonBox::Cancel; break;
    case IDYES: standard = QDialogButtonBox::Yes; break;
    case IDNO: standard = QDialogButtonBox::No; break;
    case IDABORT: standard = QDialogButtonBox::Abort; break;
    case IDRETRY: standard = QDialogButtonBox::Retry; break;
    case IDIGNORE: standard = QDialogButtonBox::Ignore; break;
    default: return text;
    }
    // This box is never shown. It exists to make Qt create the standard button, whose text is
    // copied out before the box deletes it.
    QDialogButtonBox box;
    QPushButton* pButton = box.addButton(standard);
    return pButton ? pButton->text() : text;
}

namespace {

/// The texts of the buttons as shown, each with an underlined letter: a text that marks its own
/// keeps it; the others underline their first letter that no button before them underlines.
std::vector<QString> ButtonCaptions(const ButtonList& buttons) {
    // Works in two passes: the letters marked by all the texts are collected before any is handed
    // out, so a chosen letter cannot clash with a later button's own. "&Save", "Skip", "Stop"
    // become "&Save", "S&kip", "S&top".
    std::vector<QString> captions;
    QString taken;
    for (const auto& [nId, strText] : buttons) {
        QString text = ButtonTextOrStandard(nId, ToQString(strText));
        if (const QChar own = MnemonicOf(text); !own.isNull()) taken += own;
        captions.push_back(text);
    }
    for (QString& text : captions) {
        if (!MnemonicOf(text).isNull()) continue;
        // The title line of a command link ("Title\nexplanation") carries the letter.
        const qsizetype nBreak = text.indexOf(QLatin1Char('\n'));
        const qsizetype nEnd = nBreak < 0 ? text.size() : nBreak;
        for (qsizetype i = 0; i < nEnd; ++i) {
            const QChar c = text.at(i).toLower();
            // A caption whose letters and digits are all taken stays without a mnemonic.
            if (!c.isLetterOrNumber() || taken.contains(c)) continue;
            taken += c;
            text.insert(i, QLatin1Char('&'));
            break;
        }
    }
    return captions;
}

int RunPushButtons(CTaskDialogData& data, const ButtonList& buttons, QWidget* pOwner, int nDefaultId) {
    CCancelGuard<QMessageBox> box(data.m_bAllowCancel, pOwner);
    box.setWindowTitle(ToQString(data.m_strWindowTitle));
    // Set explicitly because BoxHtml always returns escaped text. Under automatic detection a
    // content without tags could pass for plain text and show "&lt;" literally.
    box.setTextFormat(Qt::RichText);
    box.setText(BoxHtml(data));
    box.setTextInteractionFlags(data.m_bEnableHyperlinks ? Qt::TextBrowserInteraction : Qt::TextSelectableByMouse);
    box.setIcon(ToQtIcon(data.m_nIcon));
    // Maps the clicked button back to its id, which the shared ActionRole and the result of exec()
    // do not tell.
    std::map<QAbstractButton*, int> ids;
    const std::vector<QString> captions = ButtonCaptions(buttons);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int nId = buttons[i].first;
        // One role for all keeps the buttons in the order given on every platform layout.
        QPushButton* pButton = box.addButton(captions[i], QMessageBox::ActionRole);
        pButton->setObjectName(QStringLiteral("button%1").arg(nId));
        ids[pButton] = nId;
        // ids.size() is 1 only just after the first button is added, so a default id of 0 picks
        // the first button.
        if (nId == nDefaultId || (nDefaultId == 0 && ids.size() == 1)) box.setDefaultButton(pButton);
    }
    QCheckBox* pCheck = nullptr;
    if (!data.m_strVerificationText.empty()) {
        pCheck = new QCheckBox(ToQString(data.m_strVerificationText));
        pCheck->setChecked(data.m_bVerificationChecked);
        box.setCheckBox(pCheck);
    }
    ConnectLinks(box, data);
    box.exec();
    GiveKeyboardBack(pOwner);
    // Written back however the box ended, so a cancel keeps the user's tick as well.
    if (pCheck) data.m_bVerificationChecked = pCheck->isChecked();
    // Asked before WasCancelled(), so a click wins even if closing the box also set the cancel
    // flag.
    if (QAbstractButton* pClicked = box.clickedButton(); pClicked && ids.count(pClicked)) return ids[pClicked];
    if (box.WasCancelled()) return IDCANCEL;
    // Reached when the box ended with neither a click nor a cancel. front() needs a list that is
    // not empty.
    return buttons.front().first;
}

int RunCommandLinks(CTaskDialogData& data, const ButtonList& buttons, QWidget* pOwner, int nDefaultId) {
    CCancelGuard<QDialog> box(data.m_bAllowCancel, pOwner);
    box.setWindowTitle(ToQString(data.m_strWindowTitle));
    // Only takes the button off the title bar; closeEvent still refuses closes that come another
    // way.
    if (!data.m_bAllowCancel) box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* pLayout = new QVBoxLayout(&box);
    auto* pTop = new QHBoxLayout;
    if (const QMessageBox::Icon icon = ToQtIcon(data.m_nIcon); icon != QMessageBox::NoIcon) {
        auto* pIcon = new QLabel;
        const QStyle::StandardPixmap pixmap = icon == QMessageBox::Critical  ? QStyle::SP_MessageBoxCritical
                                              : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                              : icon == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
                                                                              : QStyle::SP_MessageBoxInformation;
        const int nSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        pIcon->setPixmap(box.style()->standardIcon(pixmap, nullptr, &box).pixmap(nSize, nSize));
        pTop->addWidget(pIcon, 0, Qt::AlignTop);
    }
    auto* pText = new QLabel(BoxHtml(data));
    // QMessageBox gives its own text label this name, so a lookup by name finds the text in both
    // kinds of box.
    pText->setObjectName(QStringLiteral("qt_msgbox_label"));
    pText->setTextFormat(Qt::RichText);
    pText->setWordWrap(true);
    pText->setTextInteractionFlags(data.m_bEnableHyperlinks ? Qt::TextBrowserInteraction : Qt::TextSelectableByMouse);
    pText->setMinimumWidth(360);
    pTop->addWidget(pText, 1);
    pLayout->addLayout(pTop);
    // 0 means that no link was clicked, so the links need ids other than 0.
    int nAnswer = 0;
    bool bFirst = true;
    const std::vector<QString> captions = ButtonCaptions(buttons);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int nId = buttons[i].first;
        // "Title\nexplanation": the second part is the link's description.
        const QString& text = captions[i];
        const qsizetype nBreak = text.indexOf(QLatin1Char('\n'));
        // "&Save\nKeep the file" gives the title "&Save" and the description "Keep the file";
        // further line breaks stay in the description.
        auto* pButton = nBreak < 0 ? new QCommandLinkButton(text) : new QCommandLinkButton(text.left(nBreak), text.mid(nBreak + 1));
        pButton->setObjectName(QStringLiteral("button%1").arg(nId));
        // Otherwise a link that gets the focus would take over as the default button.
        pButton->setAutoDefault(false);
        if (nId == nDefaultId || (nDefaultId == 0 && bFirst)) {
            pButton->setDefault(true);
            pButton->setFocus();
        }
        bFirst = false;
        // Writes to a local by reference, which works because exec() below keeps this function
        // running while the links can be clicked.
        QObject::connect(pButton, &QAbstractButton::clicked, &box, [&box, &nAnswer, nId = nId]() {
            nAnswer = nId;
            box.SetAnswered();
            box.accept();
        });
        pLayout->addWidget(pButton);
    }
    QCheckBox* pCheck = nullptr;
    if (!data.m_strVerificationText.empty()) {
        pCheck = new QCheckBox(ToQString(data.m_strVerificationText));
        pCheck->setChecked(data.m_bVerificationChecked);
        pLayout->addWidget(pCheck);
    }
    ConnectLinks(box, data);
    box.exec();
    GiveKeyboardBack(pOwner);
    if (pCheck) data.m_bVerificationChecked = pCheck->isChecked();
    if (nAnswer != 0) return nAnswer;
    if (box.WasCancelled()) return IDCANCEL;
    return buttons.front().first;
}

}  // namespace

QWidget* DefaultOwnerWindow() {
    if (QWidget* pModal = QApplication::activeModalWidget()) return pModal;
    return QApplication::activeWindow();
}

void GiveKeyboardBack(QWidget* pOwner) {
    if (!pOwner) return;
    QWidget* pWindow = pOwner->window();
    const QWidget* pActive = QApplication::activeWindow();
    // A visible active window or an open popup keeps the keyboard. An active window that is
    // already hidden, such as the box just closed, does not count.
    if (!pWindow->isVisible() || (pActive && pActive->isVisible()) || QApplication::activePopupWidget()) return;
    pWindow->activateWindow();
}

std::string TaskContentToHtml(const std::string& content, bool bLinks) {
    const QString text = ToQString(content);
    if (!bLinks) return FromQString(EscapeLines(text));
    // The lazy (.*?) ends each link at its own </a>, so two links in a line stay separate, and a
    // link text may span lines. An anchor of another form, say with single quotes, does not match
    // and shows as text.
    static const QRegularExpression anchor(QStringLiteral("<a\\s+href\\s*=\\s*\"([^\"]*)\"\\s*>(.*?)</a>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    QString html;
    qsizetype nPos = 0;
    // Copies the escaped text between matches and rebuilds each anchor. For 'See <a
    // href="x">y</a>!' the match spans 4 to 21: "See " comes first, then the link, and the "!"
    // from 21 on is added after the loop.
    for (auto it = anchor.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        html += EscapeLines(text.mid(nPos, m.capturedStart() - nPos));
        // Both values go into one arg() call, so a "%2" inside the address is not taken for a
        // placeholder.
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(m.captured(1).toHtmlEscaped(), EscapeLines(m.captured(2)));
        nPos = m.capturedEnd();
    }
    html += EscapeLines(text.mid(nPos));
    return FromQString(html);
}

int RunTaskDialog(CTaskDialogData& data, QWidget* pOwner, int nDefaultId) {
    // A box without buttons still gets one way out.
    const ButtonList buttons = data.m_buttons.empty() ? ButtonList{{IDOK, "OK"}} : data.m_buttons;
    return data.m_bCommandLinks ? RunCommandLinks(data, buttons, pOwner, nDefaultId)
                                : RunPushButtons(data, buttons, pOwner, nDefaultId);
}

}  // namespace pux_qt

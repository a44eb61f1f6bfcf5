/*
 * Picks a tip file by language letter, shows one tip at a time and keeps in the profile where
 * reading stopped. The dialog's constructor does the work up front: it opens the file, compares
 * its time stamp with the stored one, seeks and reads the first tip, so OnInitDialog just puts the
 * finished text into the control. The reader holds the file open for the dialog's life, because
 * the destructor asks it for the position to store.
 */
#include "app/CTipDlg.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <ctime>

#include "platform/CProfile.h"
#include "platform/MessageBox.h"

namespace {

constexpr const char* kTipSection = "Tip";
// ReadNextTip adds one for the terminator, so fgets takes up to 999 characters; a longer line
// comes back in pieces, and each piece is then judged as a line of its own.
constexpr int kTipMaxLength = 999;

void RegisterTipTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_TIP;
        t.m_strCaption = "#1197";
        t.m_size = CSize(460, 200);
        auto at = [](CControlDesc d, CRect r) {
            d.m_rect = r;
            return d;
        };
        t.m_controls = {
            at({IDC_TIP_TEXT, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE}, CRect(16, 16, 444, 140)),
            at({IDC_TIP_STARTUP, EControlKind::Check, "#1198", "", 0, DCS_HIDDEN}, CRect(16, 160, 200, 180)),
            at({IDC_TIP_NEXT, EControlKind::Button, "#1199"}, CRect(244, 160, 344, 186)),
            at({IDOK, EControlKind::Button, "#1200", "", 0, DCS_DEFAULT}, CRect(354, 160, 444, 186)),
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

bool TipIsSkipped(const std::string& line) {
    return line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == ';' || line[0] == '\n' || line[0] == '\r';
}

}  // namespace

std::string GetTipFileName(int nLanguageLetter) {
    switch (nLanguageLetter) {
    case 'A': return "tips_br.txt";
    case 'S': return "tips_serb.txt";
    case 'c': return "tips_cz.txt";
    case 'g': return "tips_gr.txt";
    case 'h': return "tips_hu.txt";
    case 'm': return "tips_mk.txt";
    case 'p': return "tips_pl.txt";
    case 'q': return "tips_hr.txt";
    case 'r': return "tips_ro.txt";
    case 's': return "tips_sk.txt";
    case 'v': return "tips_vn.txt";
    default: return "tips_en.txt";
    }
}

CTipReader::~CTipReader() {
    if (m_pFile) std::fclose(m_pFile);
}

bool CTipReader::Open(const std::string& path) {
    if (m_pFile) std::fclose(m_pFile);
    m_strPath = path;
    m_pFile = std::fopen(path.c_str(), "r");
    return m_pFile != nullptr;
}

std::string CTipReader::GetTimeStamp() const {
    if (!m_pFile) return {};
    struct statx sx {};
    if (statx(AT_FDCWD, m_strPath.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) return {};
    // The time the file was made where the file system keeps it, else when it was written.
    const std::time_t t = (sx.stx_mask & STATX_BTIME) ? static_cast<std::time_t>(sx.stx_btime.tv_sec)
                                                      : static_cast<std::time_t>(sx.stx_mtime.tv_sec);
    char text[64] = {};
    if (!ctime_r(&t, text)) return {};
    // ctime_r ends its text with a line feed; it is cut off below so that the stamp is a single
    // line for the profile.
    std::string stamp = text;
    while (!stamp.empty() && std::isspace(static_cast<unsigned char>(stamp.back()))) stamp.pop_back();
    return stamp;
}

bool CTipReader::Seek(long nPosition) { return m_pFile && std::fseek(m_pFile, nPosition, SEEK_SET) == 0; }

long CTipReader::GetPosition() const { return m_pFile ? std::ftell(m_pFile) : 0; }

std::string CTipReader::ReadNextTip() {
    if (!m_pFile) return {};
    char buffer[kTipMaxLength + 1];
    // One pass from here to the end and one from the top: a file without tips ends the search.
    for (int nPass = 0; nPass < 2; ++nPass) {
        while (std::fgets(buffer, sizeof buffer, m_pFile)) {
            const std::string line = buffer;
            if (!TipIsSkipped(line)) return line;
        }
        // Going back to the top also clears the end-of-file state that stopped fgets; without it
        // the second pass would read nothing.
        if (!Seek(0)) {
            tyvBox(TranslateText("#6886"), "", MB_OK);
            return {};
        }
    }
    return {};
}

CTipDlg::CTipDlg(const std::string& programFolder, int nLanguageLetter, CWnd* pParent) : CMLDialog(IDD_TIP, pParent) {
    RegisterTipTemplate();
    OnCommandHandler(IDC_TIP_NEXT, BN_CLICKED, [this] { ShowNextTip(); });
    // The profile holds the opposite of the check box: 0, or no entry, means checked. OnOK writes
    // it back the same way round.
    m_bStartup = GetProfileInt(kTipSection, "StartUp", 0) == 0;
    const long nPosition = GetProfileInt(kTipSection, "FilePos", 0);
    if (!m_reader.Open(programFolder + "resources/tips/" + GetTipFileName(nLanguageLetter))) {
        m_strTip = TranslateText("#6885");
        return;
    }
    long nStart = nPosition > 0 ? nPosition : 0;
    const std::string stamp = m_reader.GetTimeStamp();
    // Another stamp means the stored position belongs to a different file and could point into the
    // middle of a line, so reading starts at 0 and the new stamp is stored.
    if (stamp != GetProfileString(kTipSection, "TimeStamp")) {
        nStart = 0;
        WriteProfileString(kTipSection, "TimeStamp", stamp);
    }
    if (!m_reader.Seek(nStart)) {
        tyvBox(TranslateText("#6886"), "", MB_OK);
        return;
    }
    m_strTip = m_reader.ReadNextTip();
}

CTipDlg::~CTipDlg() {
    // Without an open file GetPosition gives 0, which would wipe the position kept from an earlier
    // run.
    if (m_reader.IsOpen()) WriteProfileInt(kTipSection, "FilePos", static_cast<int>(m_reader.GetPosition()));
}

bool CTipDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_TIP_TEXT, m_strTip);
    CheckDlgButton(IDC_TIP_STARTUP, m_bStartup ? 1 : 0);
    // With no file the text shown is the message from the constructor, and there is nothing to
    // step to.
    if (!m_reader.IsOpen()) GetDlgItem(IDC_TIP_NEXT)->EnableWindow(false);
    return true;
}

void CTipDlg::ShowNextTip() {
    m_strTip = m_reader.ReadNextTip();
    SetDlgItemText(IDC_TIP_TEXT, m_strTip);
}

void CTipDlg::OnOK() {
    m_bStartup = IsDlgButtonChecked(IDC_TIP_STARTUP) != 0;
    WriteProfileInt(kTipSection, "StartUp", m_bStartup ? 0 : 1);
    EndDialog(IDOK);
}

#pragma once
// The one message-box service. A presenter (the Qt back-end) shows the box; without
// one, a scripted responder answers: queued answers first, then the style's default
// button. Quiet (batch) mode always takes the default button without showing anything.
// Every box asked is recorded (text, caption, style, answer) for tests to read back.

#include <memory>
#include <string>
#include <vector>

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFMASK = 0xF00;

/// Shows a message box and returns the button pressed; the Qt back-end implements it.
class IMessageBoxPresenter {
public:
    virtual ~IMessageBoxPresenter() = default;
    virtual int Show(const std::string& text, const std::string& caption, unsigned style) = 0;
};

/// One box asked through the service.
struct CMessageBoxRecord {
    std::string m_strText;
    std::string m_strCaption;
    unsigned m_nStyle = MB_OK;
    int m_nAnswer = 0;  ///< the button returned
};

/// Shows the box and returns the button pressed (IDOK, IDYES, ...).
int tyvBox(const std::string& text, const std::string& caption = "", unsigned style = MB_OK);
int AfxMessageBox(const std::string& text, unsigned style = MB_OK);
/// Shows the translated text of a string resource (or text id number); returns the button.
int MessageBoxId(int resourceId, unsigned style = MB_OK);

/// The button a box of that style answers by default: its first button, or the second or
/// third with MB_DEFBUTTON2/3 when the box has that many.
int GetDefaultButton(unsigned style);

/// The icon a box of that style shows (MB_ICONERROR, ...): the style's own icon bits; without
/// them a box of Yes and No asks a question and any other box informs.
unsigned GetBoxIcon(unsigned style);

/// Installs the presenter; null returns to the headless scripted responder.
void SetMessageBoxPresenter(std::shared_ptr<IMessageBoxPresenter> presenter);
/// Quiet mode: every box takes its default button at once, presenter or not.
void SetQuietMode(bool bQuiet);
bool IsQuietMode();

/// Queues the answer of the next headless box (first queued, first used).
void QueueAnswer(int button);
/// The number of queued answers not used yet.
int GetQueuedAnswerCount();
/// The boxes asked so far, oldest first (at most the last 1000).
std::vector<CMessageBoxRecord> GetAskedBoxes();
/// Forgets the recorded boxes.
void ClearAskedBoxes();
/// Drops the answers not used yet.
void ClearQueuedAnswers();

#pragma once
// The substitution commands of the window's substitution ribbon, on the document the program
// opened from its substitution folder: new and deleted absences, reasons and types, timetable
// versions, the day's list with its ranked candidates, moving between days, printing the day
// to PDF, the XML export and a backup. Every change stores "main.spl" at once; a failure to
// store it is shown and the change stays in memory.

#include <filesystem>
#include <string>

class CSuplDoc;
class CWnd;

/// Command ids of the substitution ribbon.
inline constexpr int kSuplCmdPrint = 2188;
inline constexpr int kSuplCmdReasons = 2192;
inline constexpr int kSuplCmdTypes = 2193;
inline constexpr int kSuplCmdPreviousDay = 2197;
inline constexpr int kSuplCmdNextDay = 2199;
inline constexpr int kSuplCmdNewAbsence = 2200;
inline constexpr int kSuplCmdDeleteAbsence = 2201;
inline constexpr int kSuplCmdExport = 2203;
inline constexpr int kSuplCmdTimetables = 2205;
inline constexpr int kSuplCmdBackup = 2209;
inline constexpr int kSuplCmdDayList = 2213;
inline constexpr int kSuplCmdToday = 5246;
inline constexpr int kSuplCmdDays = 5247;
inline constexpr int kSuplCmdUndo = 57643;
inline constexpr int kSuplCmdRedo = 57644;

class CSuplCommands {
public:
    /// Made when the substitution data are opened: records that no longer fit their absence
    /// or their absent room are offered for deletion (or to another absence) at once.
    CSuplCommands(CSuplDoc& doc, std::filesystem::path backupFolder);

    /// Runs the command; false for an id that is not one of these.
    bool Run(int nId, CWnd* pParent = nullptr);
    static bool IsCommand(int nId);
    /// Whether the command can run now (undo and redo need a step).
    bool IsEnabled(int nId) const;

    void NewAbsence(CWnd* pParent);
    void DeleteAbsence(CWnd* pParent);
    void NewReason(CWnd* pParent);
    void NewType(CWnd* pParent);
    void NewVersion(CWnd* pParent);
    void ShowDayList(CWnd* pParent);
    /// Asks for the PDF file and prints the current day into it.
    void PrintDay();
    /// The range dialog, the file, subst.xml; true when written.
    bool ExportXml(CWnd* pParent);
    /// Asks which days (the changed ones, the current day, a range, or forgetting the changes)
    /// and writes their upload package into the folder; false when nothing was written.
    bool WriteUploadPackage(CWnd* pParent, const std::filesystem::path& folder);
    /// The export selection: the day workbook, the summary workbook, the XML export.
    void PickExport(CWnd* pParent);
    /// Asks for the .xlsx file and writes the current day's workbook.
    void ExportDaySpreadsheet();
    /// Asks for the range and the .xlsx file and writes the summary workbook.
    void ExportSummarySpreadsheet(CWnd* pParent);
    /// Publishing: the day's notification list, the upload package of the chosen days, then
    /// the address shown for the user to confirm before anything is sent over HTTPS. Answers
    /// true when the package was sent.
    bool Publish(CWnd* pParent);
    /// Writes the day's notification list into the export folder; shows where.
    void ExportNotices();
    /// The folder of the upload package and of the notification lists.
    std::filesystem::path m_exportFolder;
    void Backup();
    void MoveDay(int nStep);
    /// The days of the school year: go to a day, shift its timetable day, holidays.
    void ShowDays(CWnd* pParent);
    /// Today's day becomes the current day.
    void GoToToday();
    /// Takes the edit into the undo history, then stores "main.spl"; shows the reason when it
    /// cannot (the edit stays in memory and in the history).
    bool Save();
    /// Takes back (does again) the last edit and stores the data; false when there was none.
    bool Undo(bool bRedo);

    /// The ribbon's day label: the current day's date and weekday.
    std::string GetDayText() const;

private:
    CSuplDoc& m_doc;
    std::filesystem::path m_backupFolder;
};

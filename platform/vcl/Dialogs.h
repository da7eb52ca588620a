#pragma once
// The file-open dialog and the message boxes.
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "rtl/Classes.h"
#include "vcl/Forms.h"

class QFileDialog;

namespace vcl {

enum class TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
    ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
    ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate
};
using TOpenOptions = rtl::TSet<TOpenOption>;

// "Text (*.txt)|*.txt|All|*.*" -> {("Text (*.txt)", "*.txt"), ("All", "*.*")}.
// A description without a pattern gets an empty one.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter);
// The same as Qt name filters ("Text (*.txt)", "All (*.*)"); patterns separated
// by ";" become blank-separated; a description that already ends in its
// parenthesised pattern is kept as it is.
std::vector<std::string> QtNameFilters(const std::string& filter);

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner);

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& v) { fileName_ = v; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v) { title_ = v; }
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& v) { filter_ = v; }
    int FilterIndex() const { return filterIndex_; }  // 1-based
    void SetFilterIndex(int v) { filterIndex_ = v; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& v) { initialDir_ = v; }
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& v) { defaultExt_ = v; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions v) { options_ = v; }
    rtl::TStrings* Files() { return &files_; }

    // Shows the dialog modally; true when the user confirmed (FileName then
    // holds the chosen file).
    virtual bool Execute();
    // Gives a Qt file dialog the title, mode, filters and file name Execute shows.
    void SetUp(QFileDialog& dialog) const;

    // Tests: when set, Execute() calls it instead of showing a dialog; it may
    // set FileName and returns what Execute returns.
    using ExecuteHook = std::function<bool(TOpenDialog& dialog)>;
    static void SetExecuteHook(ExecuteHook hook);

private:
    std::string fileName_;
    std::string title_;
    std::string filter_;
    int filterIndex_ = 1;
    std::string initialDir_;
    std::string defaultExt_;
    TOpenOptions options_;
    rtl::TStringList files_;
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };
using TMsgDlgButtons = rtl::TSet<TMsgDlgBtn>;

void ShowMessage(const std::string& message);
// Returns the modal result of the button pressed (mrOk, mrCancel, mrYes, ...).
TModalResult MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

// Tests: answers message boxes without showing them.
using MessageHook = std::function<TModalResult(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons)>;
void SetMessageHook(MessageHook hook);

}  // namespace vcl

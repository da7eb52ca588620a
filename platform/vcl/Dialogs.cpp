/*
 * Shows the open-file dialog and the message boxes through Qt widgets and turns their outcome into
 * the framework's own values. A stored filter string is split into pairs, rewritten as Qt name
 * filters and loaded into the dialog; after acceptance the chosen files and the filter position
 * are written back. Both kinds of dialog first look for an installed hook, which then answers in
 * place of a window.
 */
#include "vcl/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "rtl/SysUtils.h"

namespace vcl {

namespace {
// The function-local static is built on first use, so a hook can be set at any time, even during
// static initialisation. An empty hook means the real dialog is shown.
TOpenDialog::ExecuteHook& executeHook() {
    static TOpenDialog::ExecuteHook hook;
    return hook;
}
MessageHook& messageHook() {
    static MessageHook hook;
    return hook;
}
QString qs(const std::string& s) { return QString::fromStdString(s); }

std::string trimmed(const std::string& s) { return rtl::Trim(s); }
}  // namespace

// Splits at every bar and pairs the parts in order: "Text|*.txt|All|*.*" gives (Text, *.txt) and
// (All, *.*). An odd last part becomes a description with an empty pattern.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : filter) {
        if (ch == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The text after the last bar has no bar to close it. "A|*.a|" leaves an empty third part
    // here, which the loop below drops as a blank pair.
    if (!cur.empty() || !parts.empty()) parts.push_back(cur);
    std::vector<std::pair<std::string, std::string>> result;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string desc = parts[i];
        std::string pat = i + 1 < parts.size() ? parts[i + 1] : std::string();
        if (desc.empty() && pat.empty()) continue;
        result.emplace_back(desc, pat);
    }
    return result;
}

// Turns each pair into Qt's form, where patterns stand in parentheses separated by spaces:
// "Images|*.bmp; *.png" becomes "Images (*.bmp *.png)".
std::vector<std::string> QtNameFilters(const std::string& filter) {
    std::vector<std::string> out;
    for (auto& [desc, pat] : ParseFilter(filter)) {
        std::string patterns;
        std::string cur;
        auto flush = [&] {
            std::string t = trimmed(cur);
            if (!t.empty()) patterns += (patterns.empty() ? "" : " ") + t;
            cur.clear();
        };
        for (char ch : pat) {
            if (ch == ';') flush();
            else cur += ch;
        }
        flush();
        if (patterns.empty()) patterns = "*";
        std::string d = trimmed(desc);
        const std::string tail = "(" + patterns + ")";
        // A description that already ends in the same pattern list is kept, so "Text (*.txt)" with
        // *.txt does not show it twice. The comparison is exact; a different case or spacing gets
        // the list appended. An empty description gives "*.txt (*.txt)".
        if (d.size() >= tail.size() && d.compare(d.size() - tail.size(), tail.size(), tail) == 0) out.push_back(d);
        else out.push_back((d.empty() ? patterns : d) + " " + tail);
    }
    return out;
}

namespace {
// Confirming a name with wildcards ("*.ini") lists the files that match it and
// keeps the dialog open, as the classic dialog does; it never returns the pattern
// as the chosen file.
class PatternFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    // Reaches into Qt's own dialog by child type and object name, which works only because SetUp
    // turns the native dialog off. When either child is not found, the normal accept runs.
    void accept() override {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* model = findChild<QFileSystemModel*>();
        const QString text = name ? name->text().trimmed() : QString();
        if (model && (text.contains(u'*') || text.contains(u'?'))) {
            model->setNameFilters(text.split(u' ', Qt::SkipEmptyParts));
            return;
        }
        QFileDialog::accept();
    }
};
}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

void TOpenDialog::SetExecuteHook(ExecuteHook hook) { executeHook() = std::move(hook); }

void TOpenDialog::SetUp(QFileDialog& dlg) const {
    // The framework's own dialog, in the program's language (see TApplication::Initialize).
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setWindowTitle(title_.empty() ? QStringLiteral("Öffnen") : qs(title_));
    const bool multi = options_.Contains(TOpenOption::ofAllowMultiSelect);
    // Multiple selection is tested first and wins over ofFileMustExist; ExistingFiles demands
    // existing files as well.
    dlg.setFileMode(multi ? QFileDialog::ExistingFiles
                          : options_.Contains(TOpenOption::ofFileMustExist) ? QFileDialog::ExistingFile
                                                                           : QFileDialog::AnyFile);
    // The filter pairs as they are stored, the one of FilterIndex selected.
    QStringList filters;
    for (auto& f : QtNameFilters(filter_)) filters << qs(f);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // FilterIndex counts from 1, so 2 selects filters[1]; a value outside the list selects the
        // first filter.
        int idx = filterIndex_ - 1;
        dlg.selectNameFilter(filters[idx >= 0 && idx < filters.size() ? idx : 0]);
    }
    std::string dir = initialDir_;
    std::string name = fileName_;
    std::string path = rtl::ExtractFilePath(name);
    // The folder in the stored file name counts only when no initial directory is set.
    if (!path.empty() && dir.empty()) dir = path;
    if (!dir.empty()) dlg.setDirectory(qs(dir));
    std::string base = rtl::ExtractFileName(name);
    // The file name stands in the name field, also a pattern such as "*.ini";
    // without stored filters a pattern is the dialog's filter.
    if (filters.isEmpty() && base.find_first_of("*?") != std::string::npos) dlg.setNameFilter(qs(base));
    if (!base.empty()) dlg.selectFile(qs(base));
    if (!defaultExt_.empty()) dlg.setDefaultSuffix(qs(defaultExt_));
}

bool TOpenDialog::Execute() {
    // The hook gets this dialog object, and its accepted name is read from fileName_ afterwards.
    // On false the file list stays as it was.
    if (executeHook()) {
        bool ok = executeHook()(*this);
        if (ok) {
            files_.Clear();
            files_.Add(fileName_);
        }
        return ok;
    }
    PatternFileDialog dlg(QApplication::activeWindow());
    SetUp(dlg);
    QStringList filters = dlg.nameFilters();
    // Cancelling returns before any member changes, so the earlier name, list and filter index
    // survive.
    if (dlg.exec() != QDialog::Accepted) return false;
    QStringList sel = dlg.selectedFiles();
    if (sel.isEmpty()) return false;
    files_.Clear();
    for (const QString& s : sel) files_.Add(s.toStdString());
    fileName_ = sel.front().toStdString();
    // With no stored filters the dialog's list holds only a default or a name pattern, so
    // FilterIndex is left alone. Otherwise list position 0 is stored as 1.
    int fi = QtNameFilters(filter_).empty() ? -1 : filters.indexOf(dlg.selectedNameFilter());
    if (fi >= 0) filterIndex_ = fi + 1;
    return true;
}

void SetMessageHook(MessageHook hook) { messageHook() = std::move(hook); }

void ShowMessage(const std::string& message) {
    MessageDlg(message, TMsgDlgType::mtCustom, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0);
}

TModalResult MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    (void)helpContext;
    if (messageHook()) return messageHook()(message, type, buttons);
    QMessageBox box(QApplication::activeWindow());
    box.setText(qs(message));
    // The application title remains only for mtCustom; the other types replace it below.
    std::string title = Application() ? Application()->Title() : std::string();
    switch (type) {
    case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); title = "Warnung"; break;
    case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); title = "Fehler"; break;
    case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); title = "Information"; break;
    case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); title = "Bestätigen"; break;
    case TMsgDlgType::mtCustom: break;
    }
    box.setWindowTitle(qs(title));
    // One table serves both directions: requested buttons to Qt buttons before the box runs, and
    // the clicked Qt button to the modal result after it.
    struct B { TMsgDlgBtn b; QMessageBox::StandardButton q; TModalResult r; };
    const B table[] = {
        {TMsgDlgBtn::mbYes, QMessageBox::Yes, mrYes},       {TMsgDlgBtn::mbNo, QMessageBox::No, mrNo},
        {TMsgDlgBtn::mbOK, QMessageBox::Ok, mrOk},          {TMsgDlgBtn::mbCancel, QMessageBox::Cancel, mrCancel},
        {TMsgDlgBtn::mbAbort, QMessageBox::Abort, mrAbort}, {TMsgDlgBtn::mbRetry, QMessageBox::Retry, mrRetry},
        {TMsgDlgBtn::mbIgnore, QMessageBox::Ignore, mrIgnore}, {TMsgDlgBtn::mbAll, QMessageBox::YesToAll, mrAll},
        {TMsgDlgBtn::mbHelp, QMessageBox::Help, mrNone},
    };
    QMessageBox::StandardButtons qb;
    for (const B& e : table)
        if (buttons.Contains(e.b)) qb |= e.q;
    // An empty button set still gets an OK button.
    if (!qb) qb = QMessageBox::Ok;
    box.setStandardButtons(qb);
    box.exec();
    // With no clicked button this yields NoButton, which matches no row, so the result is
    // mrCancel.
    auto clicked = box.standardButton(box.clickedButton());
    for (const B& e : table)
        if (e.q == clicked) return e.r;
    return mrCancel;
}

}  // namespace vcl

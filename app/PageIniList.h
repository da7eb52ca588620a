#pragma once
// The "IniList" notebook page: its controls and handlers, mixed into TMainForm.
namespace vcl { class TWinControl; }

class TMainForm;

class TIniListPage {
protected:
    // Builds the page's stored layout: controls owned by the form, placed on `page`.
    void CreateIniListPage(TMainForm& form, vcl::TWinControl* page);
    // This page's steps of the form's creation handler.
    void FormCreateIniListPage(TMainForm& form);
};

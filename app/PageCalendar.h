#pragma once
// The "Calendar" notebook page: its controls and handlers, mixed into TMainForm.
namespace vcl { class TWinControl; }

class TMainForm;

class TCalendarPage {
protected:
    // Builds the page's stored layout: controls owned by the form, placed on `page`.
    void CreateCalendarPage(TMainForm& form, vcl::TWinControl* page);
    // This page's steps of the form's creation handler.
    void FormCreateCalendarPage(TMainForm& form);
};

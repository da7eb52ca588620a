/*
 * Declares a page as a base class of the form, so that its controls and handlers become members of
 * the form itself. The form calls CreateCalendarPage first and FormCreateCalendarPage afterwards,
 * and from then on the handlers react to the user.
 */
#pragma once
// The "TZelCalendar" notebook page: its controls and handlers, mixed into TMainForm.
namespace rtl { class TObject; }
namespace vcl {
class TWinControl;
class TCheckBox;
class TComboBox;
class TSpinButton;
class TLabel;
}  // namespace vcl
namespace ZelCal { class TZelCalendar; }

// Only declared here, because app/DemoMain.h includes this header and needs the complete page
// class for its base list; the .cpp includes the form's full definition.
class TMainForm;

class TCalendarPage {
public:
    // All control pointers stay null until the page is built, which happens when it is first about
    // to be shown or in BuildAllPages. Code outside the page should check PageBuilt or call
    // EnsurePage before using them. The form owns the controls, so nothing is deleted through
    // these pointers.
    vcl::TSpinButton* SpinMonat = nullptr;
    vcl::TLabel* LblMonat = nullptr;
    vcl::TSpinButton* SpinJahr = nullptr;
    vcl::TLabel* LblJahr = nullptr;
    ZelCal::TZelCalendar* Kalender = nullptr;
    vcl::TLabel* LblDatum = nullptr;
    vcl::TLabel* LblTagImJahr = nullptr;
    vcl::TLabel* LblWocheImJahr = nullptr;
    vcl::TComboBox* ComboAstroData = nullptr;
    vcl::TComboBox* ComboBundesland = nullptr;
    vcl::TComboBox* ComboStartTag = nullptr;
    vcl::TComboBox* ComboDrawStyle = nullptr;
    vcl::TCheckBox* CBShowHolidays = nullptr;
    vcl::TCheckBox* CBGridLines = nullptr;
    vcl::TCheckBox* CBFrameSelection = nullptr;
    vcl::TCheckBox* CBShowMarks = nullptr;
    vcl::TCheckBox* CBDeleteMarks = nullptr;
    vcl::TCheckBox* CBAstroDaten = nullptr;
    vcl::TLabel* LblSternzeichen = nullptr;
    vcl::TLabel* LblFeiertag = nullptr;
    // Fixed captions beside the other controls; no handler of this page changes them.
    vcl::TLabel* Label30 = nullptr;
    vcl::TLabel* Label31 = nullptr;
    vcl::TLabel* Label32 = nullptr;
    vcl::TLabel* Label34 = nullptr;
    vcl::TLabel* Label33 = nullptr;
    vcl::TLabel* Label23 = nullptr;

    // The handlers ignore Sender and work on the page's own fields, so they need a built page but
    // no particular caller.
    void SpinMonatUpClick(rtl::TObject* Sender);
    void SpinMonatDownClick(rtl::TObject* Sender);
    void SpinJahrUpClick(rtl::TObject* Sender);
    void SpinJahrDownClick(rtl::TObject* Sender);
    void ComboBundeslandChange(rtl::TObject* Sender);
    void ComboStartTagChange(rtl::TObject* Sender);
    void ComboDrawStyleChange(rtl::TObject* Sender);
    void CBShowHolidaysClick(rtl::TObject* Sender);
    void CBGridLinesClick(rtl::TObject* Sender);
    void CBFrameSelectionClick(rtl::TObject* Sender);
    void CBShowMarksClick(rtl::TObject* Sender);
    void CBDeleteMarksClick(rtl::TObject* Sender);
    void CBAstroDatenClick(rtl::TObject* Sender);
    void KalenderDblClick(rtl::TObject* Sender);
    // Fills the labels and the astronomy list from the calendar.
    void KalenderChange(rtl::TObject* Sender);

protected:
    // Builds the page's stored layout: controls owned by the form, placed on `page`.
    void CreateCalendarPage(TMainForm& form, vcl::TWinControl* page);
    // This page's steps of the form's creation handler.
    void FormCreateCalendarPage(TMainForm& form);
};

/*
 * Builds a page around one calendar control and keeps the controls next to it in step.
 * CreateCalendarPage makes the controls and ties their events to handlers; FormCreateCalendarPage
 * has to follow it, because it fills lists and sets a date on controls that must already exist.
 * From then on the spin buttons, combo boxes and check boxes change properties of the calendar,
 * and KalenderChange, tied to the calendar's OnChange, reads the results back into the labels and
 * the astronomy list. Date, marks and options live in the calendar alone; the page keeps no copy
 * of them.
 */
#include "app/PageCalendar.h"

#include "ZelCal/ZelCalendar.h"
#include "app/DemoMain.h"
#include "rtl/SysUtils.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

using ZelCal::TCalendarDrawStyle;
using ZelCal::TCalendarOption;
using ZelCal::TCalendarOptions;
using ZelCal::TZelCalendar;
using vcl::TFontStyle;

namespace {

// Width and height are passed as 0 because the label sizes itself to its caption. A label that
// needs a fixed width, such as LblDatum, is created directly instead.
vcl::TLabel* PlainLabel(TMainForm& form, vcl::TWinControl* page, const char* name, const char* caption,
                        int left, int top) {
    auto* l = form.CreateStored<vcl::TLabel>(page, name, left, top, 0, 0);
    l->SetCaption(caption);
    return l;
}

// The drop-down-list style takes no typed text, so ItemIndex is either a listed entry or -1. The
// list comes back empty; its entries are added by the code that knows them.
vcl::TComboBox* DropDownList(TMainForm& form, vcl::TWinControl* page, const char* name, int left, int top,
                             int width, int height) {
    auto* c = form.CreateStored<vcl::TComboBox>(page, name, left, top, width, height);
    c->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    c->SetItemHeight(13);
    return c;
}

// Each box starts checked, which has to agree with the options CreateCalendarPage gives the
// calendar. The state is set before the caller assigns OnClick, so this first change reaches no
// handler.
vcl::TCheckBox* CheckBox(TMainForm& form, vcl::TWinControl* page, const char* name, const char* caption,
                         int left, int top, int width, int height) {
    auto* c = form.CreateStored<vcl::TCheckBox>(page, name, left, top, width, height);
    c->SetCaption(caption);
    c->SetChecked(true);
    return c;
}

// The calendar's options with `option` added (on) or removed.
TCalendarOptions WithOption(TCalendarOptions options, TCalendarOption option, bool on) {
    // Works on its own copy of the set: the calendar changes only when the caller hands the result
    // to SetCalendarOptions. Adding an option that is present, or removing one that is absent,
    // leaves the set as it was.
    return on ? options + option : options - option;
}

}  // namespace

// BuildPages ends the loading state only after this method has returned, so all the page's
// pointers are set before any control's Loaded() runs. The handlers capture nothing but this,
// never the parameters, so they can be called long after the return.
void TCalendarPage::CreateCalendarPage(TMainForm& form, vcl::TWinControl* page) {
    SpinMonat = form.CreateStored<vcl::TSpinButton>(page, "SpinMonat", 73, 6, 20, 32);
    SpinMonat->OnUpClick = [this](rtl::TObject* s) { SpinMonatUpClick(s); };
    SpinMonat->OnDownClick = [this](rtl::TObject* s) { SpinMonatDownClick(s); };

    // The caption is a placeholder until KalenderChange writes the month's name.
    LblMonat = PlainLabel(form, page, "LblMonat", "LblMonat", 98, 25);
    LblMonat->Font()->SetStyle({TFontStyle::fsBold});

    SpinJahr = form.CreateStored<vcl::TSpinButton>(page, "SpinJahr", 175, 6, 20, 32);
    SpinJahr->OnUpClick = [this](rtl::TObject* s) { SpinJahrUpClick(s); };
    SpinJahr->OnDownClick = [this](rtl::TObject* s) { SpinJahrDownClick(s); };

    LblJahr = PlainLabel(form, page, "LblJahr", "LblJahr", 200, 25);
    LblJahr->Font()->SetStyle({TFontStyle::fsBold});

    Kalender = form.CreateStored<TZelCalendar>(page, "Kalender", 72, 60, 191, 114);
    Kalender->Font()->SetColor(vcl::clBlack);
    Kalender->SetBundesland(ZelCal::TBundesland::Nordrhein_Westfalen);
    // Six of these seven options have a check box further down that starts checked;
    // coUseCurrentDate has none. If one of the six were left out here, its box would show the
    // wrong state until it is clicked.
    Kalender->SetCalendarOptions({TCalendarOption::coAutoDeleteMarks, TCalendarOption::coCalcAstroData,
                                  TCalendarOption::coCalcHolidays, TCalendarOption::coGridLines,
                                  TCalendarOption::coFrameSelection, TCalendarOption::coShowMarks,
                                  TCalendarOption::coUseCurrentDate});
    Kalender->SetDrawStyle(TCalendarDrawStyle::cdsColorGrid);
    // The combo boxes for state, first weekday and draw style take their selection from the
    // calendar in FormCreateCalendarPage, so a different start value here needs no second change
    // there.
    Kalender->SetStartOfWeek(0);
    // Holidays, weekends and today share the standard background and differ from a normal day in
    // text colour only. Marked days are the reverse: standard text on a background of their own.
    ZelCal::TCalendarColors* bg = Kalender->BackgroundColors();
    bg->SetHeaders(vcl::clBtnFace);
    bg->SetHoliday(vcl::clWindow);
    bg->SetMarked(vcl::clAqua);
    bg->SetSelected(vcl::clHighlight);
    bg->SetStandard(vcl::clWindow);
    bg->SetToday(vcl::clWindow);
    bg->SetWeekend(vcl::clWindow);
    ZelCal::TCalendarColors* tx = Kalender->TextColors();
    tx->SetHeaders(vcl::clBtnText);
    tx->SetHoliday(vcl::clRed);
    tx->SetMarked(vcl::clWindowText);
    tx->SetSelected(vcl::clHighlightText);
    tx->SetStandard(vcl::clWindowText);
    tx->SetToday(vcl::clBlue);
    tx->SetWeekend(vcl::clMaroon);
    // Attached after the properties are set. KalenderChange writes to labels and a list that are
    // created further down, so nothing between here and the last of them may change the calendar's
    // date.
    Kalender->OnChange = [this](rtl::TObject* s) { KalenderChange(s); };
    Kalender->OnDblClick = [this](rtl::TObject* s) { KalenderDblClick(s); };

    // As wide as the calendar above it (72 to 72 + 191 = 263). AutoSize is off so that the text is
    // centred in that width and not in a label shrunk to fit.
    LblDatum = form.CreateStored<vcl::TLabel>(page, "LblDatum", 72, 180, 191, 13);
    LblDatum->SetAutoSize(false);
    LblDatum->SetCaption("LblDatum");
    LblDatum->Font()->SetStyle({TFontStyle::fsBold});
    LblDatum->SetAlignment(vcl::TAlignment::taCenter);

    LblTagImJahr = PlainLabel(form, page, "LblTagImJahr", "LblTagImJahr", 72, 199);

    // Right-aligned so that the text ends at 184 + 80 = 264, about the calendar's right edge.
    LblWocheImJahr = form.CreateStored<vcl::TLabel>(page, "LblWocheImJahr", 184, 198, 80, 13);
    LblWocheImJahr->SetCaption("LblWocheImJahr");
    LblWocheImJahr->SetAlignment(vcl::TAlignment::taRightJustify);

    // Stays empty until KalenderChange fills it. It has no change handler, since picking an entry
    // only displays it.
    ComboAstroData = DropDownList(form, page, "ComboAstroData", 72, 216, 193, 21);

    // Widths here and below: the least that shows the longest text whole in our
    // fonts ("Mecklenburg-Vorpommern" 145 -> 152, "cdsColorGrid" 87 -> 90,
    // "Auswahl als Umrahmung" 137 -> 140).
    ComboBundesland = DropDownList(form, page, "ComboBundesland", 272, 18, 152, 21);
    ComboBundesland->OnChange = [this](rtl::TObject* s) { ComboBundeslandChange(s); };

    ComboStartTag = DropDownList(form, page, "ComboStartTag", 272, 62, 87, 21);
    ComboStartTag->OnChange = [this](rtl::TObject* s) { ComboStartTagChange(s); };

    // The entries have to stand in the order of TCalendarDrawStyle: the list index is cast to the
    // enum in ComboDrawStyleChange, and the enum value back to an index in FormCreateCalendarPage.
    ComboDrawStyle = DropDownList(form, page, "ComboDrawStyle", 380, 62, 90, 21);
    ComboDrawStyle->Items()->Add("cdsColorGrid");
    ComboDrawStyle->Items()->Add("cdsMonoGrid");
    ComboDrawStyle->Items()->Add("cdsButtons");
    ComboDrawStyle->OnChange = [this](rtl::TObject* s) { ComboDrawStyleChange(s); };

    CBShowHolidays = CheckBox(form, page, "CBShowHolidays", "Feiertage anzeigen", 272, 93, 113, 17);
    CBShowHolidays->OnClick = [this](rtl::TObject* s) { CBShowHolidaysClick(s); };
    CBGridLines = CheckBox(form, page, "CBGridLines", "Gitterlinien anzeigen", 272, 109, 117, 17);
    CBGridLines->OnClick = [this](rtl::TObject* s) { CBGridLinesClick(s); };
    CBFrameSelection = CheckBox(form, page, "CBFrameSelection", "Auswahl als Umrahmung", 272, 125, 140, 17);
    CBFrameSelection->OnClick = [this](rtl::TObject* s) { CBFrameSelectionClick(s); };
    CBShowMarks = CheckBox(form, page, "CBShowMarks", "Markierte Tage anzeigen", 272, 141, 141, 17);
    CBShowMarks->OnClick = [this](rtl::TObject* s) { CBShowMarksClick(s); };
    CBDeleteMarks = CheckBox(form, page, "CBDeleteMarks", "Markierungen löschen", 272, 157, 126, 17);
    CBDeleteMarks->OnClick = [this](rtl::TObject* s) { CBDeleteMarksClick(s); };
    CBAstroDaten = CheckBox(form, page, "CBAstroDaten", "Astron. Daten berechnen", 272, 173, 141, 17);
    CBAstroDaten->OnClick = [this](rtl::TObject* s) { CBAstroDatenClick(s); };

    LblSternzeichen = PlainLabel(form, page, "LblSternzeichen", "LblSternzeichen", 272, 204);
    LblSternzeichen->Font()->SetColor(vcl::clTeal);
    LblFeiertag = PlainLabel(form, page, "LblFeiertag", "LblFeiertag", 272, 222);
    LblFeiertag->Font()->SetColor(vcl::clRed);

    Label30 = PlainLabel(form, page, "Label30", "Monat:", 98, 7);
    Label31 = PlainLabel(form, page, "Label31", "Jahr:", 200, 7);
    Label32 = PlainLabel(form, page, "Label32", "Bundesland:", 272, 4);
    Label34 = PlainLabel(form, page, "Label34", "Datum per Doppelklick markieren:", 72, 44);
    Label33 = PlainLabel(form, page, "Label33", "StartOfWeek:", 272, 48);
    Label23 = PlainLabel(form, page, "Label23", "DrawStyle:", 380, 48);
}

// Each list is filled before its ItemIndex is set, because an index into an empty list selects
// nothing.
void TCalendarPage::FormCreateCalendarPage(TMainForm&) {
    for (const std::string& name : ZelCal::BundeslandNames) ComboBundesland->Items()->Add(name);
    // The enum value serves as list index, so BundeslandNames and TBundesland have to keep the
    // same order.
    ComboBundesland->SetItemIndex(static_cast<int>(Kalender->Bundesland()));
    for (const std::string& name : rtl::FormatSettings().LongDayNames) ComboStartTag->Items()->Add(name);
    ComboStartTag->SetItemIndex(Kalender->StartOfWeek());
    ComboDrawStyle->SetItemIndex(static_cast<int>(Kalender->DrawStyle()));
    // Moves the calendar to today. The direct call after it replaces the placeholder captions even
    // if setting the date raised no OnChange.
    Kalender->SetDate(rtl::Date());
    KalenderChange(Kalender);
}

// ---- Handlers -----------------------------------------------------------------------

void TCalendarPage::SpinMonatUpClick(rtl::TObject*) { Kalender->NextMonth(); }
// Like the other spin handlers, it only moves the calendar; the month and year labels are left to
// KalenderChange.
void TCalendarPage::SpinMonatDownClick(rtl::TObject*) { Kalender->PrevMonth(); }
void TCalendarPage::SpinJahrUpClick(rtl::TObject*) { Kalender->NextYear(); }
void TCalendarPage::SpinJahrDownClick(rtl::TObject*) { Kalender->PrevYear(); }

void TCalendarPage::ComboBundeslandChange(rtl::TObject*) {
    const int index = ComboBundesland->ItemIndex();
    // Keeps out -1, which means no selection, so that only values of the enum reach the cast.
    if (index >= 0 && index < ZelCal::BundeslandCount) Kalender->SetBundesland(static_cast<ZelCal::TBundesland>(index));
}

// The list index is the day number itself: 0 stands for the first name in LongDayNames.
void TCalendarPage::ComboStartTagChange(rtl::TObject*) { Kalender->SetStartOfWeek(ComboStartTag->ItemIndex()); }

void TCalendarPage::ComboDrawStyleChange(rtl::TObject*) {
    const int index = ComboDrawStyle->ItemIndex();
    // The bound relies on cdsButtons being the last style; a style added after it would be ignored
    // here until the bound is moved.
    if (index >= 0 && index <= static_cast<int>(TCalendarDrawStyle::cdsButtons))
        Kalender->SetDrawStyle(static_cast<TCalendarDrawStyle>(index));
}

void TCalendarPage::CBShowHolidaysClick(rtl::TObject*) {
    Kalender->SetCalendarOptions(
        WithOption(Kalender->CalendarOptions(), TCalendarOption::coCalcHolidays, CBShowHolidays->Checked()));
    // Read only after the option has been changed, so that the label shows the name, or its
    // absence, under the new setting.
    LblFeiertag->SetCaption(Kalender->HolidayName());
}

// Like its neighbours, it starts from the calendar's current options and changes one of them, so
// the settings of the other boxes are kept.
void TCalendarPage::CBGridLinesClick(rtl::TObject*) {
    Kalender->SetCalendarOptions(
        WithOption(Kalender->CalendarOptions(), TCalendarOption::coGridLines, CBGridLines->Checked()));
}

void TCalendarPage::CBFrameSelectionClick(rtl::TObject*) {
    Kalender->SetCalendarOptions(
        WithOption(Kalender->CalendarOptions(), TCalendarOption::coFrameSelection, CBFrameSelection->Checked()));
}

void TCalendarPage::CBShowMarksClick(rtl::TObject*) {
    Kalender->SetCalendarOptions(
        WithOption(Kalender->CalendarOptions(), TCalendarOption::coShowMarks, CBShowMarks->Checked()));
}

// Switches the automatic deletion only; the handler itself removes no mark.
void TCalendarPage::CBDeleteMarksClick(rtl::TObject*) {
    Kalender->SetCalendarOptions(
        WithOption(Kalender->CalendarOptions(), TCalendarOption::coAutoDeleteMarks, CBDeleteMarks->Checked()));
}

void TCalendarPage::CBAstroDatenClick(rtl::TObject*) {
    Kalender->SetCalendarOptions(
        WithOption(Kalender->CalendarOptions(), TCalendarOption::coCalcAstroData, CBAstroDaten->Checked()));
    // The list is hidden, not emptied, and KalenderChange goes on filling it while it is out of
    // sight.
    ComboAstroData->SetVisible(CBAstroDaten->Checked());
}

// Toggles the mark of the calendar's current day: with day 12 unmarked the first double click
// calls SetMarked(12, true), the next one SetMarked(12, false).
void TCalendarPage::KalenderDblClick(rtl::TObject*) {
    const int d = Kalender->Day();
    Kalender->SetMarked(d, !Kalender->Marked(d));
}

// Takes everything from the calendar and ignores the sender, which is why FormCreateCalendarPage
// can call it directly.
void TCalendarPage::KalenderChange(rtl::TObject*) {
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    const int month = Kalender->Month();
    // Months count from 1 and the name array from 0, so month 3 reads LongMonthNames[2]. A month
    // outside 1 to 12 gives an empty caption instead of a read past the array.
    LblMonat->SetCaption(month >= 1 && month <= 12 ? fs.LongMonthNames[month - 1] : std::string());
    LblJahr->SetCaption(rtl::IntToStr(Kalender->Year()));
    LblDatum->SetCaption(rtl::FormatDateTime("dddd, dd. mmmm yyyy", Kalender->Date()));
    LblTagImJahr->SetCaption(rtl::IntToStr(Kalender->DayOfYear()) + ". Tag im Jahr");
    LblWocheImJahr->SetCaption(rtl::IntToStr(Kalender->WeekOfYear()) + ". Woche im Jahr");
    LblFeiertag->SetCaption(Kalender->HolidayName());
    LblSternzeichen->SetCaption("Sternzeichen: " + Kalender->ZodiacSign());

    auto time = [](rtl::TDateTime t) { return rtl::TimeToStr(t) + " h"; };
    // Formats with thousands separators, at most 8 significant digits and the given number of
    // decimals.
    auto number = [](rtl::Extended x, int digits) {
        return rtl::FloatToStrF(x, rtl::TFloatFormat::ffNumber, 8, digits);
    };
    rtl::TStrings* items = ComboAstroData->Items();
    // Without this, each change of date would append another full set of lines.
    items->Clear();
    items->Add("Mondaufgang: " + time(Kalender->MoonRise()));
    items->Add("Mondhöchststand: " + time(Kalender->MoonTransit()));
    items->Add("Monduntergang: " + time(Kalender->MoonSet()));
    items->Add("Entfernung zum Mond: " + number(Kalender->MoonDistance(), 0) + " km");
    // A phase outside 0 to 3 adds no line, so the list then has eight entries instead of nine.
    switch (Kalender->MoonPhase()) {
    case 0: items->Add("Neumond"); break;
    case 1: items->Add("Zunehmeder Mond"); break;
    case 2: items->Add("Vollmond"); break;
    case 3: items->Add("Abnehmeder Mond"); break;
    default: break;
    }
    items->Add("Sonnenaufgang: " + time(Kalender->SunRise()));
    items->Add("Sonnenhöchststand: " + time(Kalender->SunTransit()));
    items->Add("Sonnenuntergang: " + time(Kalender->SunSet()));
    // Scaled to millions to match the unit in the text: 150,000,000 becomes 150, shown with two
    // decimals.
    items->Add("Entfernung zur Sonne: " + number(Kalender->SunDistance() / 1000000, 2) + " mio km");
    // Each refresh goes back to the first line; an entry the user had picked before is not
    // restored.
    if (items->Count() > 0) ComboAstroData->SetItemIndex(0);
}

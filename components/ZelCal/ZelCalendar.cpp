/*
 * Keeps one selected date and shows its month as a grid of day names above six week rows. Setters,
 * keys and clicks mostly reach SetDate or setDateElement, which announce the change, store the
 * date, run UpdateCalendar and then send the change events. UpdateCalendar has CalcDayData fill
 * data_, derives monthOffset_ from the first weekday of the month and moves the current cell to
 * the selected day. DayAt and CellText turn that offset back into cell contents for selection and
 * painting, so monthOffset_ must be renewed whenever the month or the start of the week changes.
 */
#include "ZelCal/ZelCalendar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>
#include "ZelCal/AstroCalc.h"
#include "common/CompUtils.h"
#include "rtl/SysUtils.h"
#include "vcl/DrawUtils.h"

namespace ZelCal {

using namespace vcl;
using rtl::TDateTime;
using rtl::TRect;

namespace {

constexpr TCalendarOptions kAllOptionsButReadOnly{
    TCalendarOption::coAutoDeleteMarks, TCalendarOption::coCalcAstroData, TCalendarOption::coCalcHolidays,
    TCalendarOption::coGridLines,       TCalendarOption::coFrameSelection, TCalendarOption::coShowMarks,
    TCalendarOption::coUseCurrentDate};

// One past the last day the date routines can encode (1 January 10000).
TDateTime endOfDates() {
    // Encoded once, on the first call; later calls reuse the value.
    static const TDateTime end = rtl::EncodeDate(9999, 12, 31) + 1.0;
    return end;
}

bool decodable(TDateTime d) { return std::isfinite(d) && d >= 1.0 && d < endOfDates(); }

// The fraction of a date is its time: 45000.75 gives 0.75, which is 18:00. The date changers add
// it back so that a new day keeps the old time.
TDateTime timeOfDay(TDateTime d) { return d - std::trunc(d); }

}  // namespace

// ---- TCalendarColors ------------------------------------------------------------

void TCalendarColors::Assign(rtl::TPersistent* source) {
    // A null source or one of another class fails the cast and is left to the base class; the
    // colours here then stay untouched.
    auto* src = dynamic_cast<TCalendarColors*>(source);
    if (!src) {
        rtl::TPersistent::Assign(source);
        return;
    }
    headers_ = src->headers_;
    holiday_ = src->holiday_;
    marked_ = src->marked_;
    selected_ = src->selected_;
    standard_ = src->standard_;
    today_ = src->today_;
    weekend_ = src->weekend_;
}

// Lets the colour setters skip the copy and the repaint when all seven colours agree already.
bool TCalendarColors::SameColors(const TCalendarColors& o) const {
    return headers_ == o.headers_ && holiday_ == o.holiday_ && marked_ == o.marked_ && selected_ == o.selected_ &&
           standard_ == o.standard_ && today_ == o.today_ && weekend_ == o.weekend_;
}

// ---- TZelCalendar -----------------------------------------------------------------

TZelCalendar::TZelCalendar(rtl::TComponent* owner) : TCustomGrid(owner) {
    backgroundColors_ = std::make_unique<TCalendarColors>();
    textColors_ = std::make_unique<TCalendarColors>();

    SetColCount(7);
    // Six week rows under the header are enough for any month: with day 1 in the last column, day
    // 31 has index 31 + 5 = 36 and lands in row 36 / 7 + 1 = 6.
    SetRowCount(7);
    SetFixedCols(0);
    SetFixedRows(1);
    SetOptions({TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine, TGridOption::goVertLine,
                TGridOption::goHorzLine, TGridOption::goDrawFocusSelected});
    SetScrollBars(TScrollStyle::ssNone);
    SetDefaultDrawing(true);

    backgroundColors_->SetHeaders(clBtnFace);
    backgroundColors_->SetHoliday(clWindow);
    backgroundColors_->SetMarked(clAqua);
    backgroundColors_->SetSelected(clHighlight);
    backgroundColors_->SetStandard(clWindow);
    backgroundColors_->SetToday(clWindow);
    backgroundColors_->SetWeekend(clWindow);
    textColors_->SetHeaders(clBtnText);
    textColors_->SetHoliday(clRed);
    textColors_->SetMarked(clWindowText);
    textColors_->SetSelected(clHighlightText);
    textColors_->SetStandard(clWindowText);
    textColors_->SetToday(clBlue);
    textColors_->SetWeekend(clMaroon);

    // Written directly instead of through SetCalendarOptions. The grid lines switched on above
    // already agree with coGridLines, which matters because that setter touches the lines only
    // when the option differs from the stored one.
    options_ = kAllOptionsButReadOnly;
    SetBounds(Left(), Top(), 191, 114);
    date_ = rtl::Now();
    // Must follow the grid dimensions, because it moves the current cell to today's position.
    UpdateCalendar();
}

TZelCalendar::~TZelCalendar() = default;

// ---- Properties ---------------------------------------------------------------------

// Compare, copy, one repaint.
void TZelCalendar::SetBackgroundColors(TCalendarColors* value) {
    if (!value || value == backgroundColors_.get() || value->SameColors(*backgroundColors_)) return;
    backgroundColors_->Assign(value);
    Invalidate();
}

// The colours are copied into the calendar's own object, so the caller keeps ownership of value.
// Null, the own object and an equal set are ignored.
void TZelCalendar::SetTextColors(TCalendarColors* value) {
    if (!value || value == textColors_.get() || value->SameColors(*textColors_)) return;
    textColors_->Assign(value);
    Invalidate();
}

void TZelCalendar::SetBundesland(TBundesland value) {
    // An unchanged state returns before any event. A new one needs the full recomputation, since
    // both the holiday and the rise and set times depend on it; the holiday codes used for
    // painting renew themselves because the state is part of their key.
    if (value == bundesland_) return;
    BeforeChange();
    bundesland_ = value;
    UpdateCalendar();
    Change();
}

void TZelCalendar::SetCalendarOptions(TCalendarOptions value) {
    if (value == options_) return;
    const TCalendarOptions old = options_;
    // Only switching the option on jumps to the present moment. Setting it again while it is
    // already on leaves the selected date alone.
    if (value.Contains(TCalendarOption::coUseCurrentDate) && !old.Contains(TCalendarOption::coUseCurrentDate))
        date_ = rtl::Now();
    const bool gridLines = value.Contains(TCalendarOption::coGridLines);
    if (gridLines != old.Contains(TCalendarOption::coGridLines)) {
        TGridOptions o = Options();
        if (gridLines)
            o = o + TGridOption::goVertLine + TGridOption::goHorzLine;
        else
            o = o - TGridOption::goVertLine - TGridOption::goHorzLine;
        SetOptions(o);
    }
    // Stored before UpdateCalendar, which reads the holiday and astronomy options from here.
    options_ = value;
    UpdateCalendar();
    Invalidate();
}

// Switches the source of the six rise, set and transit times, so the day's data must be computed
// again although the date stays the same.
void TZelCalendar::SetPreciseAstroData(bool value) {
    if (value == preciseAstroData_) return;
    BeforeChange();
    preciseAstroData_ = value;
    UpdateCalendar();
    Change();
}

int TZelCalendar::Day() const {
    int y, m, d;
    rtl::DecodeDate(date_, y, m, d);
    return d;
}

int TZelCalendar::Month() const {
    int y, m, d;
    rtl::DecodeDate(date_, y, m, d);
    return m;
}

int TZelCalendar::Year() const {
    int y, m, d;
    rtl::DecodeDate(date_, y, m, d);
    return y;
}

// The first argument selects the date part in setDateElement: 1 year, 2 month, 3 day.
void TZelCalendar::SetYear(int value) { setDateElement(1, value); }
void TZelCalendar::SetMonth(int value) { setDateElement(2, value); }
void TZelCalendar::SetDay(int value) { setDateElement(3, value); }

void TZelCalendar::SetDrawStyle(TCalendarDrawStyle value) {
    if (value == drawStyle_) return;
    drawStyle_ = value;
    Invalidate();
}

void TZelCalendar::SetStartOfWeek(TDayOfWeek value) {
    // The range 0 (Sunday) to 6 keeps both the day name index in CellText and the weekday
    // difference in UpdateCalendar from going negative.
    if (value == startOfWeek_ || value < 0 || value > 6) return;
    startOfWeek_ = value;
    UpdateCalendar();
}

// Marks belong to day numbers, not to dates: a mark on 5 shows on the 5th of whichever month is
// displayed until it is removed or MonthChange clears it. Days outside 1 to 31 read as unmarked.
bool TZelCalendar::Marked(int day) const {
    if (day < 1 || day > 31) return false;
    return marks_[static_cast<std::size_t>(day - 1)];
}

void TZelCalendar::SetMarked(int day, bool value) {
    if (day < 1 || day > 31) return;
    marks_[static_cast<std::size_t>(day - 1)] = value;
    Invalidate();
}

// ---- Changing the date --------------------------------------------------------------

void TZelCalendar::SetDate(TDateTime value) {
    if (!decodable(value)) return;
    // Whole days are compared, so going from 45000.25 to 45000.75 changes nothing and sends no
    // event.
    if (std::trunc(value) == std::trunc(date_)) return;
    BeforeChange();
    int y0, m0, d0, y1, m1, d1;
    // Both dates are taken apart before date_ is overwritten, since the old month and year are
    // needed to decide which events follow.
    rtl::DecodeDate(date_, y0, m0, d0);
    rtl::DecodeDate(value, y1, m1, d1);
    const bool monthDiffers = m1 != m0;
    const bool yearDiffers = y1 != y0;
    // The new date is stored before the computation. If UpdateCalendar throws, the date stays and
    // the events below are not sent.
    date_ = value;
    UpdateCalendar();
    Change();
    if (monthDiffers) MonthChange();
    if (yearDiffers) YearChange();
}

void TZelCalendar::setDateElement(int index, int value) {
    if (value <= 0) return;
    BeforeChange();
    int y, m, d;
    rtl::DecodeDate(date_, y, m, d);
    bool monthDue = false;
    bool yearDue = false;
    switch (index) {
    case 1:
        if (value == y) return;
        y = value;
        // Another year also shows another month, so the month event, and with it the clearing of
        // marks, is due as well.
        monthDue = yearDue = true;
        break;
    case 2:
        if (value > 12 || value == m) return;
        m = value;
        monthDue = true;
        break;
    default:
        // The limit comes from the month still stored in date_, which is right because year and
        // month stay the same in this case.
        if (value > DaysInMonth() || value == d) return;
        d = value;
        break;
    }
    // A date that does not exist (29 February of a common year) changes nothing, so
    // nothing is reported either.
    TDateTime encoded;
    // The day is not shortened to fit: SetMonth(2) on 31 January fails here and keeps the date,
    // whereas monthStep would move to the end of February.
    if (!rtl::TryEncodeDate(y, m, d, encoded)) return;
    date_ = encoded + timeOfDay(date_);
    // An explicitly chosen date ends the use of the current one. With the option cleared, setting
    // it again in SetCalendarOptions counts as a change and jumps back to now.
    options_.Exclude(TCalendarOption::coUseCurrentDate);
    UpdateCalendar();
    Change();
    if (monthDue) MonthChange();
    if (yearDue) YearChange();
}

// Moves to the neighbouring month by stepping one day over the edge of the present one, which
// takes care of the year change too. From 31 January 2023, the edge becomes 1 February, that month
// has 28 days, and the target is 28 February with the old time of day.
void TZelCalendar::monthStep(int step) {
    BeforeChange();
    TDateTime target;
    try {
        int y, m, d0;
        rtl::DecodeDate(date_, y, m, d0);
        TDateTime edge = step > 0 ? rtl::EncodeDate(y, m, CompUtils::GetDaysInMonth(y, m)) : rtl::EncodeDate(y, m, 1);
        edge += step;
        int y2, m2, d2;
        rtl::DecodeDate(edge, y2, m2, d2);
        const int days = CompUtils::GetDaysInMonth(static_cast<int16_t>(y2), static_cast<int16_t>(m2));
        target = rtl::EncodeDate(y2, m2, d0 < days ? d0 : days) + timeOfDay(date_);
    } catch (const rtl::EConvertError&) {
        // Reached when a date on the way cannot be converted, such as past the supported range;
        // the selected date is kept.
        return;
    }
    SetDate(target);
    MonthChange();
}

void TZelCalendar::NextMonth() { monthStep(1); }
void TZelCalendar::PrevMonth() { monthStep(-1); }

void TZelCalendar::NextYear() {
    const int y = Year();
    // The year after a leap year has no 29 February, and SetYear would refuse that date. Going to
    // the 28th first makes 29 February 2024 end at 28 February 2025.
    if (CompUtils::IsLeapYear(static_cast<int16_t>(y)) && Month() == 2 && Day() == 29) SetDay(28);
    SetYear(Year() + 1);
}

// Takes the same detour over the 28th as NextYear. In year 1 the call becomes SetYear(0), which
// setDateElement ignores.
void TZelCalendar::PrevYear() {
    const int y = Year();
    if (CompUtils::IsLeapYear(static_cast<int16_t>(y)) && Month() == 2 && Day() == 29) SetDay(28);
    SetYear(Year() - 1);
}

int TZelCalendar::DaysInMonth() const {
    int y, m, d;
    rtl::DecodeDate(date_, y, m, d);
    // With a result of 0, DayAt finds no day in any cell and setDateElement accepts no day.
    if (m < 1 || m > 12) return 0;
    return CompUtils::GetDaysInMonth(static_cast<int16_t>(y), static_cast<int16_t>(m));
}

// ---- Recomputation --------------------------------------------------------------------

void TZelCalendar::UpdateCalendar() {
    // While the flag is set, SelectCell admits a cell even under coReadOnly, so the program can
    // still move the selection. The local guard clears it on each way out, exceptions included.
    updating_ = true;
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clearFlag{updating_};

    // The month layout follows the date even when a computation below fails,
    // so the grid never shows the old month for the new date.
    auto layout = [this] {
        int y, m, d;
        rtl::DecodeDate(date_, y, m, d);
        TDateTime first;
        if (!rtl::TryEncodeDate(y, m, 1, first)) return;
        // k counts from the day before the week start. With Monday as start (1) and a month
        // beginning on Wednesday (DayOfWeek 4), k is 3 and the offset -1, which puts day 1 in
        // column 2.
        const int k = (rtl::DayOfWeek(first) - startOfWeek_ + 7) % 7;
        monthOffset_ = 2 - k;
        // k = 0 means day 1 belongs in the last column. An offset of 2 would begin the first row
        // with day 2 and lose day 1; -5 puts day 1 in column 6.
        if (monthOffset_ == 2) monthOffset_ = -5;
        // Inverse of the formula in DayAt. Day 15 with offset -1 has index 16, hence column 2 and
        // row 3. The offset must be set before the move, because SelectCell looks up the cell's
        // text through it.
        const int index = d - monthOffset_;
        MoveColRow(index % 7, index / 7 + 1, false, false);
    };
    try {
        CalcDayData(date_, bundesland_, options_.Contains(TCalendarOption::coCalcHolidays),
                    options_.Contains(TCalendarOption::coCalcAstroData), data_, preciseAstroData_, &moonDays_);
    } catch (...) {
        layout();
        Invalidate();
        throw;
    }
    layout();
    Invalidate();
}

std::string TZelCalendar::CellText(int col, int row) const {
    if (col < 0 || col > 6 || row < 0 || row > 6) return {};
    // The modulo wraps the names round the week: with start 1, column 6 takes name 0.
    if (row == 0) return rtl::FormatSettings().ShortDayNames[(startOfWeek_ + col) % 7];
    const int n = DayAt(col, row);
    return n == 0 ? std::string() : std::to_string(n);
}

int TZelCalendar::DayAt(int col, int row) const {
    if (col < 0 || col > 6 || row < 1 || row > 6) return 0;
    // The offset is the number that would stand in column 0 of the first week row. With offset -1,
    // column 0 of row 1 gives -1 and is blank, while column 2 of row 3 gives 2 - 1 + 14 = 15.
    // Numbers past the end of the month are blank as well.
    const int n = col + monthOffset_ + 7 * (row - 1);
    return n >= 1 && n <= DaysInMonth() ? n : 0;
}

// ---- Notifications -------------------------------------------------------------------

void TZelCalendar::BeforeChange() {
    if (OnBeforeChange) OnBeforeChange(this);
}

void TZelCalendar::Change() {
    if (OnChange) OnChange(this);
}

void TZelCalendar::MonthChange() {
    // Marks are cleared before the handler runs, so a handler can set the marks of the new month
    // without losing them.
    if (options_.Contains(TCalendarOption::coAutoDeleteMarks)) marks_.fill(false);
    if (OnMonthChange) OnMonthChange(this);
}

void TZelCalendar::YearChange() {
    if (OnYearChange) OnYearChange(this);
}

// ---- Grid overrides --------------------------------------------------------------------

bool TZelCalendar::SelectCell(int col, int row) {
    // Blank cells before and after the month cannot be selected, and the base class can still
    // refuse the rest.
    return (updating_ || !options_.Contains(TCalendarOption::coReadOnly)) && !CellText(col, row).empty() &&
           TCustomGrid::SelectCell(col, row);
}

void TZelCalendar::Click() {
    TCustomGrid::Click();
    // Read after the base class has handled the click. Header and blank cells give 0 and leave the
    // date alone.
    const int day = DayAt(Col(), Row());
    if (day == 0) return;
    SetDay(day);
}

// Handles the moves that leave the month or wrap to another week row; other moves are left to the
// grid. A handled key is set to 0 so that the base class does not act on it a second time.
void TZelCalendar::KeyDown(uint16_t& key, TShiftState shift) {
    switch (key) {
    case VK_LEFT:
        if (Day() == 1) {
            // From 1 March this goes to 1 February and then to that month's last day.
            monthStep(-1);
            SetDay(DaysInMonth());
            key = 0;
        } else if (Col() == 0 && Row() > 1) {
            SetDay(Day() - 1);
            key = 0;
        }
        break;
    case VK_RIGHT:
        if (Day() == DaysInMonth()) {
            // From 31 January the path is 1 January, then 1 February.
            SetDay(1);
            monthStep(1);
            key = 0;
        } else if (Col() == 6 && Row() < 6) {
            // Wraps to the first column of the next row. The following day exists, because the
            // last day of the month was handled above.
            SetDay(Day() + 1);
            key = 0;
        }
        break;
    case VK_UP:
        if (Row() == 1) {
            monthStep(-1);
            SetDay(DaysInMonth());
            key = 0;
        }
        break;
    case VK_DOWN:
        if (Row() == 6) {
            monthStep(1);
            SetDay(1);
            key = 0;
        }
        break;
    default:
        break;
    }
    TCustomGrid::KeyDown(key, shift);
}

void TZelCalendar::GridResized() {
    const int g = GridLineWidth();
    // Seven cells share the space left by the six lines between them. A width of 200 with lines of
    // 1 gives 194 / 7 = 27; the remaining pixels stay unused at the edge.
    SetDefaultColWidth((GridClientWidth() - 6 * g) / 7);
    SetDefaultRowHeight((GridClientHeight() - 6 * g) / 7);
}

// ---- Painting -------------------------------------------------------------------------

void TZelCalendar::drawButtonFrame(const TRect& r, bool pressed) {
    TCanvas* c = Canvas();
    c->Pen()->SetColor(clWindowFrame);
    // Rectangle also fills the inside with the current brush, so the caller must set the brush
    // colour first. The bevel goes on top of it.
    c->Rectangle(r);
    if (pressed) DrawLoweredBevel(*c, r, 1, clBtnHighlight, clBtnShadow);
    else DrawRaisedBevel(*c, r, 1, clBtnHighlight, clBtnShadow);
}

int16_t TZelCalendar::paintHoliday(int year, int month, int n, TDateTime cellDate) {
    constexpr int16_t unknown = INT16_MIN;
    if (n < 1 || n > 31) return 0;
    // Packs year, month and state into one number without overlap, as the month stays below 16 and
    // the state below 32. May 2024 with state 1 gives (2024 * 16 + 5) * 32 + 1 = 1036449. A
    // different key discards the codes of the previous month or state.
    const long key = (static_cast<long>(year) * 16 + month) * 32 + static_cast<long>(bundesland_);
    if (key != holidayCacheKey_) {
        holidayCache_.fill(unknown);
        holidayCacheKey_ = key;
    }
    int16_t& code = holidayCache_[static_cast<std::size_t>(n)];
    // The marker for "not computed" lies outside the codes GetHoliday returns, so a stored 0 is a
    // real answer and is not computed again at the next repaint.
    if (code == unknown) {
        try {
            code = GetHoliday(cellDate, bundesland_);
        } catch (const AstroCalc::E_OutOfAlgorithRange&) {
            // Years beyond the season rules: the day is drawn without emphasis
            // (UpdateCalendar reports the error to the caller).
            code = 0;
        }
    }
    return code;
}

// Every cell of one paint compares with the same today.
void TZelCalendar::Paint() {
    // A whole day number, which is why DrawCell can compare it for exact equality with an encoded
    // date.
    paintToday_ = rtl::Date();
    TCustomGrid::Paint();
}

void TZelCalendar::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    TCanvas* c = Canvas();
    TRect r = rect;
    const std::string s = CellText(col, row);
    c->Font()->SetStyle({});

    // The plain style keeps the colours the grid has set and adds just the text.
    if (drawStyle_ != TCalendarDrawStyle::cdsMonoGrid) {
        const int n = DayAt(col, row);
        int year, month, day;
        rtl::DecodeDate(date_, year, month, day);
        TDateTime cellDate = 0.0;
        if (n >= 1 && !rtl::TryEncodeDate(year, month, n, cellDate)) cellDate = 0.0;
        const TFontStyles bold{TFontStyle::fsBold};
        c->Brush()->SetColor(backgroundColors_->Standard());
        c->Font()->SetColor(textColors_->Standard());
        c->Font()->SetStyle({});

        const bool isToday = cellDate != 0.0 && cellDate == paintToday_;
        const bool isCurrent = row >= 1 && col == Col() && row == Row();
        // Tells whether the day colours below may replace the ones chosen here. It stays false for
        // headers, buttons and a filled selection, which keep their colours and can still turn
        // bold.
        bool coloured = false;
        if (row == 0 || drawStyle_ == TCalendarDrawStyle::cdsButtons) {
            c->Font()->SetColor(textColors_->Headers());
            c->Brush()->SetColor(backgroundColors_->Headers());
            if (row == 0 || isToday) c->Font()->SetStyle(bold);
            c->FillRect(r);
            drawButtonFrame(r, isCurrent);
            if (isCurrent) {
                c->Pen()->SetColor(backgroundColors_->Selected());
                // The selection frame goes inside the button frame, and the text is then centred
                // in the reduced rectangle.
                rtl::InflateRect(r, -1, -1);
                c->Rectangle(r);
            }
        } else {
            coloured = true;
            if (isCurrent) {
                // A framed selection leaves coloured true, so the day keeps its own colours inside
                // the frame. The second shrinking of r keeps the later FillRect from painting over
                // that frame.
                if (options_.Contains(TCalendarOption::coFrameSelection)) {
                    rtl::InflateRect(r, -1, -1);
                    c->Font()->SetColor(textColors_->Standard());
                    c->Brush()->SetColor(backgroundColors_->Standard());
                    c->Pen()->SetWidth(2);
                    c->Pen()->SetColor(backgroundColors_->Selected());
                    c->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
                    rtl::InflateRect(r, -1, -1);
                } else {
                    c->Font()->SetColor(textColors_->Selected());
                    c->Brush()->SetColor(backgroundColors_->Selected());
                    coloured = false;
                }
            }
        }
        // The steps from here to the marks overwrite one another, so their order is the priority:
        // Sunday, today, holiday, mark. A marked holiday shows the mark colours but stays bold.
        if (coloured && cellDate != 0.0 && rtl::DayOfWeek(cellDate) == 1) {
            c->Font()->SetColor(textColors_->Weekend());
            c->Brush()->SetColor(backgroundColors_->Weekend());
        }
        if (isToday) {
            c->Font()->SetStyle(bold);
            if (coloured) {
                c->Font()->SetColor(textColors_->Today());
                c->Brush()->SetColor(backgroundColors_->Today());
            }
        }
        // The option and date tests come first so that no holiday is computed needlessly. Only
        // codes above 0 count; the negative ones are named days without a day off.
        const bool holiday = options_.Contains(TCalendarOption::coCalcHolidays) && cellDate != 0.0 &&
                             paintHoliday(year, month, n, cellDate) > 0;
        if (holiday) {
            c->Font()->SetStyle(bold);
            if (coloured) {
                c->Font()->SetColor(textColors_->Holiday());
                c->Brush()->SetColor(backgroundColors_->Holiday());
            }
        }
        if (coloured && options_.Contains(TCalendarOption::coShowMarks) && n > 0 && Marked(n)) {
            c->Font()->SetColor(textColors_->Marked());
            c->Brush()->SetColor(backgroundColors_->Marked());
        }
        // Headers and buttons were filled before their frames were drawn, and a second fill would
        // erase them.
        if (drawStyle_ != TCalendarDrawStyle::cdsButtons && row >= 1) c->FillRect(r);
    }

    // A clear brush lets the text appear without a box of background colour behind it.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    // An empty text draws nothing (cells are drawn only while painting).
    if (!s.empty()) c->DrawText(s, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    (void)state;
}

}  // namespace ZelCal

#pragma once
// TZelCalendar: a month calendar on a 7 x 7 grid (a header row with the short
// weekday names and six week rows). It keeps one selected date, colours
// Sundays, today, holidays and marked days, and computes for the selected day
// its day and week of year, holiday, zodiac sign and sun and moon data.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include "rtl/Classes.h"
#include "rtl/Types.h"
#include "vcl/Grids.h"
#include "ZelCal/ZelCalCore.h"

namespace ZelCal {

using gfx::TColor;
using rtl::TNotifyEvent;

// Seven colours of the calendar; plain values, changing one does not repaint.
class TCalendarColors : public rtl::TPersistent {
public:
    TColor Headers() const { return headers_; }
    void SetHeaders(TColor c) { headers_ = c; }
    TColor Holiday() const { return holiday_; }
    void SetHoliday(TColor c) { holiday_ = c; }
    TColor Marked() const { return marked_; }
    void SetMarked(TColor c) { marked_ = c; }
    TColor Selected() const { return selected_; }
    void SetSelected(TColor c) { selected_ = c; }
    TColor Standard() const { return standard_; }
    void SetStandard(TColor c) { standard_ = c; }
    TColor Today() const { return today_; }
    void SetToday(TColor c) { today_ = c; }
    TColor Weekend() const { return weekend_; }
    void SetWeekend(TColor c) { weekend_ = c; }
    // Copies the seven colours of another TCalendarColors.
    void Assign(rtl::TPersistent* source) override;
    // The same seven colours.
    bool SameColors(const TCalendarColors& other) const;

private:
    TColor headers_ = gfx::clBlack;
    TColor holiday_ = gfx::clBlack;
    TColor marked_ = gfx::clBlack;
    TColor selected_ = gfx::clBlack;
    TColor standard_ = gfx::clBlack;
    TColor today_ = gfx::clBlack;
    TColor weekend_ = gfx::clBlack;
};

enum class TCalendarDrawStyle { cdsColorGrid, cdsMonoGrid, cdsButtons };

enum class TCalendarOption {
    coAutoDeleteMarks, coCalcAstroData, coCalcHolidays, coGridLines, coReadOnly, coFrameSelection,
    coShowMarks, coUseCurrentDate
};
using TCalendarOptions = rtl::TSet<TCalendarOption>;

// 0 = Sunday, 1 = Monday, ... 6 = Saturday.
using TDayOfWeek = int;

class TZelCalendar : public vcl::TCustomGrid {
public:
    explicit TZelCalendar(rtl::TComponent* owner);
    ~TZelCalendar() override;

    // ---- Published properties -------------------------------------------------
    TCalendarColors* BackgroundColors() { return backgroundColors_.get(); }
    void SetBackgroundColors(TCalendarColors* value);  // copies the colours, repaints
    TBundesland Bundesland() const { return bundesland_; }
    void SetBundesland(TBundesland value);
    TCalendarOptions CalendarOptions() const { return options_; }
    void SetCalendarOptions(TCalendarOptions value);
    int Day() const;
    void SetDay(int value);
    TCalendarDrawStyle DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(TCalendarDrawStyle value);
    int Month() const;
    void SetMonth(int value);
    TDayOfWeek StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(TDayOfWeek value);  // values outside 0..6 are ignored
    // Sun and moon times from the precise routines (AstroCalc::PreciseRiseTransitSet)
    // instead of the classic ones; off by default. When different: before-change
    // notification, store, UpdateCalendar, change notification.
    bool PreciseAstroData() const { return preciseAstroData_; }
    void SetPreciseAstroData(bool value);
    TCalendarColors* TextColors() { return textColors_.get(); }
    void SetTextColors(TCalendarColors* value);
    int Year() const;
    void SetYear(int value);

    TNotifyEvent OnBeforeChange;
    TNotifyEvent OnChange;
    TNotifyEvent OnMonthChange;
    TNotifyEvent OnYearChange;

    // ---- Public state ---------------------------------------------------------
    rtl::TDateTime Date() const { return date_; }
    // Dates that cannot be decoded (before the year 1, after 9999, not a number) are ignored.
    void SetDate(rtl::TDateTime value);
    int16_t HolidayCode() const { return data_.HolidayCode; }
    const std::string& HolidayName() const { return data_.HolidayName; }
    int16_t DayOfYear() const { return data_.DayOfYear; }
    int16_t WeekOfYear() const { return data_.WeekOfYear; }
    const std::string& ZodiacSign() const { return data_.ZodiacSign; }
    rtl::Extended MoonDistance() const { return data_.MoonDistance; }
    uint8_t MoonPhase() const { return data_.MoonPhase; }
    rtl::TDateTime MoonRise() const { return data_.MoonRise; }
    rtl::TDateTime MoonSet() const { return data_.MoonSet; }
    rtl::TDateTime MoonTransit() const { return data_.MoonTransit; }
    rtl::Extended SunDistance() const { return data_.SunDistance; }
    rtl::TDateTime SunRise() const { return data_.SunRise; }
    rtl::TDateTime SunSet() const { return data_.SunSet; }
    rtl::TDateTime SunTransit() const { return data_.SunTransit; }
    // Mark of a day number 1..31 of the shown month (false / ignored outside).
    bool Marked(int day) const;
    void SetMarked(int day, bool value);  // repaints

    // ---- Methods ----------------------------------------------------------------
    void NextMonth();
    void PrevMonth();
    void NextYear();
    void PrevYear();
    virtual int DaysInMonth() const;
    virtual void UpdateCalendar();
    // Text of a cell: weekday name in row 0, day number or "" in rows 1..6.
    std::string CellText(int col, int row) const;
    // The day of the shown month in cell (col, row), or 0 for a header cell, a
    // cell before the first or after the last day, and a cell outside the grid.
    int DayAt(int col, int row) const;
    // The month offset of the shown month (day d sits at column (d - O) mod 7,
    // row (d - O) div 7 + 1).
    int MonthOffset() const { return monthOffset_; }
    bool Updating() const { return updating_; }

protected:
    virtual void BeforeChange();
    virtual void Change();
    virtual void MonthChange();
    virtual void YearChange();

    void Paint() override;
    void DrawCell(int col, int row, const rtl::TRect& rect, vcl::TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    void Click() override;
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    void GridResized() override;

private:
    void setDateElement(int index, int value);
    void monthStep(int step);
    void drawButtonFrame(const rtl::TRect& r, bool pressed);
    // Holiday code of day n of the shown month, kept per month and state for painting.
    int16_t paintHoliday(int year, int month, int n, rtl::TDateTime cellDate);

    std::unique_ptr<TCalendarColors> backgroundColors_;
    std::unique_ptr<TCalendarColors> textColors_;
    TBundesland bundesland_ = TBundesland::Nordrhein_Westfalen;
    TCalendarOptions options_;
    TCalendarDrawStyle drawStyle_ = TCalendarDrawStyle::cdsColorGrid;
    TDayOfWeek startOfWeek_ = 0;
    rtl::TDateTime date_ = 0;
    TDayData data_;
    TMoonDayMemo moonDays_;  // the days the last day changes computed
    std::array<bool, 31> marks_{};
    int monthOffset_ = 0;
    bool updating_ = false;
    bool preciseAstroData_ = false;
    long holidayCacheKey_ = -1;
    std::array<int16_t, 32> holidayCache_{};
    rtl::TDateTime paintToday_ = 0;  // today, read once per paint
};

}  // namespace ZelCal

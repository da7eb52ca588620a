// TZelCalendar: month layout, notification counts and order, the month and
// year steps, options, marks, selection and clicks, keyboard rules across
// month and year ends, resize, and the colours and emphasis of every draw
// style read from a rendered grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZelCal/AstroCalc.h"
#include "ZelCal/ZelCalendar.h"
#include "common/CompUtils.h"
#include "rtl/SysUtils.h"
#include "support/Pictures.h"
#include "vcl/Forms.h"

using namespace ZelCal;
using rtl::EncodeDate;
using rtl::TDateTime;
using rtl::TRect;
using vcl::TGridOption;

namespace {

// Opens the protected handlers, as the framework would call them.
class TestCalendar : public TZelCalendar {
public:
    using TZelCalendar::TZelCalendar;
    using TZelCalendar::Click;
    using TZelCalendar::KeyDown;
    using TZelCalendar::MouseDown;
};

// Geometry of the 191 x 114 calendar, by hand: a 2 pixel sunken border leaves
// 187 x 110 pixels; columns (187 - 6) div 7 = 25 wide, rows (110 - 6) div 7 = 14
// high, with one pixel grid line after each.
constexpr int kBorder = 2;
constexpr int kColW = 25;
constexpr int kRowH = 14;
TRect Cell(int col, int row) {
    const int l = kBorder + col * (kColW + 1);
    const int t = kBorder + row * (kRowH + 1);
    return rtl::Rect(l, t, l + kColW, t + kRowH);
}
// Column and row of day d in December 2001 with Sunday first: 1 December 2001
// is a Saturday, so the month offset is -5 and day d sits at index d + 5.
int DecCol(int d) { return (d + 5) % 7; }
int DecRow(int d) { return (d + 5) / 7 + 1; }

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

vcl::TColor Px(const gfx::Image& img, int x, int y) { return gfx::FromPixel(img.Pixel(x, y)); }
vcl::TColor Rgb(vcl::TColor c) { return gfx::ColorToRGB(c); }

using qw_test_support::ColoursIn;
using qw_test_support::CountIn;

TRect Inset(TRect r, int d) {
    rtl::InflateRect(r, -d, -d);
    return r;
}

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::ResetFormatSettings();
        gfx::ResetSysColors();
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        cal = new TestCalendar(form.get());
        cal->SetParent(form.get());
        cal->SetBounds(10, 10, 191, 114);
        cal->Font()->SetColor(vcl::clBlack);
        cal->OnBeforeChange = [this](rtl::TObject*) { log += 'B'; };
        cal->OnChange = [this](rtl::TObject*) { log += 'C'; };
        cal->OnMonthChange = [this](rtl::TObject*) { log += 'M'; };
        cal->OnYearChange = [this](rtl::TObject*) { log += 'Y'; };
    }
    void TearDown() override { form.reset(); }

    // Selects a date without leaving notifications in the log.
    void Select(TDateTime d) {
        cal->SetDate(d);
        log.clear();
    }
    TDateTime Selected() const { return std::trunc(cal->Date()); }
    gfx::Image Render() { return cal->Snapshot(); }

    std::unique_ptr<vcl::TForm> form;
    TestCalendar* cal = nullptr;
    std::string log;
};

// ---- Defaults and layout ---------------------------------------------------------

TEST_F(CalendarTest, ConstructorDefaults) {
    auto c = std::make_unique<TZelCalendar>(nullptr);
    EXPECT_EQ(c->Width(), 191);
    EXPECT_EQ(c->Height(), 114);
    EXPECT_EQ(c->ColCount(), 7);
    EXPECT_EQ(c->RowCount(), 7);
    EXPECT_EQ(c->FixedCols(), 0);
    EXPECT_EQ(c->FixedRows(), 1);
    EXPECT_EQ(c->Options().Bits(), 1u | 2u | 4u | 8u | 32u);
    EXPECT_EQ(c->ScrollBars(), vcl::TScrollStyle::ssNone);
    EXPECT_EQ(c->Bundesland(), TBundesland::Nordrhein_Westfalen);
    EXPECT_EQ(c->DrawStyle(), TCalendarDrawStyle::cdsColorGrid);
    EXPECT_EQ(c->StartOfWeek(), 0);
    EXPECT_EQ(c->CalendarOptions().Bits(), 0xFFu & ~(1u << 4));  // all but coReadOnly
    EXPECT_EQ(std::trunc(c->Date()), rtl::Date());
    EXPECT_FALSE(c->Updating());
    const TCalendarColors* bg = c->BackgroundColors();
    EXPECT_EQ(bg->Headers(), vcl::clBtnFace);
    EXPECT_EQ(bg->Holiday(), vcl::clWindow);
    EXPECT_EQ(bg->Marked(), vcl::clAqua);
    EXPECT_EQ(bg->Selected(), vcl::clHighlight);
    EXPECT_EQ(bg->Standard(), vcl::clWindow);
    EXPECT_EQ(bg->Today(), vcl::clWindow);
    EXPECT_EQ(bg->Weekend(), vcl::clWindow);
    const TCalendarColors* tx = c->TextColors();
    EXPECT_EQ(tx->Headers(), vcl::clBtnText);
    EXPECT_EQ(tx->Holiday(), vcl::clRed);
    EXPECT_EQ(tx->Marked(), vcl::clWindowText);
    EXPECT_EQ(tx->Selected(), vcl::clHighlightText);
    EXPECT_EQ(tx->Standard(), vcl::clWindowText);
    EXPECT_EQ(tx->Today(), vcl::clBlue);
    EXPECT_EQ(tx->Weekend(), vcl::clMaroon);
    // The state of today is computed at once.
    EXPECT_EQ(c->DayOfYear(), CompUtils::GetDayOfYear(rtl::Date()));
    EXPECT_FALSE(c->ZodiacSign().empty());
    EXPECT_GT(c->SunDistance(), 1.4e8L);
}

struct LayoutCase {
    int year, month, startOfWeek;
    int firstCol, firstRow, lastCol, lastRow;
    const char* header0;
};

TEST_F(CalendarTest, MonthLayout) {
    const LayoutCase cases[] = {
        // 1 April 2001 is a Sunday.
        {2001, 4, 1, 6, 1, 0, 6, "Mo"},  // offset -5: day 1 at the end of row 1; 30 -> index 35
        {2001, 4, 0, 0, 1, 1, 5, "So"},  // offset 1: day 1 in column 0; 30 -> index 29
        // 1 December 2001 is a Saturday: all six rows are used.
        {2001, 12, 0, 6, 1, 1, 6, "So"},
        // 1 February 2001 is a Thursday; with Wednesday first, k = 1, offset 1.
        {2001, 2, 3, 1, 1, 0, 5, "Mi"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + " start " +
                     std::to_string(c.startOfWeek));
        cal->SetStartOfWeek(c.startOfWeek);
        Select(D(c.year, c.month, 1));
        EXPECT_EQ(cal->Col(), c.firstCol);
        EXPECT_EQ(cal->Row(), c.firstRow);
        EXPECT_EQ(cal->CellText(c.firstCol, c.firstRow), "1");
        Select(D(c.year, c.month, cal->DaysInMonth()));
        EXPECT_EQ(cal->Col(), c.lastCol);
        EXPECT_EQ(cal->Row(), c.lastRow);
        EXPECT_EQ(cal->CellText(c.lastCol, c.lastRow), std::to_string(cal->DaysInMonth()));
        EXPECT_EQ(cal->CellText(0, 0), c.header0);
    }
    // April 2001, Monday first: the row before day 1 is empty, nothing after 30.
    cal->SetStartOfWeek(1);
    Select(D(2001, 4, 15));
    EXPECT_EQ(cal->MonthOffset(), -5);
    EXPECT_EQ(cal->CellText(5, 1), "");
    EXPECT_EQ(cal->CellText(1, 6), "");
    const char* headers[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(cal->CellText(k, 0), headers[k]);
}

// ---- Notifications --------------------------------------------------------------

struct NotifyCase {
    const char* what;
    TDateTime start;
    std::function<void(TZelCalendar&)> act;
    const char* log;  // B before-change, C change, M month change, Y year change
    TDateTime result;
};

TEST_F(CalendarTest, NotificationsInOrder) {
    const NotifyCase cases[] = {
        {"NextMonth 31.1.1996", D(1996, 1, 31), [](TZelCalendar& c) { c.NextMonth(); }, "BBCMM", D(1996, 2, 29)},
        {"NextMonth 31.3.1996", D(1996, 3, 31), [](TZelCalendar& c) { c.NextMonth(); }, "BBCMM", D(1996, 4, 30)},
        {"PrevMonth 31.3.1996", D(1996, 3, 31), [](TZelCalendar& c) { c.PrevMonth(); }, "BBCMM", D(1996, 2, 29)},
        {"NextMonth over the year", D(2001, 12, 24), [](TZelCalendar& c) { c.NextMonth(); }, "BBCMYM",
         D(2002, 1, 24)},
        {"PrevMonth over the year", D(2002, 1, 31), [](TZelCalendar& c) { c.PrevMonth(); }, "BBCMYM",
         D(2001, 12, 31)},
        {"NextYear 29.2.1996", D(1996, 2, 29), [](TZelCalendar& c) { c.NextYear(); }, "BCBCMY", D(1997, 2, 28)},
        {"PrevYear 29.2.1996", D(1996, 2, 29), [](TZelCalendar& c) { c.PrevYear(); }, "BCBCMY", D(1995, 2, 28)},
        {"NextYear 28.2.1997", D(1997, 2, 28), [](TZelCalendar& c) { c.NextYear(); }, "BCMY", D(1998, 2, 28)},
        {"Day within the month", D(2001, 12, 24), [](TZelCalendar& c) { c.SetDay(3); }, "BC", D(2001, 12, 3)},
        {"Day 0", D(2001, 12, 24), [](TZelCalendar& c) { c.SetDay(0); }, "", D(2001, 12, 24)},
        {"Day -3", D(2001, 12, 24), [](TZelCalendar& c) { c.SetDay(-3); }, "", D(2001, 12, 24)},
        {"Day beyond the month", D(2001, 11, 24), [](TZelCalendar& c) { c.SetDay(31); }, "B", D(2001, 11, 24)},
        {"Day unchanged", D(2001, 12, 24), [](TZelCalendar& c) { c.SetDay(24); }, "B", D(2001, 12, 24)},
        {"Month 13", D(2001, 12, 24), [](TZelCalendar& c) { c.SetMonth(13); }, "B", D(2001, 12, 24)},
        {"Month unchanged", D(2001, 12, 24), [](TZelCalendar& c) { c.SetMonth(12); }, "B", D(2001, 12, 24)},
        {"Month 3", D(2001, 12, 24), [](TZelCalendar& c) { c.SetMonth(3); }, "BCM", D(2001, 3, 24)},
        // A date that cannot be encoded changes nothing: only the before-change comes.
        {"Month 2 on the 31st", D(2001, 1, 31), [](TZelCalendar& c) { c.SetMonth(2); }, "B", D(2001, 1, 31)},
        {"Year 2023 on 29.2.2024", D(2024, 2, 29), [](TZelCalendar& c) { c.SetYear(2023); }, "B", D(2024, 2, 29)},
        {"Year unchanged", D(2001, 12, 24), [](TZelCalendar& c) { c.SetYear(2001); }, "B", D(2001, 12, 24)},
        {"Year 1999", D(2001, 12, 24), [](TZelCalendar& c) { c.SetYear(1999); }, "BCMY", D(1999, 12, 24)},
        {"Year 0", D(2001, 12, 24), [](TZelCalendar& c) { c.SetYear(0); }, "", D(2001, 12, 24)},
        {"Date same day", D(2001, 12, 24), [](TZelCalendar& c) { c.SetDate(D(2001, 12, 24) + 0.75); }, "",
         D(2001, 12, 24)},
        {"Date other day", D(2001, 12, 24), [](TZelCalendar& c) { c.SetDate(D(2001, 12, 2)); }, "BC",
         D(2001, 12, 2)},
        {"Date other month", D(2001, 12, 24), [](TZelCalendar& c) { c.SetDate(D(2001, 3, 2)); }, "BCM",
         D(2001, 3, 2)},
        // The month number is the same: only the year counts as changed.
        {"Date same month next year", D(2001, 12, 24), [](TZelCalendar& c) { c.SetDate(D(2002, 12, 2)); }, "BCY",
         D(2002, 12, 2)},
        {"Bundesland", D(2001, 12, 24), [](TZelCalendar& c) { c.SetBundesland(TBundesland::Bayern); }, "BC",
         D(2001, 12, 24)},
        {"Bundesland unchanged", D(2001, 12, 24),
         [](TZelCalendar& c) { c.SetBundesland(TBundesland::Nordrhein_Westfalen); }, "", D(2001, 12, 24)},
        {"StartOfWeek", D(2001, 12, 24), [](TZelCalendar& c) { c.SetStartOfWeek(1); }, "", D(2001, 12, 24)},
        {"Options", D(2001, 12, 24),
         [](TZelCalendar& c) { c.SetCalendarOptions(c.CalendarOptions() - TCalendarOption::coCalcHolidays); },
         "", D(2001, 12, 24)},
    };
    for (const NotifyCase& c : cases) {
        SCOPED_TRACE(c.what);
        cal->SetBundesland(TBundesland::Nordrhein_Westfalen);
        cal->SetStartOfWeek(0);
        cal->SetCalendarOptions(cal->CalendarOptions() + TCalendarOption::coCalcHolidays);
        Select(c.start);
        c.act(*cal);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(Selected(), c.result);
    }
}

TEST_F(CalendarTest, ElementSettersKeepTimeOfDayAndDropUseCurrentDate) {
    cal->SetDate(D(2001, 12, 24) + 0.25);
    EXPECT_TRUE(cal->CalendarOptions().Contains(TCalendarOption::coUseCurrentDate));
    cal->SetDate(D(2001, 12, 20) + 0.25);
    EXPECT_TRUE(cal->CalendarOptions().Contains(TCalendarOption::coUseCurrentDate));  // Date keeps it
    cal->SetDay(3);
    EXPECT_FALSE(cal->CalendarOptions().Contains(TCalendarOption::coUseCurrentDate));
    EXPECT_DOUBLE_EQ(cal->Date(), D(2001, 12, 3) + 0.25);
    for (auto set : {+[](TZelCalendar& c) { c.SetMonth(5); }, +[](TZelCalendar& c) { c.SetYear(1990); }}) {
        cal->SetCalendarOptions(cal->CalendarOptions() + TCalendarOption::coUseCurrentDate);
        Select(D(2001, 12, 24) + 0.25);
        set(*cal);
        EXPECT_FALSE(cal->CalendarOptions().Contains(TCalendarOption::coUseCurrentDate));
        EXPECT_DOUBLE_EQ(cal->Date() - std::trunc(cal->Date()), 0.25);
    }
    // A date that cannot be encoded leaves the options as they were.
    cal->SetCalendarOptions(cal->CalendarOptions() + TCalendarOption::coUseCurrentDate);
    Select(D(2024, 2, 29) + 0.25);
    cal->SetYear(2023);
    EXPECT_TRUE(cal->CalendarOptions().Contains(TCalendarOption::coUseCurrentDate));
    EXPECT_DOUBLE_EQ(cal->Date(), D(2024, 2, 29) + 0.25);
}

TEST_F(CalendarTest, OptionsSetter) {
    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coUseCurrentDate);
    Select(D(2001, 12, 24));
    // Adding coUseCurrentDate jumps to now without notifications.
    cal->SetCalendarOptions(cal->CalendarOptions() + TCalendarOption::coUseCurrentDate);
    EXPECT_EQ(log, "");
    EXPECT_EQ(Selected(), rtl::Date());
    EXPECT_EQ(cal->DayOfYear(), CompUtils::GetDayOfYear(rtl::Date()));

    // coGridLines switches the two plain line options; the fixed ones stay.
    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coGridLines);
    EXPECT_EQ(cal->Options(), (vcl::TGridOptions{TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine,
                                                 TGridOption::goDrawFocusSelected}));
    cal->SetCalendarOptions(cal->CalendarOptions() + TCalendarOption::coGridLines);
    EXPECT_EQ(cal->Options().Bits(), 1u | 2u | 4u | 8u | 32u);

    // Holidays: recomputed while the option is on, the name emptied without it.
    Select(D(2001, 12, 25));
    EXPECT_EQ(cal->HolidayCode(), 7);
    EXPECT_EQ(cal->HolidayName(), "1. Weihnachtstag");
    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coCalcHolidays);
    EXPECT_EQ(cal->HolidayName(), "");
}

TEST_F(CalendarTest, AstronomyKeepsItsValuesWhileOff) {
    Select(D(2001, 12, 24) + 0.5);
    const rtl::Extended moon = cal->MoonDistance();
    const TDateTime rise = cal->SunRise();
    EXPECT_EQ(std::trunc(rise), D(2001, 12, 24));
    // Sunrise in Nordrhein-Westfalen late in December: about 8:30 local time.
    EXPECT_NEAR(rise - D(2001, 12, 24), 8.5 / 24, 0.5 / 24);
    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coCalcAstroData);
    Select(D(2001, 6, 21) + 0.5);
    EXPECT_EQ(cal->MoonDistance(), moon);
    EXPECT_EQ(cal->SunRise(), rise);
    EXPECT_EQ(cal->DayOfYear(), 172);  // the rest follows
    cal->SetCalendarOptions(cal->CalendarOptions() + TCalendarOption::coCalcAstroData);
    EXPECT_EQ(std::trunc(cal->SunRise()), D(2001, 6, 21));
}

TEST_F(CalendarTest, MarksBelongToDayNumbers) {
    Select(D(2001, 12, 24));
    cal->SetMarked(10, true);
    cal->SetMarked(0, true);   // ignored
    cal->SetMarked(32, true);  // ignored
    EXPECT_TRUE(cal->Marked(10));
    EXPECT_FALSE(cal->Marked(0));
    EXPECT_FALSE(cal->Marked(32));
    cal->SetDay(3);  // no month change: the mark stays
    EXPECT_TRUE(cal->Marked(10));
    cal->NextMonth();  // coAutoDeleteMarks clears them
    EXPECT_FALSE(cal->Marked(10));

    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coAutoDeleteMarks);
    cal->SetMarked(10, true);
    cal->NextMonth();
    EXPECT_TRUE(cal->Marked(10));
}

TEST_F(CalendarTest, UndecodableDatesAreIgnored) {
    Select(D(2001, 12, 24));
    for (TDateTime bad : {0.0, -5.0, std::nan(""), 1e12, D(9999, 12, 31) + 1.0}) {
        cal->SetDate(bad);
        EXPECT_EQ(log, "");
        EXPECT_EQ(Selected(), D(2001, 12, 24));
    }
    // The last month: the step to the following month ends silently (no
    // holidays: the season rules end with the year 3000).
    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coCalcHolidays);
    Select(D(9999, 12, 5));
    cal->NextMonth();
    EXPECT_EQ(log, "B");
    EXPECT_EQ(Selected(), D(9999, 12, 5));
}

TEST_F(CalendarTest, SeasonRangeErrorReachesTheCallerAndClearsTheFlag) {
    Select(D(2001, 12, 24));
    EXPECT_THROW(cal->SetDate(D(3001, 3, 1)), AstroCalc::E_OutOfAlgorithRange);
    EXPECT_FALSE(cal->Updating());
    EXPECT_EQ(log, "B");  // no change notification after the failure
    // The grid follows the new date all the same: 1 March 3001 is a Sunday (column 0).
    EXPECT_EQ(cal->Col(), rtl::DayOfWeek(D(3001, 3, 1)) - 1);
    EXPECT_EQ(cal->Row(), 1);
    // Painting that month does not raise.
    EXPECT_NO_THROW(Render());
}

// ---- Selection, click, keyboard -----------------------------------------------------

TEST_F(CalendarTest, ClickSelectsDaysButNotEmptyCells) {
    Select(D(2001, 12, 24));
    int clicks = 0;
    cal->OnClick = [&](rtl::TObject*) { ++clicks; };
    auto press = [&](int col, int row) {
        const TRect r = Cell(col, row);
        cal->MouseDown(vcl::TMouseButton::mbLeft, {}, r.Left + 12, r.Top + 7);
    };
    press(DecCol(12), DecRow(12));
    EXPECT_EQ(Selected(), D(2001, 12, 12));
    EXPECT_EQ(clicks, 1);
    press(0, 1);  // empty cell before the 1st
    EXPECT_EQ(Selected(), D(2001, 12, 12));
    EXPECT_EQ(cal->Col(), DecCol(12));
    press(3, 0);  // header
    EXPECT_EQ(Selected(), D(2001, 12, 12));

    cal->SetCalendarOptions(cal->CalendarOptions() + TCalendarOption::coReadOnly);
    press(DecCol(20), DecRow(20));
    EXPECT_EQ(Selected(), D(2001, 12, 12));
    EXPECT_EQ(cal->Col(), DecCol(12));
    EXPECT_EQ(cal->Row(), DecRow(12));
    // The calendar itself still moves its current cell in read-only mode.
    cal->SetDate(D(2001, 12, 20));
    EXPECT_EQ(cal->Col(), DecCol(20));
    EXPECT_EQ(cal->Row(), DecRow(20));
}

struct KeyCase {
    const char* what;
    TDateTime start;
    uint16_t key;
    TDateTime result;
};

TEST_F(CalendarTest, KeyboardAcrossMonthAndYearEnds) {
    using namespace vcl;
    // Sunday first. 1 Dec 2001 Saturday (col 6, row 1); 1 Feb 2001 Thursday (col 4, row 1).
    const KeyCase cases[] = {
        {"Left on day 1", D(2001, 3, 1), VK_LEFT, D(2001, 2, 28)},
        {"Left on 1 January", D(2002, 1, 1), VK_LEFT, D(2001, 12, 31)},
        {"Right on the last day", D(2001, 2, 28), VK_RIGHT, D(2001, 3, 1)},
        {"Right on 31 December", D(2001, 12, 31), VK_RIGHT, D(2002, 1, 1)},
        {"Left in column 0", D(2001, 12, 2), VK_LEFT, D(2001, 12, 1)},
        {"Right in column 6", D(2001, 12, 1), VK_RIGHT, D(2001, 12, 2)},
        {"Right inside a row", D(2001, 12, 3), VK_RIGHT, D(2001, 12, 4)},
        {"Left inside a row", D(2001, 12, 4), VK_LEFT, D(2001, 12, 3)},
        {"Down inside the month", D(2001, 12, 3), VK_DOWN, D(2001, 12, 10)},
        {"Up inside the month", D(2001, 12, 10), VK_UP, D(2001, 12, 3)},
        {"Up in row 1", D(2001, 2, 3), VK_UP, D(2001, 1, 31)},
        {"Up in row 1 over the year", D(2001, 1, 6), VK_UP, D(2000, 12, 31)},
        {"Down in row 6", D(2001, 12, 30), VK_DOWN, D(2002, 1, 1)},
        {"Up to an empty cell", D(2001, 12, 3), VK_UP, D(2001, 12, 3)},     // row 1, column 1 is empty
        {"Down to an empty cell", D(2001, 12, 27), VK_DOWN, D(2001, 12, 27)}, // row 6, column 4 is empty
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.start);
        uint16_t key = c.key;
        cal->KeyDown(key, {});
        EXPECT_EQ(Selected(), c.result);
    }
    // The month rules apply in read-only mode too; moving inside the month does not.
    cal->SetCalendarOptions(cal->CalendarOptions() + TCalendarOption::coReadOnly);
    Select(D(2001, 3, 1));
    uint16_t key = VK_LEFT;
    cal->KeyDown(key, {});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Selected(), D(2001, 2, 28));
    Select(D(2001, 12, 3));
    key = VK_RIGHT;
    cal->KeyDown(key, {});
    EXPECT_EQ(Selected(), D(2001, 12, 3));
}

TEST_F(CalendarTest, ResizeSharesTheClientArea) {
    EXPECT_EQ(cal->DefaultColWidth(), kColW);
    EXPECT_EQ(cal->DefaultRowHeight(), kRowH);
    cal->SetBounds(10, 10, 300, 200);  // client 296 x 196
    EXPECT_EQ(cal->DefaultColWidth(), (296 - 6) / 7);
    EXPECT_EQ(cal->DefaultRowHeight(), (196 - 6) / 7);
    EXPECT_EQ(cal->ColWidths(6), 41);
    EXPECT_EQ(cal->RowHeights(6), 27);
    const TRect r = cal->CellRect(3, 2);
    EXPECT_EQ(r, rtl::Bounds(2 + 3 * 42, 2 + 2 * 28, 41, 27));
}

// ---- Painting -------------------------------------------------------------------------

class CalendarPaintTest : public CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        // December 2001, Nordrhein-Westfalen, the 24th selected: far from today.
        cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coUseCurrentDate);
        Select(D(2001, 12, 24));
        // A text colour of its own for marked days, to tell them apart.
        cal->TextColors()->SetMarked(vcl::clGreen);
    }
    TRect DayCell(int d) const { return Cell(DecCol(d), DecRow(d)); }
};

TEST_F(CalendarPaintTest, ColorGridColoursAndPrecedence) {
    cal->SetMarked(10, true);  // a Monday
    cal->SetMarked(25, true);  // 1. Weihnachtstag, marked: marked wins
    const gfx::Image img = Render();
    using S = std::set<vcl::TColor>;
    const vcl::TColor white = Rgb(vcl::clWindow), black = Rgb(vcl::clBlack);
    // Plain Wednesday 12th: black on white.
    EXPECT_EQ(ColoursIn(img, DayCell(12)), (S{white, black}));
    // Sundays are maroon on white, Advent Sundays included (named days are not emphasised).
    for (int d : {2, 9, 16, 23, 30}) EXPECT_EQ(ColoursIn(img, DayCell(d)), (S{white, Rgb(vcl::clMaroon)})) << d;
    // Holiday: red on the holiday background.
    EXPECT_EQ(ColoursIn(img, DayCell(26)), (S{white, Rgb(vcl::clRed)}));
    // Marked: the marked colours, over holiday.
    EXPECT_EQ(ColoursIn(img, DayCell(10)), (S{Rgb(vcl::clAqua), Rgb(vcl::clGreen)}));
    EXPECT_EQ(ColoursIn(img, DayCell(25)), (S{Rgb(vcl::clAqua), Rgb(vcl::clGreen)}));
    // Empty cells: window colour only.
    EXPECT_EQ(ColoursIn(img, Cell(2, 6)), (S{white}));
    // Header: button face with a raised one-pixel frame.
    const TRect h = Cell(1, 0);
    EXPECT_EQ(Px(img, h.Left, h.Top), Rgb(vcl::clBtnHighlight));
    EXPECT_EQ(Px(img, h.Left + 1, h.Top), Rgb(vcl::clBtnHighlight));
    EXPECT_EQ(Px(img, h.Left, h.Bottom - 2), Rgb(vcl::clBtnHighlight));
    EXPECT_EQ(Px(img, h.Right - 1, h.Bottom - 1), Rgb(vcl::clBtnShadow));
    EXPECT_EQ(Px(img, h.Right - 1, h.Top + 1), Rgb(vcl::clBtnShadow));
    EXPECT_EQ(Px(img, h.Left, h.Bottom - 1), Rgb(vcl::clBtnShadow));
    EXPECT_EQ(Px(img, h.Left + 2, h.Top + 2), Rgb(vcl::clBtnFace));
    EXPECT_EQ(ColoursIn(img, Inset(h, 1)), (S{Rgb(vcl::clBtnFace), Rgb(vcl::clBtnText)}));
    // Grid lines: the plain ones silver, the one under the header black.
    EXPECT_EQ(Px(img, Cell(0, 3).Right, Cell(0, 3).Top + 5), Rgb(vcl::clSilver));
    EXPECT_EQ(Px(img, Cell(3, 3).Left + 5, Cell(3, 3).Bottom), Rgb(vcl::clSilver));
    EXPECT_EQ(Px(img, Cell(3, 0).Left + 5, Cell(3, 0).Bottom), Rgb(vcl::clBlack));
    EXPECT_EQ(Px(img, Cell(3, 0).Right, Cell(3, 0).Top + 5), Rgb(vcl::clBlack));
    // Sunken border.
    EXPECT_EQ(Px(img, 0, 0), Rgb(vcl::clBtnShadow));
    EXPECT_EQ(Px(img, 190, 113), Rgb(vcl::clBtnHighlight));
    EXPECT_EQ(Px(img, 1, 1), Rgb(vcl::clWindowFrame));
}

TEST_F(CalendarPaintTest, SelectedDayFramedOrFilled) {
    const TRect r = DayCell(24);
    gfx::Image img = Render();
    // Framed: the rectangle (l + 1, t + 1) - (r, b) with a pen 2 wide runs along
    // its border pixels l + 1 .. r - 1 and leans up and left: columns l, l + 1
    // and r - 2, r - 1, rows likewise; the grid line at r stays, the inside
    // keeps the standard colours.
    for (int x : {r.Left, r.Left + 1, r.Right - 2, r.Right - 1})
        EXPECT_EQ(Px(img, x, r.Top + 7), Rgb(vcl::clHighlight)) << x;
    for (int y : {r.Top, r.Top + 1, r.Bottom - 2, r.Bottom - 1})
        EXPECT_EQ(Px(img, r.Left + 12, y), Rgb(vcl::clHighlight)) << y;
    EXPECT_NE(Px(img, r.Right, r.Top + 7), Rgb(vcl::clHighlight));
    EXPECT_NE(Px(img, r.Left + 12, r.Bottom), Rgb(vcl::clHighlight));
    EXPECT_EQ(Px(img, r.Left + 2, r.Top + 7), Rgb(vcl::clWindow));
    EXPECT_EQ(Px(img, r.Right - 3, r.Top + 7), Rgb(vcl::clWindow));
    EXPECT_GT(CountIn(img, Inset(r, 3), vcl::clBlack), 0);

    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coFrameSelection);
    img = Render();
    EXPECT_EQ(ColoursIn(img, r), (std::set<vcl::TColor>{Rgb(vcl::clHighlight), Rgb(vcl::clHighlightText)}));

    // Without frame the selected colours win over the Sunday colours, and holidays stay bold.
    cal->SetDay(25);
    img = Render();
    EXPECT_EQ(ColoursIn(img, DayCell(25)),
              (std::set<vcl::TColor>{Rgb(vcl::clHighlight), Rgb(vcl::clHighlightText)}));
}

TEST_F(CalendarPaintTest, HolidaysBoldNamedDaysNot) {
    // The same cell with and without holiday computation: bold text has more ink.
    auto ink = [&](int d, vcl::TColor c) { return CountIn(Render(), DayCell(d), c); };
    cal->TextColors()->SetHoliday(vcl::clWindowText);  // same colour, so only the weight differs
    const int boldHoliday = ink(26, vcl::clWindowText);
    const int boldAdvent = ink(23, vcl::clMaroon);
    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coCalcHolidays);
    EXPECT_GT(boldHoliday, ink(26, vcl::clWindowText));
    EXPECT_EQ(boldAdvent, ink(23, vcl::clMaroon));
}

TEST_F(CalendarPaintTest, TodayBlueAndBold) {
    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coFrameSelection);
    const TDateTime today = rtl::Date();
    int y, m, d;
    rtl::DecodeDate(today, y, m, d);
    // The cell of day d of the shown month, with the selection moved to the 1st or the 2nd.
    auto inkOfDay = [&](TDateTime date, vcl::TColor* only) {
        Select(date);
        cal->SetDay(d == 1 ? 2 : 1);
        const int index = d - cal->MonthOffset();
        const TRect r = Cell(index % 7, index / 7 + 1);
        const gfx::Image img = Render();
        if (only) {
            EXPECT_EQ(ColoursIn(img, r), (std::set<vcl::TColor>{Rgb(vcl::clWindow), Rgb(*only)}));
        }
        return static_cast<int>(r.Width() * r.Height()) - CountIn(img, r, vcl::clWindow);
    };
    vcl::TColor expected = GetHoliday(today, cal->Bundesland()) > 0 ? vcl::clRed : vcl::clBlue;
    const int todayInk = inkOfDay(today, &expected);
    // The same day number in an earlier year where it is a plain weekday: regular weight.
    for (int back = 1; back < 30; ++back) {
        TDateTime other;
        if (!rtl::TryEncodeDate(y - back, m, d, other)) continue;
        if (GetHoliday(other, cal->Bundesland()) > 0 || rtl::DayOfWeek(other) == 1) continue;
        vcl::TColor plain = vcl::clBlack;
        EXPECT_GT(todayInk, inkOfDay(other, &plain));
        return;
    }
    FAIL() << "no plain weekday found";
}

TEST_F(CalendarPaintTest, MonoGridIsTextOnly) {
    cal->SetMarked(10, true);
    cal->SetDrawStyle(TCalendarDrawStyle::cdsMonoGrid);
    const gfx::Image img = Render();
    using S = std::set<vcl::TColor>;
    const vcl::TColor white = Rgb(vcl::clWindow), black = Rgb(vcl::clBlack);
    for (int d : {2, 10, 12, 26}) EXPECT_EQ(ColoursIn(img, DayCell(d)), (S{white, black})) << d;
    // The selected day in the grid's own selection colours.
    EXPECT_EQ(ColoursIn(img, DayCell(24)), (S{Rgb(vcl::clHighlight), Rgb(vcl::clHighlightText)}));
    // Header: the fixed colour, no frame, regular text in the control's font colour.
    const TRect h = Cell(1, 0);
    EXPECT_EQ(ColoursIn(img, h), (S{Rgb(vcl::clBtnFace), black}));
    // Regular, not bold: less ink than the colour grid's bold header.
    const int monoInk = CountIn(img, h, vcl::clBlack);
    cal->SetDrawStyle(TCalendarDrawStyle::cdsColorGrid);
    EXPECT_GT(CountIn(Render(), Inset(h, 1), vcl::clBtnText), monoInk);
}

TEST_F(CalendarPaintTest, ButtonsStyle) {
    cal->SetMarked(10, true);
    cal->SetDrawStyle(TCalendarDrawStyle::cdsButtons);
    const gfx::Image img = Render();
    using S = std::set<vcl::TColor>;
    const vcl::TColor face = Rgb(vcl::clBtnFace), text = Rgb(vcl::clBtnText);
    // Every day is a raised button in the header colours: no marks, no Sunday colours.
    for (int d : {2, 10, 12, 26}) {
        const TRect r = DayCell(d);
        EXPECT_EQ(ColoursIn(img, Inset(r, 1)), (S{face, text})) << d;
        EXPECT_EQ(Px(img, r.Left, r.Top), Rgb(vcl::clBtnHighlight)) << d;
        EXPECT_EQ(Px(img, r.Right - 1, r.Bottom - 1), Rgb(vcl::clBtnShadow)) << d;
    }
    // Empty cells are buttons too.
    EXPECT_EQ(Px(img, Cell(0, 1).Left, Cell(0, 1).Top), Rgb(vcl::clBtnHighlight));
    EXPECT_EQ(Px(img, Cell(0, 1).Left + 5, Cell(0, 1).Top + 5), face);
    // The selected day is pressed, with an inner frame in the selection colour.
    const TRect s = DayCell(24);
    EXPECT_EQ(Px(img, s.Left, s.Top), Rgb(vcl::clBtnShadow));
    EXPECT_EQ(Px(img, s.Right - 1, s.Bottom - 1), Rgb(vcl::clBtnHighlight));
    EXPECT_EQ(Px(img, s.Left + 1, s.Top + 1), Rgb(vcl::clHighlight));
    EXPECT_EQ(Px(img, s.Right - 2, s.Bottom - 2), Rgb(vcl::clHighlight));
    EXPECT_EQ(Px(img, s.Left + 2, s.Top + 2), face);
    // Holidays stay bold: more ink than without holiday computation.
    const int boldInk = CountIn(img, Inset(DayCell(26), 1), vcl::clBtnText);
    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coCalcHolidays);
    EXPECT_GT(boldInk, CountIn(Render(), Inset(DayCell(26), 1), vcl::clBtnText));
}

TEST_F(CalendarPaintTest, GridLinesOption) {
    cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coGridLines);
    const gfx::Image img = Render();
    EXPECT_EQ(Px(img, Cell(0, 3).Right, Cell(0, 3).Top + 5), Rgb(vcl::clWindow));
    EXPECT_EQ(Px(img, Cell(3, 3).Left + 5, Cell(3, 3).Bottom), Rgb(vcl::clWindow));
    // The fixed lines of the header stay.
    EXPECT_EQ(Px(img, Cell(3, 0).Left + 5, Cell(3, 0).Bottom), Rgb(vcl::clBlack));
    EXPECT_EQ(Px(img, Cell(3, 0).Right, Cell(3, 0).Top + 5), Rgb(vcl::clBlack));
}

TEST_F(CalendarPaintTest, ColourSetsCopyOnAssign) {
    TCalendarColors colours;
    colours.Assign(cal->BackgroundColors());
    colours.SetStandard(vcl::clYellow);
    EXPECT_EQ(cal->BackgroundColors()->Standard(), vcl::clWindow);  // a copy
    cal->SetBackgroundColors(&colours);
    EXPECT_EQ(cal->BackgroundColors()->Standard(), vcl::clYellow);
    EXPECT_NE(cal->BackgroundColors(), &colours);
    const gfx::Image img = Render();
    EXPECT_EQ(Px(img, DayCell(12).Left + 1, DayCell(12).Top + 1), Rgb(vcl::clYellow));
}

// Texts drawn once are drawn again from what the first drawing left: a calendar
// that painted another month at another size first must give the very pixels of
// a new calendar painting the same month at the same size, whatever the style and
// font, and where cells are too small for their text or lie at the image's edge.
TEST_F(CalendarTest, RepaintsDrawTheSamePixelsAsAFirstPaint) {
    struct FontCase {
        const char* name;
        int height;
        vcl::TFontStyles style;
    };
    const FontCase fonts[] = {
        {"MS Sans Serif", -11, {}},
        {"Arial", -20, {vcl::TFontStyle::fsBold}},
        {"Times New Roman", 15, {vcl::TFontStyle::fsItalic}},
    };
    const TCalendarDrawStyle styles[] = {TCalendarDrawStyle::cdsColorGrid, TCalendarDrawStyle::cdsMonoGrid,
                                         TCalendarDrawStyle::cdsButtons};
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{191, 114}, {252, 161}, {60, 37}, {23, 19}};
    form->SetBounds(0, 0, 400, 300);
    auto make = [&](const FontCase& f, TCalendarDrawStyle style, Size size, TDateTime date) {
        auto* c = new TestCalendar(form.get());
        c->SetParent(form.get());
        c->Font()->SetName(f.name);
        c->Font()->SetHeight(f.height);
        c->Font()->SetStyle(f.style);
        c->Font()->SetColor(vcl::clBlack);
        c->SetCalendarOptions(c->CalendarOptions() - TCalendarOption::coUseCurrentDate);
        c->SetDrawStyle(style);
        c->SetBounds(0, 0, size.w, size.h);
        c->SetDate(date);
        c->SetMarked(7, true);  // marks go with a change of month
        return c;
    };
    for (const FontCase& f : fonts)
        for (TCalendarDrawStyle style : styles)
            for (const Size& size : sizes) {
                SCOPED_TRACE(testing::Message() << f.name << " " << f.height << ", style "
                                                << static_cast<int>(style) << ", " << size.w << "x" << size.h);
                TestCalendar* seasoned = make(f, style, {191, 114}, D(2001, 12, 24));
                seasoned->Snapshot();
                seasoned->SetBounds(0, 0, size.w, size.h);
                seasoned->SetDate(D(2002, 1, 15));
                seasoned->SetMarked(7, true);
                const gfx::Image again = seasoned->Snapshot();
                const gfx::Image first = make(f, style, size, D(2002, 1, 15))->Snapshot();
                ASSERT_EQ(again.Width(), first.Width());
                ASSERT_EQ(again.Height(), first.Height());
                int differing = 0;
                for (int y = 0; y < first.Height(); ++y)
                    for (int x = 0; x < first.Width(); ++x)
                        if (again.Pixel(x, y) != first.Pixel(x, y)) ++differing;
                EXPECT_EQ(differing, 0);
            }
}

}  // namespace

// ---- Day lookup ------------------------------------------------------------------------

TEST_F(CalendarTest, DayAtEveryKindOfCell) {
    // December 2001, Sunday first: offset -5, so the 1st is column 6 of row 1 and the
    // 31st column 1 of row 6.
    Select(D(2001, 12, 10));
    ASSERT_EQ(cal->MonthOffset(), -5);
    struct Case { int col, row, day; };
    const Case cases[] = {
        {6, 1, 1},  {0, 2, 2},  {DecCol(10), DecRow(10), 10}, {0, 6, 30}, {1, 6, 31},
        {5, 1, 0},  {2, 6, 0},  {0, 0, 0},  {6, 0, 0},  {-1, 1, 0}, {7, 1, 0}, {0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.col << "," << c.row);
        EXPECT_EQ(cal->DayAt(c.col, c.row), c.day);
        // The cell text says the same.
        if (c.row >= 1) {
            EXPECT_EQ(cal->CellText(c.col, c.row), c.day ? std::to_string(c.day) : "");
        }
    }
    // February 2024 (a leap year) ends on the 29th.
    Select(D(2024, 2, 1));
    const int off = cal->MonthOffset();
    EXPECT_EQ(cal->DayAt((29 - off) % 7, (29 - off) / 7 + 1), 29);
    EXPECT_EQ(cal->DayAt((30 - off) % 7, (30 - off) / 7 + 1), 0);
}

// ---- Colour sets --------------------------------------------------------------------

TEST_F(CalendarTest, ColourSetsRepaintOnlyWhenTheyChange) {
    Render();
    // A mark drawn after the last paint survives as long as nothing repaints.
    auto marked = [&] {
        return Px(Render(), 0, 0) == Rgb(vcl::clFuchsia);
    };
    cal->Canvas()->SetPixel(0, 0, vcl::clFuchsia);
    TCalendarColors same;
    same.Assign(cal->BackgroundColors());
    cal->SetBackgroundColors(&same);
    cal->SetBackgroundColors(cal->BackgroundColors());
    same.Assign(cal->TextColors());
    cal->SetTextColors(&same);
    EXPECT_TRUE(marked());
    // One colour different: copied and repainted.
    same.SetWeekend(vcl::clLime);
    cal->SetTextColors(&same);
    EXPECT_FALSE(marked());
    EXPECT_EQ(cal->TextColors()->Weekend(), vcl::clLime);
    EXPECT_NE(cal->TextColors(), &same);
}

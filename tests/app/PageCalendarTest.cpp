// The calendar page: start state, the texts of the change handler, the option
// check boxes, marks by double click, the spin buttons and the combo boxes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>
#include <regex>
#include <string>

#include "ZelCal/ZelCalendar.h"
#include "app/DemoMain.h"
#include "rtl/SysUtils.h"
#include "support/TestSupport.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotebook.h"

using ZelCal::TCalendarOption;
using rtl::EncodeDate;

namespace {

// Cell (c, r) of the stored 191 x 114 calendar: a 2 pixel border, cells
// 25 x 14 with a one pixel line after each.
rtl::TRect Cell(int col, int row) {
    // The steps are cell plus line: 25 + 1 across and 14 + 1 down. Row 0 holds the weekday names,
    // so the days begin in row 1. Cell(1, 3) starts at x = 2 + 26 = 28, y = 2 + 45 = 47.
    return rtl::Bounds(2 + col * 26, 2 + row * 15, 25, 14);
}

// What a user's pick in a drop-down list does: select and report the activation.
void Pick(vcl::TComboBox& box, int index) {
    QComboBox* w = box.ComboWidget();
    // Qt does not emit activated for an index set by code, hence the explicit signal below. The
    // index is set first so that a handler reading the selection finds the new entry.
    w->setCurrentIndex(index);
    emit w->activated(index);
}

// Gives each test a fresh, visible form on the calendar page, with default format settings. The
// tests operate the controls and then compare the calendar's state with the labels and lists that
// its change handler fills.
class CalendarPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the form is made, because the expected month names and number separators
        // depend on these settings.
        rtl::ResetFormatSettings();
        form = std::make_unique<TMainForm>(nullptr);
        // Showing the page builds it; before that its controls, Kalender among them, are null.
        form->TN->SetPageIndex(TMainForm::pgCalendar);
        form->Show();
        qw_test_support::ProcessEvents();
    }
    void TearDown() override { form.reset(); }

    // Returns copies, so a result taken earlier can be compared with the list after the date has
    // changed.
    std::vector<std::string> AstroLines() const {
        std::vector<std::string> lines;
        rtl::TStrings* items = form->ComboAstroData->Items();
        for (int i = 0; i < items->Count(); ++i) lines.push_back(items->Get(i));
        return lines;
    }

    std::unique_ptr<TMainForm> form;
};

TEST_F(CalendarPage, StartState) {
    TMainForm& f = *form;
    ASSERT_EQ(f.ComboBundesland->Items()->Count(), 16);
    EXPECT_EQ(f.ComboBundesland->Items()->Get(0), "Baden-Württemberg");
    EXPECT_EQ(f.ComboBundesland->Items()->Get(15), "Thüringen");
    EXPECT_EQ(f.ComboBundesland->ItemIndex(), 9);  // Nordrhein-Westfalen
    ASSERT_EQ(f.ComboStartTag->Items()->Count(), 7);
    EXPECT_EQ(f.ComboStartTag->Items()->Get(0), "Sonntag");
    EXPECT_EQ(f.ComboStartTag->Items()->Get(6), "Samstag");
    // The position in this list is also the StartOfWeek value: 0 is Sunday, and picking 1 later
    // makes Monday the first day.
    EXPECT_EQ(f.ComboStartTag->ItemIndex(), 0);
    EXPECT_EQ(f.ComboDrawStyle->ItemIndex(), 0);
    EXPECT_EQ(f.ComboDrawStyle->Style(), vcl::TComboBoxStyle::csDropDownList);
    // Today is shown, the placeholders are gone.
    EXPECT_EQ(std::trunc(f.Kalender->Date()), rtl::Date());
    int y, m, d;
    rtl::DecodeDate(rtl::Date(), y, m, d);
    EXPECT_EQ(f.LblJahr->Caption(), std::to_string(y));
    // Months count from 1 and the name array from 0, so December, 12, is entry 11.
    EXPECT_EQ(f.LblMonat->Caption(), rtl::FormatSettings().LongMonthNames[m - 1]);
    EXPECT_NE(f.LblDatum->Caption(), "LblDatum");
    // Only the beginning is compared, since the sign itself depends on today's date; rfind with
    // position 0 matches nowhere but at the start.
    EXPECT_EQ(f.LblSternzeichen->Caption().rfind("Sternzeichen: ", 0), 0u);
    EXPECT_EQ(f.ComboAstroData->ItemIndex(), 0);
    EXPECT_TRUE(f.ComboAstroData->Visible());
}

TEST_F(CalendarPage, ChangeHandlerTexts) {
    TMainForm& f = *form;
    // The added 0.5 is noon, so the texts must come out right for a date that carries a time of
    // day.
    f.Kalender->SetDate(EncodeDate(2001, 12, 24) + 0.5);
    EXPECT_EQ(f.LblDatum->Caption(), "Montag, 24. Dezember 2001");
    // 2001 has 365 days and 7 of them follow 24 December: 365 - 7 = 358.
    EXPECT_EQ(f.LblTagImJahr->Caption(), "358. Tag im Jahr");
    // 1 January 2001 was a Monday, so week 52 begins on day 1 + 51 * 7 = 358, which is this very
    // day.
    EXPECT_EQ(f.LblWocheImJahr->Caption(), "52. Woche im Jahr");
    EXPECT_EQ(f.LblMonat->Caption(), "Dezember");
    EXPECT_EQ(f.LblJahr->Caption(), "2001");
    EXPECT_EQ(f.LblFeiertag->Caption(), "Heiligabend");
    EXPECT_EQ(f.LblSternzeichen->Caption(), "Sternzeichen: Steinbock");

    const std::vector<std::string> lines = AstroLines();
    // The fixed indexes below depend on this count and order: moon times 0 to 2, moon distance 3,
    // moon phase 4, sun times 5 to 7, sun distance 8.
    ASSERT_EQ(lines.size(), 9u);
    // The clock times are checked for their form only. regex_match has to cover the whole line, so
    // extra text behind the h would fail.
    const std::string t = R"(\d\d:\d\d:\d\d h)";
    const char* prefixes[] = {"Mondaufgang: ", "Mondhöchststand: ", "Monduntergang: "};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::regex_match(lines[i], std::regex(prefixes[i] + t))) << lines[i];
    // Some 360 to 406 thousand km, with the thousands separator and no decimals.
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(Entfernung zum Mond: [34]\d\d\.\d\d\d km)"))) << lines[3];
    EXPECT_TRUE(std::regex_match(lines[4], std::regex("Neumond|Zunehmeder Mond|Vollmond|Abnehmeder Mond")));
    const char* sun[] = {"Sonnenaufgang: ", "Sonnenhöchststand: ", "Sonnenuntergang: "};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::regex_match(lines[5 + i], std::regex(sun[i] + t))) << lines[5 + i];
    // Close to perihelion: 147.1 million km, two decimals with the decimal comma.
    EXPECT_TRUE(std::regex_match(lines[8], std::regex(R"(Entfernung zur Sonne: 147,\d\d mio km)"))) << lines[8];
    EXPECT_EQ(f.ComboAstroData->ItemIndex(), 0);
    // Sunrise in Nordrhein-Westfalen on that day: 8:3x local time.
    EXPECT_EQ(lines[5].substr(0, std::string("Sonnenaufgang: 08:3").size()), "Sonnenaufgang: 08:3");

    // A day without holiday empties the label.
    f.Kalender->SetDay(27);
    EXPECT_EQ(f.LblFeiertag->Caption(), "");
}

TEST_F(CalendarPage, HolidayCheckBoxEmptiesTheLabelAtOnce) {
    TMainForm& f = *form;
    f.Kalender->SetDate(EncodeDate(2001, 12, 25));
    EXPECT_EQ(f.LblFeiertag->Caption(), "1. Weihnachtstag");
    // The date stays the same throughout, so the label can only change because the option itself
    // triggers a refresh.
    qw_test_support::Click(*f.CBShowHolidays, 6, 8);
    EXPECT_FALSE(f.CBShowHolidays->Checked());
    EXPECT_FALSE(f.Kalender->CalendarOptions().Contains(TCalendarOption::coCalcHolidays));
    EXPECT_EQ(f.LblFeiertag->Caption(), "");
    qw_test_support::Click(*f.CBShowHolidays, 6, 8);
    EXPECT_EQ(f.LblFeiertag->Caption(), "1. Weihnachtstag");
}

TEST_F(CalendarPage, OptionCheckBoxes) {
    TMainForm& f = *form;
    struct Box {
        vcl::TCheckBox* box;
        TCalendarOption option;
    };
    // All these options must be on at the start, because the first click is expected to remove
    // one. The holiday option has its own test above.
    const Box boxes[] = {{f.CBGridLines, TCalendarOption::coGridLines},
                         {f.CBFrameSelection, TCalendarOption::coFrameSelection},
                         {f.CBShowMarks, TCalendarOption::coShowMarks},
                         {f.CBDeleteMarks, TCalendarOption::coAutoDeleteMarks},
                         {f.CBAstroDaten, TCalendarOption::coCalcAstroData}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.box->Caption());
        const ZelCal::TCalendarOptions before = f.Kalender->CalendarOptions();
        qw_test_support::Click(*b.box, 6, 8);
        EXPECT_EQ(f.Kalender->CalendarOptions(), before - b.option);
        // The second click restores the option, so each pass starts from the same set and does not
        // depend on the boxes before it.
        qw_test_support::Click(*b.box, 6, 8);
        EXPECT_EQ(f.Kalender->CalendarOptions(), before);
    }
}

TEST_F(CalendarPage, AstronomyCheckBoxHidesTheList) {
    TMainForm& f = *form;
    qw_test_support::Click(*f.CBAstroDaten, 6, 8);
    EXPECT_FALSE(f.ComboAstroData->Visible());
    // The list keeps the values computed last when the date changes meanwhile.
    const std::vector<std::string> before = AstroLines();
    f.Kalender->SetDate(EncodeDate(2001, 6, 21));
    EXPECT_EQ(AstroLines(), before);
    qw_test_support::Click(*f.CBAstroDaten, 6, 8);
    EXPECT_TRUE(f.ComboAstroData->Visible());
}

TEST_F(CalendarPage, DoubleClickTogglesTheMark) {
    TMainForm& f = *form;
    f.Kalender->SetDate(EncodeDate(2001, 12, 24));
    // 10 December 2001: 1 December is a Saturday, so day 10 sits at column 1, row 3.
    const rtl::TRect r = Cell(1, 3);
    // The offsets 12 and 7 hit the middle of the 25 x 14 cell, at (40, 54). The double click both
    // moves the date from the 24th to the 10th and sets the mark.
    qw_test_support::DoubleClick(*f.Kalender, r.Left + 12, r.Top + 7);
    EXPECT_EQ(f.Kalender->Day(), 10);
    EXPECT_TRUE(f.Kalender->Marked(10));
    EXPECT_EQ(f.LblDatum->Caption(), "Montag, 10. Dezember 2001");
    // Day 10 is already selected now, so this shows that the mark toggles without a change of
    // date. The third double click sets it again for the picture below.
    qw_test_support::DoubleClick(*f.Kalender, r.Left + 12, r.Top + 7);
    EXPECT_FALSE(f.Kalender->Marked(10));
    qw_test_support::DoubleClick(*f.Kalender, r.Left + 12, r.Top + 7);
    EXPECT_TRUE(f.Kalender->Marked(10));
    // The mark shows in the marked colour.
    const gfx::Image img = qw_test_support::RenderControl(*f.Kalender);
    // The sample at (30, 49) is two pixels inside the cell's corner, where the background is
    // expected and not a digit.
    EXPECT_EQ(qw_test_support::PixelAt(img, r.Left + 2, r.Top + 2), gfx::ColorToRGB(vcl::clAqua));
}

TEST_F(CalendarPage, SpinButtons) {
    TMainForm& f = *form;
    f.Kalender->SetDate(EncodeDate(2000, 2, 29));
    auto click = [](vcl::TSpinButton& b, bool up) {
        const rtl::TRect r = up ? b.UpRect() : b.DownRect();
        qw_test_support::Click(b, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    click(*f.SpinJahr, true);
    // 2001 has no 29 February, so the day is reduced to the last one of the month, the 28th.
    EXPECT_EQ(std::trunc(f.Kalender->Date()), EncodeDate(2001, 2, 28));
    EXPECT_EQ(f.LblDatum->Caption(), "Mittwoch, 28. Februar 2001");
    click(*f.SpinJahr, false);
    // Going back does not restore the 29th, although 2000 has one: the reduced day is the only one
    // kept.
    EXPECT_EQ(std::trunc(f.Kalender->Date()), EncodeDate(2000, 2, 28));
    click(*f.SpinMonat, true);
    EXPECT_EQ(std::trunc(f.Kalender->Date()), EncodeDate(2000, 3, 28));
    EXPECT_EQ(f.LblMonat->Caption(), "März");
    click(*f.SpinMonat, false);
    // The first click down leads from March to February and this one to January. Every month has a
    // 28th, so the day stays as it is.
    click(*f.SpinMonat, false);
    EXPECT_EQ(std::trunc(f.Kalender->Date()), EncodeDate(2000, 1, 28));
    EXPECT_EQ(f.LblMonat->Caption(), "Januar");
}

TEST_F(CalendarPage, FirstDayOfTheWeekRedrawsTheColumns) {
    TMainForm& f = *form;
    f.Kalender->SetDate(EncodeDate(2001, 12, 24));
    // Counts the pixels of exactly colour c inside a cell, leaving out its outermost ring: 23 x 12
    // of the 25 x 14 pixels. Each match adds 1 through the comparison's bool.
    auto ink = [&](const gfx::Image& img, int col, int row, vcl::TColor c) {
        const rtl::TRect r = Cell(col, row);
        int n = 0;
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            for (int x = r.Left + 1; x < r.Right - 1; ++x) n += qw_test_support::PixelAt(img, x, y) == c;
        return n;
    };
    // Converted to plain RGB first, because PixelAt's result is compared for equality.
    const vcl::TColor black = gfx::ColorToRGB(vcl::clBlack), maroon = gfx::ColorToRGB(vcl::clMaroon);
    gfx::Image img = qw_test_support::RenderControl(*f.Kalender);
    // Sunday first: the 1st (a Saturday) at the end of row 1, column 5 empty.
    EXPECT_GT(ink(img, 6, 1, black), 0);
    EXPECT_EQ(ink(img, 5, 1, black), 0);
    Pick(*f.ComboStartTag, 1);
    EXPECT_EQ(f.Kalender->StartOfWeek(), 1);
    EXPECT_EQ(f.Kalender->CellText(0, 0), "Mo");
    // The earlier image is a picture of the old layout, so the calendar has to be rendered again
    // after the pick.
    img = qw_test_support::RenderControl(*f.Kalender);
    // Monday first: the 1st in column 5, Sunday the 2nd (maroon) in column 6.
    EXPECT_GT(ink(img, 5, 1, black), 0);
    EXPECT_GT(ink(img, 6, 1, maroon), 0);
    // No black at all shows that the 2nd is drawn in the Sunday colour and that the 1st has left
    // this column.
    EXPECT_EQ(ink(img, 6, 1, black), 0);
}

TEST_F(CalendarPage, StateAndDrawStyleCombos) {
    TMainForm& f = *form;
    // Epiphany is a public holiday in some states only. The start state, Nordrhein-Westfalen, is
    // not among them, so the label is empty until Bayern is picked, with the date unchanged.
    f.Kalender->SetDate(EncodeDate(2002, 1, 6));
    EXPECT_EQ(f.LblFeiertag->Caption(), "");
    Pick(*f.ComboBundesland, 1);  // Bayern
    EXPECT_EQ(f.Kalender->Bundesland(), ZelCal::TBundesland::Bayern);
    EXPECT_EQ(f.LblFeiertag->Caption(), "Heilige 3 Könige");
    // The list index selects the draw style, so the entries must follow the order of the
    // enumeration. The page starts at 0, so both picks are real changes.
    Pick(*f.ComboDrawStyle, 2);
    EXPECT_EQ(f.Kalender->DrawStyle(), ZelCal::TCalendarDrawStyle::cdsButtons);
    Pick(*f.ComboDrawStyle, 1);
    EXPECT_EQ(f.Kalender->DrawStyle(), ZelCal::TCalendarDrawStyle::cdsMonoGrid);
}

}  // namespace

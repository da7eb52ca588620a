// TZelCalendar: the precise astronomy option and the holidays introduced since
// 2019 drawn like every other holiday.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "ZelCal/AstroCalc.h"
#include "ZelCal/ZelCalendar.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

using namespace ZelCal;
using rtl::EncodeDate;
using rtl::TDateTime;
using rtl::TRect;

namespace {

// 191 x 114 grid: 2 pixel border, cells 25 x 14 with one pixel lines between.
TRect Cell(int col, int row) {
    const int l = 2 + col * 26, t = 2 + row * 15;
    return rtl::Rect(l, t, l + 25, t + 14);
}

std::set<vcl::TColor> ColoursIn(const gfx::Image& img, const TRect& r) {
    std::set<vcl::TColor> s;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) s.insert(gfx::FromPixel(img.Pixel(x, y)));
    return s;
}

class PreciseCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::ResetFormatSettings();
        gfx::ResetSysColors();
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        cal = new TZelCalendar(form.get());
        cal->SetParent(form.get());
        cal->SetBounds(10, 10, 191, 114);
        cal->Font()->SetColor(vcl::clBlack);
        cal->SetCalendarOptions(cal->CalendarOptions() - TCalendarOption::coUseCurrentDate);
        cal->OnBeforeChange = [this](rtl::TObject*) { log += 'B'; };
        cal->OnChange = [this](rtl::TObject*) { log += 'C'; };
    }
    void TearDown() override { form.reset(); }

    std::unique_ptr<vcl::TForm> form;
    TZelCalendar* cal = nullptr;
    std::string log;
};

}  // namespace

TEST_F(PreciseCalendarTest, OptionSwitchesTheSunAndMoonTimes) {
    EXPECT_FALSE(cal->PreciseAstroData());
    // 16 January 2008 in Bayern (48.8 N, 11.5 E): winter time, UT + 1 hour.
    const TDateTime d = EncodeDate(2008, 1, 16) + 0.4;
    cal->SetBundesland(TBundesland::Bayern);
    cal->SetDate(d);
    const TDateTime classicRise = cal->MoonRise(), classicSunSet = cal->SunSet();
    EXPECT_EQ(classicRise, 1.0 / 24 + AstroCalc::CalcMoonRise(d, 48.8L, -11.5L));
    log.clear();

    cal->SetPreciseAstroData(true);
    EXPECT_EQ(log, "BC");
    EXPECT_TRUE(cal->PreciseAstroData());
    EXPECT_EQ(cal->MoonRise(), 1.0 / 24 + AstroCalc::PreciseRiseTransitSet(d, 48.8L, -11.5L, 0, 0));
    EXPECT_EQ(cal->SunSet(), 1.0 / 24 + AstroCalc::PreciseRiseTransitSet(d, 48.8L, -11.5L, 1, 1));
    EXPECT_EQ(cal->MoonDistance(), AstroCalc::MoonDistanceKm(d));  // distances stay the same
    // The two differ by seconds for the Sun and by minutes for the Moon.
    EXPECT_LT(std::fabs(cal->SunSet() - classicSunSet) * 86400, 15);
    EXPECT_GT(std::fabs(cal->MoonRise() - classicRise) * 86400, 15);

    log.clear();
    cal->SetPreciseAstroData(true);  // unchanged: nothing happens
    EXPECT_EQ(log, "");
    cal->SetPreciseAstroData(false);
    EXPECT_EQ(cal->MoonRise(), classicRise);
    EXPECT_EQ(cal->SunSet(), classicSunSet);
}

TEST_F(PreciseCalendarTest, NewHolidaysAreDrawnAsHolidays) {
    // March 2026 starts on a Sunday: with Sunday first the month offset is 1,
    // so the 8th (a Sunday) sits in column 0 of row 2. The 20th is selected.
    cal->SetDate(EncodeDate(2026, 3, 20));
    const TRect eighth = Cell(0, 2);
    const vcl::TColor white = gfx::ColorToRGB(vcl::clWindow);
    // Hamburg: an ordinary Sunday, maroon.
    cal->SetBundesland(TBundesland::Hamburg);
    EXPECT_EQ(ColoursIn(cal->Snapshot(), eighth), (std::set<vcl::TColor>{white, gfx::ColorToRGB(vcl::clMaroon)}));
    // Berlin: "Internationaler Frauentag", red like every holiday.
    cal->SetBundesland(TBundesland::Berlin);
    EXPECT_EQ(ColoursIn(cal->Snapshot(), eighth), (std::set<vcl::TColor>{white, gfx::ColorToRGB(vcl::clRed)}));
    cal->SetDate(EncodeDate(2026, 3, 8));
    EXPECT_EQ(cal->HolidayCode(), 20);
    EXPECT_EQ(cal->HolidayName(), "Internationaler Frauentag");
}

// TZelCheckBox: the five box styles pixel by pixel, the state cycle of the mouse,
// grouping, the accelerator, auto size, the layout bounds and transparency.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ZelChkBox/ZelChkBox.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

using namespace ZelChkBox;
using vcl::TCheckBoxState;
namespace ui = qw_test_support;

namespace {

// Exposes the accelerator notification.
struct Box : TZelCheckBox {
    using TZelCheckBox::TZelCheckBox;
    // Calls the handler directly with an empty shift state and hands back its result, so a test
    // can tell a key that was taken from one that was refused.
    bool DialogChar(char key) { return CMDialogChar(key, {}); }
};

// Gives a test its own visible form and a log of the events its boxes raise. The form owns the
// boxes, so tests hold plain pointers and leave the freeing to it; ClickCycle deletes its boxes
// itself.
class CheckBoxTest : public ::testing::Test {
protected:
    // The font is pinned because AutoSizeToTheCaption compares exact pixel widths, which another
    // face or height would change.
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 200);
        form->Font()->SetName("MS Sans Serif");
        form->Font()->SetHeight(-11);
        form->Show();
    }
    // The form goes here and not with the fixture's members: events is declared after form and so
    // would be destroyed first, while the boxes still hold handlers that push into it.
    void TearDown() override { form.reset(); }

    // The handlers are attached last, so nothing raised while the box is set up gets into the log.
    // OnChange logs the sender's Name, so a test that compares the log has to call SetName first.
    Box* NewBox(const std::string& caption = "", int left = 10, int top = 10) {
        auto* b = new Box(form.get());
        b->SetParent(form.get());
        b->SetLeft(left);
        b->SetTop(top);
        b->SetCaption(caption);
        b->OnClick = [this](rtl::TObject*) { events.push_back("click"); };
        b->OnChange = [this](rtl::TObject* s) { events.push_back("change:" + static_cast<Box*>(s)->Name()); };
        return b;
    }

    std::unique_ptr<vcl::TForm> form;
    std::vector<std::string> events;
};

// ---- Pixels of the box (CheckSize 13 on the default 90 × 15: box 0,1 .. 13,14) ----

// S shadow, H highlight, K black, F button face (also the background), W window.
const ui::Legend kLegend{{'F', vcl::clBtnFace}, {'S', vcl::clBtnShadow}, {'H', vcl::clBtnHighlight},
                         {'K', vcl::clBlack},   {'W', vcl::clWindow},    {'A', vcl::clAqua}};

// Sets style, state and enabled on each call, so one box can be rendered several times without
// settings leaking in from an earlier picture; enabled goes back to true when left out. Colour,
// bounds and layout stay as the test left them.
gfx::Image Render(Box* b, TCheckStyle style, TCheckBoxState state, bool enabled = true) {
    b->SetStyle(style);
    b->SetState(state);
    b->SetEnabled(enabled);
    return ui::RenderControl(*b);
}

// The pixel tests build on these values: with Height 15 and CheckSize 13 a centred box starts at
// (15 - 13) / 2 = 1, which is why row 0 of the pictures is background.
TEST_F(CheckBoxTest, DefaultsAndSize) {
    Box* b = NewBox();
    EXPECT_EQ(b->Width(), 90);
    EXPECT_EQ(b->Height(), 15);
    EXPECT_EQ(b->CheckSize(), 13);
    EXPECT_EQ(b->Spacing(), 4);
    EXPECT_EQ(b->Color(), vcl::clBtnFace);
    EXPECT_EQ(b->Layout(), TCheckboxLayout::clCenter);
    EXPECT_EQ(b->Style(), TCheckStyle::csCheckBox);
    EXPECT_EQ(b->State(), TCheckBoxState::cbUnchecked);
    EXPECT_FALSE(b->Checked());
}

// Frame lines: shadow/highlight, then black/face; the 9 × 9 square at 2,3.
const std::vector<std::string> kCheckUnchecked = {
    "FFFFFFFFFFFFFF", "SSSSSSSSSSSSHF", "SKKKKKKKKKKFHF", "SKWWWWWWWWWFHF", "SKWWWWWWWWWFHF",
    "SKWWWWWWWWWFHF", "SKWWWWWWWWWFHF", "SKWWWWWWWWWFHF", "SKWWWWWWWWWFHF", "SKWWWWWWWWWFHF",
    "SKWWWWWWWWWFHF", "SFWWWWWWWWWFHF", "FFFFFFFFFFFFHF", "FHHHHHHHHHHHHF", "FFFFFFFFFFFFFF",
};

TEST_F(CheckBoxTest, CheckBoxStyleUnchecked) {
    Box* b = NewBox();
    EXPECT_TRUE(ui::MatchesPictureAt(Render(b, TCheckStyle::csCheckBox, TCheckBoxState::cbUnchecked), 0, 0,
                                     kCheckUnchecked, kLegend));
}

TEST_F(CheckBoxTest, CheckBoxStyleCheckedDrawsTheTickThreeTimes) {
    // K = 6: (9,4)-(5,8)-(2,5), then one and two pixels lower.
    Box* b = NewBox();
    // The three passes show in column 9, black in rows 4, 5 and 6. The end point (2,5) stays W
    // because a line leaves out its last pixel, so the left arm begins in column 3, rows 6 to 8.
    EXPECT_TRUE(ui::MatchesPictureAt(Render(b, TCheckStyle::csCheckBox, TCheckBoxState::cbChecked), 0, 0,
                                     {
                                         "FFFFFFFFFFFFFF", "SSSSSSSSSSSSHF", "SKKKKKKKKKKFHF", "SKWWWWWWWWWFHF",
                                         "SKWWWWWWWKWFHF", "SKWWWWWWKKWFHF", "SKWKWWWKKKWFHF", "SKWKKWKKKWWFHF",
                                         "SKWKKKKKWWWFHF", "SKWWKKKWWWWFHF", "SKWWWKWWWWWFHF", "SFWWWWWWWWWFHF",
                                         "FFFFFFFFFFFFHF", "FHHHHHHHHHHHHF", "FFFFFFFFFFFFFF",
                                     },
                                     kLegend));
}

TEST_F(CheckBoxTest, CheckBoxStyleGrayedAndDisabledFillWithFaceAndShowNoTick) {
    // Starts from the unchecked picture and repaints the inner square alone, so the frame is still
    // compared pixel for pixel.
    std::vector<std::string> faced = kCheckUnchecked;
    for (int y = 3; y <= 11; ++y)
        for (int x = 2; x <= 10; ++x) faced[y][x] = 'F';
    Box* b = NewBox();
    EXPECT_TRUE(ui::MatchesPictureAt(Render(b, TCheckStyle::csCheckBox, TCheckBoxState::cbGrayed), 0, 0, faced,
                                     kLegend));
    EXPECT_TRUE(ui::MatchesPictureAt(Render(b, TCheckStyle::csCheckBox, TCheckBoxState::cbUnchecked, false), 0, 0,
                                     faced, kLegend));
}

TEST_F(CheckBoxTest, DiamondStyle) {
    Box* b = NewBox();
    // Aqua sets the box's own Color apart from the system button face: a diamond filled with
    // clBtnFace would no longer match the A pixels.
    b->SetColor(vcl::clAqua);
    // Unchecked: upper-left edges light, lower-right edges dark.
    EXPECT_TRUE(ui::MatchesPictureAt(Render(b, TCheckStyle::csDiamond, TCheckBoxState::cbUnchecked), 0, 0,
                                     {
                                         "AAAAAAAAAAAAAA", "AAAAAAHAAAAAAA", "AAAAAHASAAAAAA", "AAAAHAAASAAAAA",
                                         "AAAHAAAAASAAAA", "AAHAAAAAAASAAA", "AHAAAAAAAAASAA", "HAAAAAAAAAAASA",
                                         "AHAAAAAAAAASAA", "AAHAAAAAAASAAA", "AAAHAAAAASAAAA", "AAAAHAAASAAAAA",
                                         "AAAAAHASAAAAAA", "AAAAAASAAAAAAA", "AAAAAAAAAAAAAA",
                                     },
                                     kLegend));
    // Checked: the edges swap, the inner diamond is black, outlined in the background colour.
    const std::vector<std::string> checked = {
        "AAAAAAAAAAAAAA", "AAAAAASAAAAAAA", "AAAAASAHAAAAAA", "AAAASAKAHAAAAA", "AAASAKKKAHAAAA",
        "AASAKKKKKAHAAA", "ASAKKKKKKKAHAA", "SAKKKKKKKKKAHA", "ASAKKKKKKKAHAA", "AASAKKKKKAHAAA",
        "AAASAKKKAHAAAA", "AAAASAKAHAAAAA", "AAAAASAHAAAAAA", "AAAAAAHAAAAAAA", "AAAAAAAAAAAAAA",
    };
    EXPECT_TRUE(ui::MatchesPictureAt(Render(b, TCheckStyle::csDiamond, TCheckBoxState::cbChecked), 0, 0, checked,
                                     kLegend));
    // Grayed: the same in grey (the shadow colour); disabled draws alike.
    std::vector<std::string> grayed = checked;
    // K alone turns into S: the edges keep the checked picture's swapped colours, and the inner
    // diamond takes the shadow colour that the upper left edges already have.
    for (auto& row : grayed)
        for (char& c : row)
            if (c == 'K') c = 'S';
    EXPECT_TRUE(ui::MatchesPictureAt(Render(b, TCheckStyle::csDiamond, TCheckBoxState::cbGrayed, false), 0, 0,
                                     grayed, kLegend));
}

TEST_F(CheckBoxTest, PushButtonStyle) {
    Box* b = NewBox();
    struct Case {
        TCheckBoxState state;
        std::vector<std::string> rows;
    };
    // The corner (0,13) stays face in all three pictures: the left stroke ends at row 11 and the
    // bottom one starts at column 1. Checked swaps the light and dark sides, and grayed has a
    // single shadow line with no inner ring.
    const Case cases[] = {
        {TCheckBoxState::cbUnchecked,
         {"FFFFFFFFFFFFFF", "HHHHHHHHHHHHKF", "HFFFFFFFFFFSKF", "HFFFFFFFFFFSKF", "HFFFFFFFFFFSKF",
          "HFFFFFFFFFFSKF", "HFFFFFFFFFFSKF", "HFFFFFFFFFFSKF", "HFFFFFFFFFFSKF", "HFFFFFFFFFFSKF",
          "HFFFFFFFFFFSKF", "HFFFFFFFFFFSKF", "FFSSSSSSSSSSKF", "FKKKKKKKKKKKKF", "FFFFFFFFFFFFFF"}},
        {TCheckBoxState::cbChecked,
         {"FFFFFFFFFFFFFF", "KKKKKKKKKKKKHF", "KSSSSSSSSSSFHF", "KSFFFFFFFFFFHF", "KSFFFFFFFFFFHF",
          "KSFFFFFFFFFFHF", "KSFFFFFFFFFFHF", "KSFFFFFFFFFFHF", "KSFFFFFFFFFFHF", "KSFFFFFFFFFFHF",
          "KSFFFFFFFFFFHF", "KFFFFFFFFFFFHF", "FFFFFFFFFFFFHF", "FHHHHHHHHHHHHF", "FFFFFFFFFFFFFF"}},
        {TCheckBoxState::cbGrayed,
         {"FFFFFFFFFFFFFF", "SSSSSSSSSSSSSF", "SFFFFFFFFFFFSF", "SFFFFFFFFFFFSF", "SFFFFFFFFFFFSF",
          "SFFFFFFFFFFFSF", "SFFFFFFFFFFFSF", "SFFFFFFFFFFFSF", "SFFFFFFFFFFFSF", "SFFFFFFFFFFFSF",
          "SFFFFFFFFFFFSF", "SFFFFFFFFFFFSF", "FFFFFFFFFFFFSF", "FSSSSSSSSSSSSF", "FFFFFFFFFFFFFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        EXPECT_TRUE(ui::MatchesPictureAt(Render(b, TCheckStyle::csPushButton, c.state), 0, 0, c.rows, kLegend));
    }
}

TEST_F(CheckBoxTest, RadioButtonStyle) {
    // Outer ring on 0,1 .. 12,13: shadow left, highlight right; the inner ring is
    // covered by the window-coloured ellipse on the same box; the dot on 4,5 .. 8,9.
    Box* b = NewBox();
    // An ellipse leaves out the right and bottom edge of its rectangle, so 0,1 .. 12,13 reaches
    // pixel 11 across and 12 down. The highlight samples therefore sit at 11 and 12, and column 12
    // still shows the face.
    gfx::Image img = Render(b, TCheckStyle::csRadioButton, TCheckBoxState::cbUnchecked);
    EXPECT_EQ(ui::PixelAt(img, 0, 7), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(ui::PixelAt(img, 11, 7), vcl::ColorToRGB(vcl::clBtnHighlight));
    EXPECT_EQ(ui::PixelAt(img, 6, 1), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(ui::PixelAt(img, 6, 12), vcl::ColorToRGB(vcl::clBtnHighlight));
    EXPECT_EQ(ui::PixelAt(img, 6, 7), vcl::ColorToRGB(vcl::clWindow));
    EXPECT_EQ(ui::PixelAt(img, 12, 7), vcl::ColorToRGB(vcl::clBtnFace));  // right of the box's ellipse

    img = Render(b, TCheckStyle::csRadioButton, TCheckBoxState::cbChecked);
    // The dot is 8 - 4 = 4 pixels wide and high. The bounds take in all black pixels, so they also
    // show that no black of the inner ring is left around it.
    EXPECT_EQ(ui::InkBounds(img, vcl::clBlack), rtl::Rect(4, 5, 8, 9));
    img = Render(b, TCheckStyle::csRadioButton, TCheckBoxState::cbGrayed);
    EXPECT_EQ(ui::CountPixels(img, vcl::clBlack), 0);
    EXPECT_EQ(ui::PixelAt(img, 6, 7), vcl::ColorToRGB(vcl::clBtnFace));
}

TEST_F(CheckBoxTest, TrafficLightStyle) {
    Box* b = NewBox();
    struct Case {
        TCheckBoxState state;
        vcl::TColor light;
    };
    for (auto [state, light] : {Case{TCheckBoxState::cbUnchecked, vcl::clLime}, Case{TCheckBoxState::cbChecked, vcl::clRed},
                                Case{TCheckBoxState::cbGrayed, vcl::clYellow}}) {
        SCOPED_TRACE(static_cast<int>(state));
        EXPECT_EQ(TrafficLightColor(state), light);
        gfx::Image img = Render(b, TCheckStyle::csTrafficLight, state, state != TCheckBoxState::cbGrayed);
        // The light on 1,2 .. 12,13 with a black outline, the arcs on the box's outline.
        EXPECT_EQ(ui::PixelAt(img, 6, 7), vcl::ColorToRGB(light));
        EXPECT_EQ(ui::PixelAt(img, 1, 7), vcl::ColorToRGB(vcl::clBlack));
        EXPECT_EQ(ui::PixelAt(img, 0, 7), vcl::ColorToRGB(vcl::clBtnShadow));
        EXPECT_EQ(ui::PixelAt(img, 6, 1), vcl::ColorToRGB(vcl::clBtnShadow));
        EXPECT_EQ(ui::PixelAt(img, 12, 7), vcl::ColorToRGB(vcl::clBtnHighlight));
        EXPECT_EQ(ui::PixelAt(img, 6, 13), vcl::ColorToRGB(vcl::clBtnHighlight));
        // The light covers pixels 1 to 11 across and 2 to 12 down. The black outline takes one
        // pixel from each side, which leaves 2 to 10 and 3 to 11, or (2,3,11,12) with the right
        // and bottom edges exclusive.
        EXPECT_EQ(ui::InkBounds(img, light), rtl::Rect(2, 3, 11, 12));
    }
}

TEST_F(CheckBoxTest, BoxPlacementFollowsAlignmentAndLayout) {
    struct Case {
        TLeftRight alignment;
        TCheckboxLayout layout;
        rtl::TRect box;
    };
    // For width 90, height 40 and size 13, centring gives (40 - 13) / 2 = 13 with the half
    // dropped, the bottom gives 40 - 13 = 27 and the right side 90 - 13 = 77.
    const Case cases[] = {
        {TLeftRight::taLeftJustify, TCheckboxLayout::clTop, rtl::Rect(0, 0, 13, 13)},
        {TLeftRight::taLeftJustify, TCheckboxLayout::clCenter, rtl::Rect(0, 13, 13, 26)},
        {TLeftRight::taRightJustify, TCheckboxLayout::clBottom, rtl::Rect(77, 27, 90, 40)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckBoxRect(90, 40, 13, c.alignment, c.layout), c.box);
        // The caption starts after 13 + 4 = 17 pixels, or ends at 90 - 17 = 73 when the box is on
        // the right. It keeps the full height, since CaptionRect takes no layout.
        EXPECT_EQ(CaptionRect(90, 40, 13, 4, c.alignment),
                  c.alignment == TLeftRight::taLeftJustify ? rtl::Rect(17, 0, 90, 40) : rtl::Rect(0, 0, 73, 40));
    }
    // The frame's shadow corner shows where the box is drawn.
    Box* b = NewBox();
    b->SetBounds(10, 10, 90, 40);
    b->SetAlignment(TLeftRight::taRightJustify);
    b->SetLayout(TCheckboxLayout::clBottom);
    gfx::Image img = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(img, 77, 27), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(ui::PixelAt(img, 89, 28), vcl::ColorToRGB(vcl::clBtnHighlight));
}

// The wanted width, 100 + size + spacing + 1, does not fit 32 bits at the upper extreme, so it is
// worked out wider and then capped at kMaxLayoutSize. The height is the text's 12 + 1 and takes
// nothing from the check size.
TEST_F(CheckBoxTest, HugeAndNegativeSizesStayBoundedAndDrawNoBox) {
    // Sizes from unbounded spin edits: the layout is worked out in 64 bits.
    EXPECT_EQ(AutoSizeExtent(100, 12, 2147483647, 2147483647), (rtl::TPoint{kMaxLayoutSize, 13}));
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int
    // and the minus is applied afterwards. A negative sum ends at width 0.
    EXPECT_EQ(AutoSizeExtent(100, 12, -2147483647 - 1, -2147483647 - 1), (rtl::TPoint{0, 13}));
    // The caption's moving edge is held in both directions: at kMaxLayoutSize when it is pushed
    // right, at -kMaxLayoutSize when it is pushed left.
    EXPECT_EQ(CaptionRect(90, 15, 2147483647, 2147483647, TLeftRight::taLeftJustify).Left, kMaxLayoutSize);
    EXPECT_EQ(CaptionRect(90, 15, 2147483647, 2147483647, TLeftRight::taRightJustify).Right, -kMaxLayoutSize);
    // The size is held at 32767 before it is subtracted: 90 - 32767 = -32677 across and 15 - 32767
    // = -32752 down.
    EXPECT_EQ(CheckBoxRect(90, 15, 2147483647, TLeftRight::taRightJustify, TCheckboxLayout::clBottom),
              rtl::Rect(-32677, -32752, 90, 15));

    Box* b = NewBox("Text");
    for (int size : {0, -5, -2147483647 - 1}) {
        SCOPED_TRACE(size);
        b->SetCheckSize(size);
        gfx::Image img = ui::RenderControl(*b);
        EXPECT_EQ(ui::CountPixels(img, vcl::clBtnShadow), 0);
        EXPECT_EQ(ui::CountPixels(img, vcl::clWindow), 0);
    }
    // The extremes are entered one setter at a time, so the lowest size meets the highest spacing
    // for one step in the second round, and that mixture must stay in range too.
    b->SetAutoSize(true);
    for (auto [size, spacing] : {std::pair{2147483647, 2147483647}, std::pair{-2147483647 - 1, -2147483647 - 1}}) {
        b->SetCheckSize(size);
        b->SetSpacing(spacing);
        EXPECT_GE(b->Width(), 0);
        EXPECT_LE(b->Width(), kMaxLayoutSize);
        ui::RenderControl(*b);
    }
}

// ---- Mouse ------------------------------------------------------------------------

TEST_F(CheckBoxTest, ClickCycle) {
    // Unchecked advances on the press; checked and grayed wait for the release. A release after a
    // press that has just checked the box must not advance it again, which is why the first case
    // ends checked with no click on release. A grouped box that is checked stays checked.
    struct Case {
        const char* name;
        TCheckBoxState start;
        bool allowGrayed, grouped;
        TCheckBoxState afterPress, afterRelease;
        int clicksOnPress, clicksOnRelease;
    };
    using S = TCheckBoxState;
    const Case cases[] = {
        {"unchecked checks on press", S::cbUnchecked, false, false, S::cbChecked, S::cbChecked, 1, 0},
        {"checked grays on release", S::cbChecked, true, false, S::cbChecked, S::cbGrayed, 0, 1},
        {"checked unchecks on release", S::cbChecked, false, false, S::cbChecked, S::cbUnchecked, 0, 1},
        {"grayed unchecks on release", S::cbGrayed, true, false, S::cbGrayed, S::cbUnchecked, 0, 1},
        {"grouped checked stays", S::cbChecked, false, true, S::cbChecked, S::cbChecked, 0, 0},
        {"grouped unchecked checks", S::cbUnchecked, false, true, S::cbChecked, S::cbChecked, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each case, deleted at the end, keeps the grouped cases from finding a
        // sibling left by an earlier one.
        Box* b = NewBox("x");
        b->SetState(c.start);
        b->SetAllowGrayed(c.allowGrayed);
        b->SetGrouped(c.grouped);
        int clicks = 0;
        b->OnClick = [&](rtl::TObject*) { ++clicks; };
        ui::Press(*b, 5, 7);
        EXPECT_EQ(b->State(), c.afterPress);
        EXPECT_EQ(clicks, c.clicksOnPress);
        // The release position is not tested: outside counts too.
        ui::Release(*b, 200, 100);
        EXPECT_EQ(b->State(), c.afterRelease);
        EXPECT_EQ(clicks, c.clicksOnPress + c.clicksOnRelease);
        delete b;
    }
}

TEST_F(CheckBoxTest, EventOrderOfAPress) {
    Box* b = NewBox("x");
    b->SetName("B");
    b->OnMouseDown = [this](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { events.push_back("down"); };
    b->OnMouseUp = [this](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { events.push_back("up"); };
    ui::Click(*b, 5, 7);
    // The press of an unchecked box changes the state before OnMouseDown runs, so that handler
    // already sees the box checked.
    EXPECT_EQ(events, (std::vector<std::string>{"change:B", "click", "down", "up"}));
    events.clear();
    ui::Click(*b, 5, 7);
    // The box is now checked, so its change waits for the release: it falls between OnMouseDown
    // and OnMouseUp, and OnMouseUp sees the new state.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "change:B", "click", "up"}));
}

TEST_F(CheckBoxTest, DoubleClickRunsThePressLogicOncePerPress) {
    // Press checks, the double-click press is a plain press of a checked box, its
    // release unchecks: one OnClick per press, one OnDblClick.
    Box* b = NewBox("x");
    int clicks = 0, dbl = 0;
    b->OnClick = [&](rtl::TObject*) { ++clicks; };
    b->OnDblClick = [&](rtl::TObject*) { ++dbl; };
    ui::DoubleClick(*b, 5, 7);
    EXPECT_EQ(b->State(), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dbl, 1);
}

TEST_F(CheckBoxTest, DisabledBoxIgnoresTheMouseAndOtherButtonsOnlyReport) {
    Box* b = NewBox("x");
    int downs = 0;
    b->OnMouseDown = [&](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++downs; };
    // The right button raises OnMouseDown but leaves the state alone. Once disabled, the box gives
    // no OnMouseDown at all, so downs stays at 1 after the second click.
    ui::Click(*b, 5, 7, vcl::TMouseButton::mbRight);
    EXPECT_EQ(b->State(), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(downs, 1);
    b->SetEnabled(false);
    ui::Click(*b, 5, 7);
    EXPECT_EQ(b->State(), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(events.empty());
}

// ---- State, group, accelerator -----------------------------------------------------

TEST_F(CheckBoxTest, CheckedMirrorsState) {
    Box* b = NewBox();
    b->SetName("B");
    b->SetState(TCheckBoxState::cbChecked);
    EXPECT_TRUE(b->Checked());
    b->SetState(TCheckBoxState::cbGrayed);
    EXPECT_TRUE(b->Checked());  // grayed keeps it
    // Clearing Checked on a grayed box is a real change, since Checked read true before, so it
    // raises the third event.
    b->SetChecked(false);
    EXPECT_EQ(b->State(), TCheckBoxState::cbUnchecked);
    b->SetState(TCheckBoxState::cbUnchecked);  // unchanged: no event
    EXPECT_EQ(events, (std::vector<std::string>{"change:B", "change:B", "change:B"}));
}

TEST_F(CheckBoxTest, CheckingAGroupedBoxUnchecksItsCheckedGroupedSiblings) {
    Box* a = NewBox("a");
    a->SetName("A");
    Box* b = NewBox("b");
    b->SetName("B");
    Box* c = NewBox("c");
    c->SetName("C");
    Box* loose = NewBox("d");
    loose->SetName("D");
    for (Box* x : {a, b, c}) x->SetGrouped(true);
    a->SetChecked(true);
    loose->SetChecked(true);
    events.clear();
    c->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(c->Checked());
    EXPECT_TRUE(loose->Checked());  // not grouped
    // The sibling is unchecked before the new box reports, so a handler for C already finds C as
    // the one checked box of the group.
    EXPECT_EQ(events, (std::vector<std::string>{"change:A", "change:C"}));

    // Grouping a checked box unchecks the others; a grouped box on another parent is not a sibling.
    vcl::TForm other(nullptr);
    // Box far is grouped and checked before loose joins the group, so it would lose its tick if
    // the search for siblings went past the parent.
    auto* far = new Box(&other);
    far->SetParent(&other);
    far->SetGrouped(true);
    far->SetChecked(true);
    // The box has been checked for some time, so SetGrouped alone has to start the unchecking.
    loose->SetGrouped(true);
    EXPECT_FALSE(c->Checked());
    EXPECT_TRUE(far->Checked());
}

TEST_F(CheckBoxTest, AcceleratorAdvancesTheState) {
    Box* b = NewBox("&Beispiel");
    int clicks = 0;
    b->OnClick = [&](rtl::TObject*) { ++clicks; };
    EXPECT_TRUE(b->DialogChar('b'));
    EXPECT_EQ(b->State(), TCheckBoxState::cbChecked);
    EXPECT_TRUE(b->DialogChar('B'));
    EXPECT_EQ(b->State(), TCheckBoxState::cbUnchecked);  // no grayed without AllowGrayed
    b->SetAllowGrayed(true);
    b->SetGrouped(true);
    // A mouse click would leave a grouped checked box as it is; the key moves it on to grayed, so
    // the group rule of the mouse does not hold here.
    b->DialogChar('B');
    b->DialogChar('B');
    EXPECT_EQ(b->State(), TCheckBoxState::cbGrayed);  // grouped or not
    EXPECT_EQ(clicks, 4);
    EXPECT_FALSE(b->DialogChar('e'));
    // Disabled: the state still advances, without OnClick.
    b->SetEnabled(false);
    EXPECT_TRUE(b->DialogChar('b'));
    EXPECT_EQ(b->State(), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(clicks, 4);

    // An ampersand at the end has no letter after it and names no key; the lookup must not take
    // the ampersand itself for one.
    Box* none = NewBox("Ende&");
    EXPECT_FALSE(none->DialogChar('&'));
    EXPECT_FALSE(none->DialogChar('e'));
}

TEST_F(CheckBoxTest, AcceleratorThroughTheForm) {
    Box* b = NewBox("&Beispiel");
    // Alt+B goes to the form, which has to find the box by its caption; the test above calls the
    // handler itself.
    ui::KeyPress(*form, 'b', Qt::AltModifier);
    EXPECT_TRUE(b->Checked());
}

// ---- Auto size, caption, transparency ---------------------------------------------

TEST_F(CheckBoxTest, AutoSizeToTheCaption) {
    Box* b = NewBox("&Beispiel für eine TZelCheckBox- Komponente");
    b->SetBounds(212, 36, 236, 66);
    // Width 235 is the caption's 217 pixels + 13 + 4 + 1. The 236 by 66 set before is replaced,
    // while Left and Top stay put.
    b->SetAutoSize(true);
    EXPECT_EQ(b->Left(), 212);
    EXPECT_EQ(b->Top(), 36);
    EXPECT_EQ(b->Width(), 235);
    EXPECT_EQ(b->Height(), 13);
    // Both setters have to measure again: 6 more pixels of spacing give 241, then 7 more of
    // CheckSize give 248.
    b->SetSpacing(10);
    EXPECT_EQ(b->Width(), 241);
    b->SetCheckSize(20);
    EXPECT_EQ(b->Width(), 248);
    b->SetCaption("");  // measured as one blank
    // One pixel is enough for a canvas to measure with. It takes over the box's font, so the
    // expected width follows the font and not a fixed number.
    vcl::TBitmap bmp(1, 1);
    bmp.Canvas()->Font()->Assign(b->Font());
    EXPECT_EQ(b->Width(), bmp.Canvas()->TextWidth(" ") + 20 + 10 + 1);
}

TEST_F(CheckBoxTest, CaptionBesideTheBoxAndDisabledEngraved) {
    Box* b = NewBox("Wort");
    b->SetBounds(10, 10, 90, 15);
    b->Font()->SetColor(vcl::clRed);
    gfx::Image img = ui::RenderControl(*b);
    const rtl::TRect ink = ui::InkBounds(img, vcl::clRed);
    EXPECT_GE(ink.Left, 17);  // after CheckSize + Spacing
    b->SetAlignment(TLeftRight::taRightJustify);
    img = ui::RenderControl(*b);
    EXPECT_LE(ui::InkBounds(img, vcl::clRed).Right, 73);
    EXPECT_GT(ui::InkBounds(img, vcl::clRed).Right, 60);  // right-aligned

    b->SetAlignment(TLeftRight::taLeftJustify);
    b->SetEnabled(false);
    img = ui::RenderControl(*b);
    EXPECT_EQ(ui::CountPixels(img, vcl::clRed), 0);
    // The caption's part of the picture (the box uses the same system colours).
    auto inkRight = [&](vcl::TColor color) {
        // Starts inverted, so the first hit sets all four sides. If the colour is missing, the
        // rectangle stays inverted and the comparison of gray.Left with ink.Left fails. The scan
        // begins at column 17 to leave out the box.
        rtl::TRect r = rtl::Rect(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        const vcl::TColor rgb = vcl::ColorToRGB(color);
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 17; x < img.Width(); ++x)
                if (ui::PixelAt(img, x, y) == rgb) {
                    r.Left = std::min(r.Left, x);
                    r.Top = std::min(r.Top, y);
                    r.Right = std::max(r.Right, x + 1);
                    r.Bottom = std::max(r.Bottom, y + 1);
                }
        return r;
    };
    const rtl::TRect gray = inkRight(vcl::clInactiveCaption);
    const rtl::TRect white = inkRight(vcl::clBtnHighlight);
    // The gray copy sits where the enabled caption was; the highlight copy reaches one pixel
    // further right and down, which gives the engraved look.
    EXPECT_EQ(gray.Left, ink.Left);
    EXPECT_EQ(white.Right, gray.Right + 1);
    EXPECT_EQ(white.Bottom, gray.Bottom + 1);
}

TEST_F(CheckBoxTest, TransparentLeavesTheBackgroundUntouched) {
    Box* b = NewBox("Wort");
    b->SetColor(vcl::clAqua);
    gfx::Image img = ui::RenderControl(*b);
    EXPECT_EQ(ui::AlphaAt(img, 60, 0), 255);
    EXPECT_EQ(ui::PixelAt(img, 60, 0), vcl::ColorToRGB(vcl::clAqua));
    b->SetTransparent(true);
    img = ui::RenderControl(*b);
    // Alpha 0 means nothing was painted there; a fill in the parent's colour would look the same
    // on screen but give 255.
    EXPECT_EQ(ui::AlphaAt(img, 60, 0), 0);
    EXPECT_EQ(ui::AlphaAt(img, 13, 0), 0);
    EXPECT_EQ(ui::CountPixels(img, vcl::clAqua), 0);
    // The box itself is still drawn.
    EXPECT_EQ(ui::PixelAt(img, 5, 7), vcl::ColorToRGB(vcl::clWindow));
}

}  // namespace

#pragma once
// A notebook whose tabs stand in rows above the pages, all at once (no scrolling).
//
// Tab widths follow the tab font (text width + 12); the rows are filled left to
// right in page order and, when there is more than one row, each row is widened
// to the full width. The row that holds the selected tab moves down next to the
// page area; the other rows keep their order above it. The page area begins
// below the last row; each page is a windowed control of its own and only the
// current one is visible.
#include <memory>
#include <string>
#include <vector>
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

namespace vcl {

class TTabPage : public TCustomControl {
public:
    explicit TTabPage(TComponent* owner);
};

// NewTab: the page about to be shown; set AllowChange to false to stay.
using TPageChangeEvent = std::function<void(TObject* Sender, int NewTab, bool& AllowChange)>;
// Index: the page that is about to become the visible one.
using TPageShowEvent = std::function<void(TObject* Sender, int Index)>;

class TTabbedNotebook : public TCustomControl {
public:
    explicit TTabbedNotebook(TComponent* owner);
    ~TTabbedNotebook() override;

    // The page captions; adding or deleting a line adds or deletes its page.
    rtl::TStrings* Pages() { return &pages_; }
    void SetPages(rtl::TStrings* pages) { pages_.Assign(pages); }
    int PageCount() const { return static_cast<int>(pageControls_.size()); }
    TWinControl* Page(int index) const;
    int PageIndex() const { return pageIndex_; }
    // Shows that page (fires nothing); out-of-range indexes are ignored.
    void SetPageIndex(int index);
    std::string ActivePage() const;
    void SetActivePage(const std::string& caption);
    TFont* TabFont() { return &tabFont_; }
    void SetTabFont(TFont* font) { tabFont_.Assign(font); }

    // Layout, in client coordinates.
    TRect TabRect(int index) const;
    int RowCount() const { return rowCount_; }
    int TabHeight() const { return tabHeight_; }
    TRect PageRect() const;
    // The tab at a client point, -1 when none.
    int TabAt(int x, int y) const;

    // Before a click on a tab changes the page.
    TPageChangeEvent OnChange;
    // Once each time another page is about to be shown, before it becomes visible
    // (not while the notebook is loading; Loaded() reports the stored page).
    TPageShowEvent OnPageShow;

protected:
    void Paint() override;
    void Resize() override;
    void Loaded() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void CMFontChanged() override;

private:
    struct Sink;
    void layout();
    void rebuildPages();
    void showCurrent();
    std::unique_ptr<Sink> sink_;
    TItemStrings pages_;
    std::vector<TTabPage*> pageControls_;
    TFont tabFont_;
    std::vector<TRect> tabRects_;
    int pageIndex_ = -1;
    int shownIndex_ = -1;  // the page OnPageShow last reported
    int rowCount_ = 0;
    int tabHeight_ = 0;
};

}  // namespace vcl

#pragma once
// The demo's main window: a notebook of thirteen pages, one per component family.
#include <array>
#include <string>
#include <vector>
#include "vcl/Forms.h"
#include "app/PageCalendar.h"
#include "app/PageColorButton.h"
#include "app/PageEnhEdit.h"
#include "app/PageGradient.h"
#include "app/PageInfo.h"
#include "app/PageIniList.h"
#include "app/PageLabel.h"
#include "app/PageRackButton.h"
#include "app/PageRackDisplay.h"
#include "app/PageRackMeter.h"
#include "app/PageOval.h"
#include "app/PageValueEdit.h"
#include "app/PageWave.h"

namespace vcl { class TTabbedNotebook; }

class TMainForm : public vcl::TForm,
                  public TEnhEditPage,
                  public TLabelPage,
                  public TCalendarPage,
                  public TIniListPage,
                  public TRackDisplayPage,
                  public TRackButtonPage,
                  public TRackMeterPage,
                  public TWavePage,
                  public TInfoPage,
                  public TOvalPage,
                  public TGradientPage,
                  public TColorButtonPage,
                  public TValueEditPage {
public:
    explicit TMainForm(rtl::TComponent* owner);
    ~TMainForm() override;

    vcl::TTabbedNotebook* TN = nullptr;

    // The notebook pages, in tab order.
    static constexpr int PageCount = 13;
    static const char* const PageCaptions[PageCount];
    enum PageNumber {
        pgEnhancedEdit = 0, pgScrewPanel = 1, pgButtonPanel = 2, pgLEDMeter = 3, pgOvalButton = 4,
        pgGradient = 5, pgCalendar = 6, pgWave = 7, pgColorButton = 8, pgLabel = 9, pgIniList = 10, pgValueEdit = 11,
        pgInfo = 12
    };

    // The form's creation handler (OnCreate).
    void FormCreate(rtl::TObject* Sender);

    // At start only the shown page has its controls; every other page is built
    // (its controls created and loaded like stored ones, then its part of
    // FormCreate carried out) the first time it is about to be shown, or here.
    // Building a page that exists does nothing; bad indexes are ignored.
    void EnsurePage(int index);
    // Builds every page that does not exist yet; their parts of FormCreate keep
    // FormCreate's order.
    void BuildAllPages();
    bool PageBuilt(int index) const;
    // The version line of the read-me one folder above the program's folder;
    // "Unbekannt" when there is none. File errors propagate.
    std::string GetReadmeVersion();

private:
    void BuildPages(const std::vector<int>& indexes);
    void CreatePage(int index);
    void FormCreatePage(int index);
    std::array<bool, PageCount> built_{};
    bool formCreated_ = false;  // pages built from now on run their FormCreate part at once
};

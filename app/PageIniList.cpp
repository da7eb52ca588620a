#include "app/PageIniList.h"

void TIniListPage::CreateIniListPage(TMainForm&, vcl::TWinControl*) {}
void TIniListPage::FormCreateIniListPage(TMainForm&) {}

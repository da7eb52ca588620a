#include "app/PageCalendar.h"

void TCalendarPage::CreateCalendarPage(TMainForm&, vcl::TWinControl*) {}
void TCalendarPage::FormCreateCalendarPage(TMainForm&) {}

// Internal glue between the framework's controls and Qt (filled in step by step).
#include "vcl/Controls.h"
#include "vcl/FileCtrl.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Services.h"

#pragma once
// A report of the running program's state for the end-to-end test: with the
// environment variable QW_E2E_REPORT naming a file, the program rewrites that
// file whenever what it shows changes. Without the variable nothing happens.
#include <string>

namespace vcl { class TForm; }

// One line per fact, "key=value"; carriage returns, line feeds and backslashes
// in values are written as \r, \n and \\.
std::string StateReport(vcl::TForm* form);

// Starts the report when QW_E2E_REPORT is set (polls every 50 ms).
void StartTestReport(vcl::TForm* form);

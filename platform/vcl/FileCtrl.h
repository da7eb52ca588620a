#pragma once
// File-name helpers of the framework.
#include <string>
#include "vcl/Graphics.h"

namespace vcl {

// Shortens a path to fit maxLen pixels in the canvas's font: works on at most the
// first 79 characters; replaces leading folders one by one with "..." (drive +
// "\...\" + remaining folders + name), finally drops the drive; returns the
// shortest form reached. "/" and "\" are both separators; the output uses the
// input's style.
std::string MinimizeName(const std::string& fileName, TCanvas& canvas, int maxLen);

}  // namespace vcl

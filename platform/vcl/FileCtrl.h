#pragma once
// File-name helpers of the framework.
#include <functional>
#include <string>
#include "vcl/Graphics.h"

namespace vcl {

// Measures a text in pixels.
using TTextWidthFunc = std::function<int(const std::string&)>;

// Shortens a path to fit maxLen pixels as measured by textWidth: works on at most the
// first 79 characters; replaces leading folders one by one with "..." (drive +
// "\...\" + remaining folders + name), then drops the drive, then the folder part;
// returns the shortest form reached. Every step shortens the path, so it ends for
// every input ("C:\Demo.exe" goes to "\Demo.exe", then "Demo.exe"). "/" and "\" are
// both separators; the output uses the input's style.
std::string MinimizeName(const std::string& fileName, const TTextWidthFunc& textWidth, int maxLen);

// The same, measured in the canvas's current font.
inline std::string MinimizeName(const std::string& fileName, TCanvas& canvas, int maxLen) {
    return MinimizeName(fileName, [&canvas](const std::string& s) { return canvas.TextWidth(s); }, maxLen);
}

}  // namespace vcl

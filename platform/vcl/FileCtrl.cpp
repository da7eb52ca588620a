// The file-name minimiser.
#include "vcl/FileCtrl.h"

#include "rtl/SysUtils.h"

namespace vcl {

namespace {

// Removes the first folder of dir ("\a\b\" -> "\...\b\"), keeping a leading separator.
void cutFirstDirectory(std::string& s, char sep) {
    const std::string dots = std::string("...") + sep;
    bool root = !s.empty() && s[0] == sep;
    if (root) s.erase(0, 1);
    if (s.compare(0, dots.size(), dots) == 0) s.erase(0, dots.size());
    std::size_t p = s.find(sep);
    if (p != std::string::npos) s = dots + s.substr(p + 1);
    else s.clear();
    if (root) s = sep + s;
}

}  // namespace

std::string MinimizeName(const std::string& fileName, const TTextWidthFunc& textWidth, int maxLen) {
    std::string name = rtl::CharLeft(fileName, 79);
    const char sep = name.find('\\') != std::string::npos ? '\\' : (name.find('/') != std::string::npos ? '/' : '\\');
    std::string result = name;

    std::size_t last = name.find_last_of(sep == '\\' ? "\\:" : "/:");
    std::string dir = last == std::string::npos ? std::string() : name.substr(0, last + 1);
    std::string file = last == std::string::npos ? name : name.substr(last + 1);
    std::string drive;
    if (dir.size() >= 2 && dir[1] == ':') {
        drive = dir.substr(0, 2);
        dir = dir.substr(2);
    }
    const std::string rootDots = std::string(1, sep) + "..." + sep;
    while ((!dir.empty() || !drive.empty()) && textWidth(result) > maxLen) {
        const std::string before = dir;
        if (dir == rootDots) {
            drive.clear();
            dir = std::string("...") + sep;
        } else if (dir.empty()) {
            drive.clear();
        } else {
            cutFirstDirectory(dir, sep);
            // A bare root ("" of "C:\Demo.exe") has no folder to cut: drop the drive,
            // and once there is none, the root itself.
            if (dir == before) {
                if (!drive.empty()) drive.clear();
                else dir.clear();
            }
        }
        result = drive + dir + file;
    }
    return result;
}

}  // namespace vcl
